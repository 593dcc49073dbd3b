/*
 * Turns one material descriptor into the textures it names and later puts a user's render state
 * onto the device. The constructor loads one texture per frame of every textured stage through the
 * texture manager, with frame numbers spliced into sequence names by FrameName, and the destructor
 * releases every one of them. Apply takes blending, addressing and texture matrices from the
 * user's own copy, and picks each stage's texture by that user's current frame through GetTexture,
 * so users animating at different points can share one Shader.
 */
#include "engine/render/Shader.h"

#include "engine/kernel/StringUtils.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShaderUser.h"
#include "engine/render/TextureManager.h"

namespace VarnelEngine {

Shader::Shader(MessageManager* log, RenderSystem* renderSystem, TextureManager* textureManager,
               const ShaderDescriptor& descriptor)
    : log(log), renderSystem(renderSystem), textureManager(textureManager) {
    for (unsigned j = 0; j < descriptor.stageCount; ++j) {
        const ShaderDescriptor::Stage& stage = descriptor.stages[j];
        const bool sequence = stage.kind >= ShaderDescriptor::kColourSequence;
        // Kinds 2 to 4 are sequences and load frameCount pictures; kind 0 and the sprite sheet
        // (kind 1) load one picture.
        const unsigned frames = sequence ? stage.frameCount : 1;
        // Bit 2 leaves the stage's vector empty, so GetTexture returns null and Apply binds no
        // texture for it.
        if (stage.stageFlags & 4) {
            continue;
        }
        const bool colourSequence = stage.kind == ShaderDescriptor::kColourSequence ||
                                    stage.kind == ShaderDescriptor::kBothSequences;
        const bool opacitySequence = stage.kind == ShaderDescriptor::kOpacitySequence ||
                                     stage.kind == ShaderDescriptor::kBothSequences;
        for (unsigned i = 0; i < frames; ++i) {
            const std::string colour = colourSequence
                                           ? FrameName(stage.colourTexture, i, stage.frameCount)
                                           : stage.colourTexture;
            // A sequence of opacity pictures needs an opacity name; a colour-only sequence keeps
            // the same opacity picture for every frame.
            const std::string opacity = opacitySequence && !stage.opacityTexture.empty()
                                            ? FrameName(stage.opacityTexture, i, stage.frameCount)
                                            : stage.opacityTexture;
            unsigned flags = 0;
            if (!opacity.empty()) {
                flags |= TextureManager::kWithOpacity;
            }
            if (stage.stageFlags & 1) {
                flags |= TextureManager::kMipMapped;
            }
            // Frame i is stored at index i, which is the index Apply looks up with the user's
            // currentFrame.
            textures[j].push_back(textureManager->Load(colour, opacity, flags));
        }
    }
}

Shader::~Shader() {
    for (auto& stage : textures) {
        for (Texture2D* texture : stage) {
            textureManager->Release(texture);
        }
    }
}

// Trace ("fx\\a.tga", 3, 12): width 2, folderStart 3, dot 4; the stem "a" is shorter than two
// digits, so the whole stem is replaced and the result is "fx\\03.tga".
std::string Shader::FrameName(const std::string& name, unsigned frame, unsigned frameCount) {
    const std::string digits = UIntToText(frameCount);
    const std::size_t width = digits.size();
    const std::size_t folderEnd = name.rfind('\\');
    std::size_t dot = name.rfind('.');
    // A dot before the last backslash belongs to a folder, so the name counts as having no
    // extension and the digits are replaced at its very end.
    if (dot == std::string::npos || (folderEnd != std::string::npos && dot < folderEnd)) {
        dot = name.size();
    }
    const std::size_t folderStart = folderEnd == std::string::npos ? 0 : folderEnd + 1;
    const std::size_t keep = dot - folderStart >= width ? dot - width : folderStart;
    return name.substr(0, keep) + UIntToText(frame, int(width)) + name.substr(dot);
}

Texture2D* Shader::GetTexture(unsigned stage, unsigned frame) const {
    if (stage >= ShaderDescriptor::kMaxStages || frame >= textures[stage].size()) {
        return nullptr;
    }
    return textures[stage][frame];
}

void Shader::Apply(const ShaderUser& user) const {
    if (user.flags & 1) {
        renderSystem->SetAlphaBlend(true);
        renderSystem->SetBlend(user.srcBlend, user.dstBlend);
    } else {
        renderSystem->SetAlphaBlend(false);
    }
    // User stages beyond what the device offers are dropped.
    const unsigned deviceStages = renderSystem->GetStageCount();
    unsigned j = 0;
    for (; j < user.stageCount && j < deviceStages; ++j) {
        const ShaderDescriptor::Stage& stage = user.stages[j];
        renderSystem->SetTexture(j, GetTexture(j, stage.currentFrame));
        // Mip-mapped stages get filter 2, the others filter 1.
        renderSystem->SetTextureFilter(j, (stage.stageFlags & 1) ? 2 : 1);
        renderSystem->SetTextureAddressU(j, stage.addressU);
        renderSystem->SetTextureAddressV(j, stage.addressV);
        renderSystem->SetTextureMatrix(j, stage.scaleU, stage.scaleV, stage.offsetU, stage.offsetV);
    }
    // Clears the device's remaining stages so textures of an earlier material do not stay bound.
    for (; j < deviceStages; ++j) {
        renderSystem->SetTexture(j, nullptr);
    }
}

}  // namespace VarnelEngine
