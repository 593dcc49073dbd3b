#pragma once

#include "game/PickingCamera.h"

namespace VarnelEngine {
class Camera;
class CameraManager;
}  // namespace VarnelEngine

namespace Dewdrop {

// Picking through an engine camera: window points are those of the camera manager's
// viewport (origin bottom left, y up), as the GUI's are.
class LevelCameraPicking : public PickingCamera {
public:
    LevelCameraPicking(const VarnelEngine::CameraManager& cameras,
                       const VarnelEngine::Camera* camera)
        : cameras(cameras), camera(camera) {}

    VarnelEngine::Vector3 Unproject(float windowX, float windowY, float depth) const override;
    VarnelEngine::Vector3 Project(const VarnelEngine::Vector3& world) const override;
    float GetWindowWidth() const override;
    float GetWindowHeight() const override;
    void SetCamera(const VarnelEngine::Camera* value) { camera = value; }

private:
    const VarnelEngine::CameraManager& cameras;
    const VarnelEngine::Camera* camera;
};

}  // namespace Dewdrop
