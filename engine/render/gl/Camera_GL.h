#pragma once

#include "engine/render/Camera.h"

namespace VarnelEngine {

class RenderSystem;

// Hands the device projection to the render system and routes the view through its cache.
class Camera_GL : public Camera {
public:
    Camera_GL(RenderSystem* renderSystem, bool orthographic)
        : Camera(orthographic), renderSystem(renderSystem) {}

    void Apply() override;
    void ApplyZBiased() override;

private:
    RenderSystem* renderSystem;
};

}  // namespace VarnelEngine
