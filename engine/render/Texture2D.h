#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/TextureCoverage.h"

namespace VarnelEngine {

class MessageManager;
class RenderSystem;

// One texture made from an Image, with its mip-map chain. The pictures of every level are
// kept in memory, so the device copy can be dropped and rebuilt without reading files. This
// base class is the whole texture of a backend without a device (null backend, tools).
class Texture2D {
public:
    // mipMapped is honoured only while "r_use_mip_mapping" is on; "r_show_mip_maps" paints
    // level 1 red. image may be null only when levels are built later by CreateSurface.
    Texture2D(RenderSystem* renderSystem, const std::string& name, const Image* image,
              bool mipMapped);
    virtual ~Texture2D();

    // The texture class of the render system's device: an OpenGL texture for the OpenGL
    // render system, a memory-only texture otherwise.
    static Texture2D* Create(RenderSystem* renderSystem, const std::string& name,
                             const Image* image, bool mipMapped);

    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    // Builds the levels from source (or from the kept level 0 when source is null).
    virtual void CreateSurface(const Image* source);
    // Drops the device copy; the levels stay.
    virtual void ReleaseSurface();
    virtual bool HasSurface() const { return hasSurface; }

    const std::string& GetName() const { return name; }
    unsigned GetVideoBytes() const { return videoBytes; }
    bool IsMipMapped() const { return mipMapped; }
    unsigned GetSurfaceWidth() const { return surfaceWidth; }
    unsigned GetSurfaceHeight() const { return surfaceHeight; }
    const std::vector<Image>& GetLevels() const { return levels; }
    // Where the picture is transparent, on a coarse grid; null without alpha.
    const TextureCoverage* GetCoverage() const { return coverage.get(); }

    // The nearest power of two; exactly between two powers, the larger.
    static unsigned NearestPowerOfTwo(unsigned value);

    unsigned refCount = 1;

protected:
    void BuildLevels(const Image* source);

    MessageManager* log = nullptr;
    RenderSystem* renderSystem;
    std::string name;
    unsigned videoBytes = 0;
    bool mipMapped = false;
    bool showMipMaps = false;
    unsigned surfaceWidth = 0;
    unsigned surfaceHeight = 0;
    std::vector<Image> levels;
    std::shared_ptr<const TextureCoverage> coverage;

private:
    bool hasSurface = false;
};

}  // namespace VarnelEngine
