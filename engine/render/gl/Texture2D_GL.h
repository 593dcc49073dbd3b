#pragma once

#include "engine/render/Texture2D.h"

namespace VarnelEngine {

// The OpenGL texture. GL objects belong to the main thread's context, so a texture made on
// the loader thread only builds its levels; the GL texture is created the first time the
// render system binds it. Once uploaded, the levels in memory are dropped: GL keeps its own
// copy and the context is never lost, so keeping ours would only double the texture memory.
// Releasing the surface reads the levels back first, so it can still be rebuilt without
// files. A texture with a picture source can be evicted instead: GL object and levels go, and
// the next bind reads the picture again. Filter, anisotropy and addressing are applied by the
// render system at each bind from the stage's cached values.
class Texture2D_GL : public Texture2D {
public:
    Texture2D_GL(RenderSystem* renderSystem, const std::string& name, const Image* image,
                 bool mipMapped);
    ~Texture2D_GL() override;

    void CreateSurface(const Image* picture) override;
    void ReleaseSurface() override;
    bool Evict() override;

    // Main thread only: the GL texture object, created and uploaded when missing (0 when
    // there is nothing to upload; an evicted texture reads its picture again first);
    // hasMipMaps tells whether levels beyond 0 exist. Counts as a use of the texture.
    unsigned Resolve(bool& hasMipMaps);
    unsigned GetGLName() const { return glName; }

    // Lets an OpenGL render system find the GL objects of Texture2D_GL textures; does nothing
    // for other render systems.
    static void InstallResolver(RenderSystem* renderSystem);

private:
    void Upload();
    // Fills the levels from the GL texture (main thread, glName bound or not).
    void ReadBack();

    unsigned glName = 0;
    unsigned uploadedLevels = 0;
    bool uploadedAlpha = false;
};

}  // namespace VarnelEngine
