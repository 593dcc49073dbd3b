#pragma once

#include "engine/render/Light.h"

namespace VarnelEngine {

class RenderSystem;

// Hands its values to the render system, which sets the GL light under the view matrix.
class Light_GL : public Light {
public:
    Light_GL(RenderSystem* renderSystem, unsigned lightIndex)
        : Light(lightIndex), renderSystem(renderSystem) {}
    ~Light_GL() override;

    void Refresh() override;

private:
    RenderSystem* renderSystem;
};

}  // namespace VarnelEngine
