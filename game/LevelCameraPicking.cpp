/*
 * Converts between viewport-relative window points and world space through the camera manager,
 * shifting by the viewport's origin each way.
 */
#include "game/LevelCameraPicking.h"

#include "engine/render/CameraManager.h"

namespace Dewdrop {

VarnelEngine::Vector3 LevelCameraPicking::Unproject(float windowX, float windowY,
                                                    float depth) const {
    const VarnelEngine::Viewport& v = cameras.GetViewport();
    // ScreenToWorld works in screen coordinates, so window x 20 in a viewport at x 100 becomes
    // 120.
    return cameras.ScreenToWorld(camera, {v.x + windowX, v.y + windowY, depth});
}

VarnelEngine::Vector3 LevelCameraPicking::Project(const VarnelEngine::Vector3& world) const {
    const VarnelEngine::Viewport& v = cameras.GetViewport();
    VarnelEngine::Vector3 screen = cameras.WorldToScreen(camera, world);
    // The origin is subtracted back, and depth passes through unchanged.
    return {screen.x - v.x, screen.y - v.y, screen.z};
}

float LevelCameraPicking::GetWindowWidth() const {
    return cameras.GetViewport().width;
}

float LevelCameraPicking::GetWindowHeight() const {
    return cameras.GetViewport().height;
}

}  // namespace Dewdrop
