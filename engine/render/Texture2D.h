#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/TextureCoverage.h"

namespace VarnelEngine {

class MessageManager;
class RenderSystem;

// One texture made from an Image, with its mip-map chain. This base class is the whole
// texture of a backend without a device (null backend, tools): it keeps the pictures of every
// level in memory for its whole life. A device backend hands the levels to the device and may
// drop them; a texture with a picture source (set by the texture manager for pictures read
// from files) may also be evicted while nobody draws it and is read again at its next bind.
// The coverage is built once, from the first picture, and outlives any eviction.
class Texture2D {
public:
    // Reads the picture the texture was made from again; false when it cannot.
    using PictureSource = std::function<bool(Image& picture)>;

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

    // Builds the levels from picture (or from the kept level 0 when picture is null).
    virtual void CreateSurface(const Image* picture);
    // Drops the device copy; the levels stay (a device backend reads them back first).
    virtual void ReleaseSurface();
    virtual bool HasSurface() const { return hasSurface; }

    void SetSource(PictureSource pictureSource) { source = std::move(pictureSource); }
    bool HasSource() const { return static_cast<bool>(source); }
    // Main thread: drops the levels and the device copy when the source can rebuild them and
    // the backend rebuilds on demand; true when something was dropped. The memory-only
    // texture keeps everything.
    virtual bool Evict() { return false; }
    // Main thread: an evicted texture reads its picture again and builds its levels now,
    // so that the frame which first draws it only hands them to the device. A load calls it
    // for what the next screen shows at once; a picture read in the middle of a frame would
    // stall that frame.
    void Prefetch();
    // Whether the texture was bound since the last call (the device backend notes binds).
    bool TakeUse() {
        const bool wasUsed = used;
        used = false;
        return wasUsed;
    }
    // The texture manager's frame count when the texture was last bound or loaded.
    unsigned lastUseFrame = 0;

    const std::string& GetName() const { return name; }
    unsigned GetVideoBytes() const { return videoBytes; }
    bool IsMipMapped() const { return mipMapped; }
    unsigned GetSurfaceWidth() const { return surfaceWidth; }
    unsigned GetSurfaceHeight() const { return surfaceHeight; }
    // Empty while only the device holds the picture, or while the texture is evicted.
    const std::vector<Image>& GetLevels() const { return levels; }
    // Where the picture is transparent, on a coarse grid; null without alpha.
    const TextureCoverage* GetCoverage() const { return coverage.get(); }

    // The nearest power of two; exactly between two powers, the larger.
    static unsigned NearestPowerOfTwo(unsigned value);

    unsigned refCount = 1;

protected:
    void BuildLevels(const Image* picture);
    // The level-0 size on the device for a picture.
    void SurfaceSize(const Image& picture, unsigned& width, unsigned& height) const;
    // Builds the levels from the source; a source that fails gives the checkerboard and an
    // error line (the file went missing or was damaged since the texture was loaded).
    void RebuildFromSource();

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
    PictureSource source;
    bool used = false;
    bool hasSurface = false;
};

}  // namespace VarnelEngine
