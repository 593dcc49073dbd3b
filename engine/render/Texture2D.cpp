/*
 * Builds a texture's mip chain in memory from an Image and rebuilds it from its picture source
 * after eviction. The constructor reads the video settings. CreateSurface or RebuildFromSource
 * then hand a picture to BuildLevels. BuildLevels resizes it to the size from SurfaceSize, derives
 * each smaller level from the one before and sums videoBytes. Create chooses the OpenGL subclass
 * by the render system's dynamic type. hasSurface is set from whether any levels exist.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>

#include "engine/kernel/MessageManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/RenderSystem_GL.h"
#include "engine/render/gl/Texture2D_GL.h"

namespace VarnelEngine {

Texture2D::Texture2D(RenderSystem* renderSystem, const std::string& name, const Image* image,
                     bool mipMapped)
    : renderSystem(renderSystem), name(name) {
    if (renderSystem) {
        log = renderSystem->GetLog();
        VideoSettings& settings = renderSystem->GetVideoSettings();
        // Mip-mapping needs both the request and the video setting; without a render system the
        // request alone decides.
        this->mipMapped = mipMapped && settings.GetUseMipMapping();
        showMipMaps = settings.GetShowMipMaps();
    } else {
        this->mipMapped = mipMapped;
    }
    if (image) {
        // The qualified call names this class's version; inside a constructor a derived override
        // would not run anyway.
        Texture2D::CreateSurface(image);
    }
}

Texture2D::~Texture2D() = default;

Texture2D* Texture2D::Create(RenderSystem* renderSystem, const std::string& name,
                             const Image* image, bool mipMapped) {
    // dynamic_cast gives null for any other render system, including a null pointer, so those get
    // the memory-only texture.
    if (dynamic_cast<RenderSystem_GL*>(renderSystem)) {
        return new Texture2D_GL(renderSystem, name, image, mipMapped);
    }
    return new Texture2D(renderSystem, name, image, mipMapped);
}

unsigned Texture2D::NearestPowerOfTwo(unsigned value) {
    unsigned lower = 1;
    // Doubling while lower stays at or below value / 2 gives the largest power of two not above
    // value; for example, 48 gives 32.
    while (lower <= value / 2) {
        lower *= 2;
    }
    // This branch is taken when value is itself a power of two, or when value is 0, which gives 1.
    if (lower >= value) {
        return lower;
    }
    const unsigned long long upper = 2ull * lower;
    // The lower power is kept only when strictly nearer: 40 gives 32, while 48, 16 from both 32
    // and 64, gives 64.
    return value - lower < upper - value ? lower : unsigned(upper);
}

void Texture2D::CreateSurface(const Image* picture) {
    // While a surface exists, further calls do nothing; ReleaseSurface clears the flag first.
    if (hasSurface) {
        return;
    }
    BuildLevels(picture);
    hasSurface = !levels.empty();
}

void Texture2D::ReleaseSurface() {
    hasSurface = false;
    videoBytes = 0;
}

void Texture2D::Prefetch() {
    if (!hasSurface && levels.empty() && HasSource()) {
        RebuildFromSource();
    }
}

void Texture2D::RebuildFromSource() {
    Image picture(log);
    // An unreadable or empty picture falls back to the default picture, so the texture still gets
    // levels.
    if (!source || !source(picture) || picture.IsEmpty()) {
        if (log) {
            log->Error("Texture \"" + name +
                       "\" could not be read again; it shows the default picture");
        }
        picture.MakeDefault(log);
    }
    levels.clear();
    unsigned width = 0, height = 0;
    SurfaceSize(picture, width, height);
    // A picture of the surface's size is level 0 itself, so a large one is not held twice.
    if (picture.GetWidth() == width && picture.GetHeight() == height) {
        if (picture.GetDepth() == 8) {
            // Grey pictures are widened to RGB by the same rule BuildLevels uses, because this
            // picture becomes level 0 unchanged.
            picture.ConvertDepth(24);
        }
        levels.push_back(std::move(picture));
        // With level 0 already in place, the null argument makes BuildLevels fall back to it and
        // add only the smaller levels.
        BuildLevels(nullptr);
    } else {
        BuildLevels(&picture);
    }
    hasSurface = !levels.empty();
}

void Texture2D::SurfaceSize(const Image& picture, unsigned& width, unsigned& height) const {
    width = NearestPowerOfTwo(picture.GetWidth());
    height = NearestPowerOfTwo(picture.GetHeight());
    // A reported maximum of 0 means no limit; any other maximum clamps the power of two.
    if (renderSystem && renderSystem->GetMaxTextureWidth() > 0) {
        width = std::min(width, renderSystem->GetMaxTextureWidth());
    }
    if (renderSystem && renderSystem->GetMaxTextureHeight() > 0) {
        height = std::min(height, renderSystem->GetMaxTextureHeight());
    }
}

void Texture2D::BuildLevels(const Image* picture) {
    videoBytes = 0;
    // A null or empty picture falls back to the kept level 0. With neither, nothing is built, and
    // hasSurface stays false in the caller.
    if (!picture || picture->IsEmpty()) {
        picture = levels.empty() ? nullptr : &levels[0];
    }
    if (!picture) {
        return;
    }
    unsigned width = 0, height = 0;
    SurfaceSize(*picture, width, height);
    // Grey pictures are uploaded as RGB.
    const unsigned depth = picture->GetDepth() == 8 ? 24 : picture->GetDepth();
    surfaceWidth = width;
    surfaceHeight = height;
    if (levels.empty()) {
        Image level0(log);
        Image::Resize(level0, *picture, width, height, 1);
        level0.ConvertDepth(depth);
        levels.push_back(std::move(level0));
    }
    // Coverage is built only once, from the first level 0, and is kept across rebuilds.
    if (!coverage) {
        coverage = TextureCoverage::Build(levels[0]);
    }
    // Existing levels are reused and each missing one is resized from the level before. The chain
    // halves down to 1 by 1; for example, 256x64 gives 9 levels.
    for (std::size_t v = 0;; ++v) {
        if (v >= levels.size()) {
            Image level(log);
            Image::Resize(level, levels[v - 1], width, height, 3);
            if (v == 1 && showMipMaps) {
                level.Fill(1, 0, 0, 1);
            }
            levels.push_back(std::move(level));
        }
        videoBytes += levels[v].GetBytesPerPixel() * width * height;
        // Without mip-mapping, only level 0 is built and counted.
        if (!mipMapped || (width == 1 && height == 1)) {
            break;
        }
        // The max keeps a short side at 1 while the long side keeps halving, as with 4x1 to 2x1.
        width = std::max(1u, width / 2);
        height = std::max(1u, height / 2);
    }
}

}  // namespace VarnelEngine
