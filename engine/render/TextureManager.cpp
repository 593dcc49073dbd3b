/*
 * Loads textures, shares them by reference count and evicts idle ones. Load builds a key from the
 * normalized colour and opacity names and the flags. A hit adds a reference. A miss reads the
 * pictures through ReadPicture, creates the backend's texture and, when the colour file was read,
 * gives it a source that calls ReadPicture again. Release deletes a texture when its count reaches
 * zero. EndFrame advances the frame count. Sweep then marks textures that were used or are still
 * bound, and evicts others that are idle long enough and not above maxTexels.
 */
#include "engine/render/TextureManager.h"

#include <cstdint>

#include "engine/files/FileManager.h"
#include "engine/kernel/MessageManager.h"
#include "engine/kernel/StringUtils.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/Texture2D_GL.h"

namespace VarnelEngine {

namespace {

bool IsPowerOfTwo(unsigned value) {
    // Clearing the lowest set bit leaves zero only when at most one bit is set: 64 & 63 is 0, 48 &
    // 47 is 32. Zero also passes.
    return (value & (value - 1)) == 0;
}

void Warn(MessageManager* log, const std::string& text) {
    if (log) {
        log->Warning(text);
    }
}

}  // namespace

TextureManager::TextureManager(MessageManager* log, FileManager* fileManager,
                               RenderSystem* renderSystem)
    : log(log), fileManager(fileManager), renderSystem(renderSystem) {
    Texture2D_GL::InstallResolver(renderSystem);
}

TextureManager::~TextureManager() {
    // Every remaining texture is deleted whatever its refCount, and the captured this in their
    // sources dies with them.
    for (auto& entry : textures) {
        delete entry.second;
    }
}

std::string TextureManager::NormalizeName(const std::string& name) {
    // Lowering the case makes names that differ only in letter case share one entry.
    return ToLower(FileManager::MakeDataPath(name));
}

std::string TextureManager::MakeKey(const std::string& colour, const std::string& opacity,
                                    unsigned flags) {
    // The key is also the texture's name, which Release looks up. Colour a.tga with opacity and
    // mip-mapping gives diffuse_a.tga_plus_opacity_b.tga_with_mip_mapping.
    std::string key = "diffuse_" + colour;
    if (flags & kWithOpacity) {
        // The opacity name enters the key only with kWithOpacity, so without it any opacity name
        // shares one entry.
        key += "_plus_opacity_" + opacity;
    }
    if (flags & kMipMapped) {
        key += "_with_mip_mapping";
    }
    return key;
}

bool TextureManager::ReadPicture(const std::string& colour, const std::string& opacity,
                                 unsigned flags, Image& picture, bool firstLoad) const {
    const bool read = fileManager && picture.Load(*fileManager, colour, log);
    if (!read) {
        // On a reload, a failed read returns false so RebuildFromSource substitutes and logs. Only
        // the first load substitutes the default here.
        if (!firstLoad) {
            return false;
        }
        picture.MakeDefault(log);
    } else if (firstLoad &&
               (!IsPowerOfTwo(picture.GetWidth()) || !IsPowerOfTwo(picture.GetHeight()))) {
        Warn(log, "Texture Manager: \"" + colour + "\" image size should be power of two");
    }
    if (flags & kWithOpacity) {
        Image opacityPicture(log);
        bool haveOpacity = true;
        if (opacity == colour) {
            // A 32-bit picture keeps its own alpha; a 24-bit one gives its blue channel.
            opacityPicture.CopyFrom(picture);
        } else {
            if (firstLoad && picture.GetDepth() != 24) {
                Warn(log, "Texture Manager: \"" + colour + "\" image color depth should be 24 bit");
            }
            // A missing opacity picture leaves the colour picture without applied opacity and with
            // no warning of its own.
            haveOpacity = fileManager && opacityPicture.Load(*fileManager, opacity, log);
            if (haveOpacity && firstLoad) {
                if (!IsPowerOfTwo(opacityPicture.GetWidth()) ||
                    !IsPowerOfTwo(opacityPicture.GetHeight())) {
                    Warn(log,
                         "Texture Manager: \"" + opacity + "\" image size should be power of two");
                }
                if (opacityPicture.GetWidth() != picture.GetWidth() ||
                    opacityPicture.GetHeight() != picture.GetHeight()) {
                    Warn(log, "Texture Manager: \"" + opacity +
                                  "\" image size should be the same as \"" + colour + "\"");
                }
            }
        }
        if (haveOpacity) {
            picture.ApplyOpacity(opacityPicture);
        }
    }
    // Only the colour read is reported; a failed opacity read does not make the result false.
    return read;
}

Texture2D* TextureManager::Load(const std::string& colourName, const std::string& opacityName,
                                unsigned flags) {
    const std::string colour = NormalizeName(colourName);
    const std::string opacity = NormalizeName(opacityName);
    const std::string key = MakeKey(colour, opacity, flags);
    auto found = textures.find(key);
    if (found != textures.end()) {
        // The names and flags must all match for a hit, and each hit needs its own Release.
        ++found->second->refCount;
        return found->second;
    }

    // A missing colour picture gives the checkerboard, which has no source to read again.
    Image picture(log);
    // The first load warns about sizes and depth and substitutes the default for a missing colour
    // file.
    const bool fromFile = ReadPicture(colour, opacity, flags, picture, true);

    // The texture class follows the render system's device (see Texture2D::Create).
    Texture2D* texture = Texture2D::Create(renderSystem, key, &picture, (flags & kMipMapped) != 0);
    texture->refCount = 1;
    // Stamping the current frame keeps a new texture from counting as idle straight away.
    texture->lastUseFrame = frame;
    if (fromFile) {
        // The source rereads with firstLoad false, so a failing file gives false instead of a
        // silent checkerboard.
        texture->SetSource([this, colour, opacity, flags](Image& again) {
            return ReadPicture(colour, opacity, flags, again, false);
        });
    }
    textures[key] = texture;
    return texture;
}

void TextureManager::Release(Texture2D* texture) {
    if (!texture) {
        return;
    }
    auto found = textures.find(texture->GetName());
    // Matching both name and pointer means a texture that is foreign or already removed is
    // ignored.
    if (found == textures.end() || found->second != texture) {
        return;
    }
    if (--texture->refCount == 0) {
        textures.erase(found);
        delete texture;
    }
}

void TextureManager::EndFrame(unsigned idleFrames, unsigned maxTexels) {
    ++frame;
    Sweep(idleFrames, maxTexels);
}

void TextureManager::Sweep(unsigned idleFrames, unsigned maxTexels) {
    for (auto& entry : textures) {
        Texture2D* texture = entry.second;
        bool onStage = false;
        if (renderSystem) {
            // The scan stops at the first stage that holds the texture.
            for (unsigned stage = 0; stage < renderSystem->GetStageCount() && !onStage; ++stage) {
                onStage = renderSystem->GetTexture(stage) == texture;
            }
        }
        // The render system binds a texture again only when the stage changes, so one that
        // stays set is still being drawn.
        if (texture->TakeUse() || onStage) {
            texture->lastUseFrame = frame;
        } else if (frame - texture->lastUseFrame >= idleFrames &&
                   std::uint64_t(texture->GetSurfaceWidth()) * texture->GetSurfaceHeight() <=
                       maxTexels) {
            // The memory-only texture ignores this and keeps its levels.
            texture->Evict();
        }
    }
}

unsigned TextureManager::TotalVideoBytes() const {
    unsigned total = 0;
    for (const auto& entry : textures) {
        total += entry.second->GetVideoBytes();
    }
    return total;
}

}  // namespace VarnelEngine
