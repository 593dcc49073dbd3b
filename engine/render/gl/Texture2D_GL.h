#pragma once

#include "engine/render/Texture2D.h"

namespace VarnelEngine {

// The OpenGL texture. OpenGL objects belong to the main thread's context, so a texture made
// on the loader thread only builds its levels; the GL texture is created the first time it
// is bound. Filter, anisotropy and addressing are texture-object state in GL, so each bind
// applies the stage's cached values.
class Texture2D_GL : public Texture2D {
public:
    Texture2D_GL(RenderSystem* renderSystem, const std::string& name, const Image* image,
                 bool mipMapped);
    ~Texture2D_GL() override;

    void CreateSurface(const Image* source) override;
    void ReleaseSurface() override;

    // Main thread only, with the stage's texture unit active: creates the GL texture when it
    // is missing, binds it and applies the stage's cached filter, anisotropy and addressing.
    void Bind(RenderSystem& renderSystem, unsigned stage);

    unsigned GetGLName() const { return glName; }

private:
    void Upload();

    unsigned glName = 0;
    // What the GL object holds now, to skip repeated parameter calls.
    int appliedFilter = -1;
    int appliedAnisotropy = -1;
    int appliedAddressU = -1;
    int appliedAddressV = -1;
};

}  // namespace VarnelEngine
