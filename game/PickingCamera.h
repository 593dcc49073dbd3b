#pragma once

#include "engine/math/Vector3.h"

namespace Dewdrop {

// What picking needs from the level camera: a window point (pixels) unprojected at depth
// -1 (near) or 1 (far), and a world point projected to window pixels.
class PickingCamera {
public:
    virtual ~PickingCamera() = default;
    virtual VarnelEngine::Vector3 Unproject(float windowX, float windowY, float depth) const = 0;
    virtual VarnelEngine::Vector3 Project(const VarnelEngine::Vector3& world) const = 0;
    virtual float GetWindowWidth() const = 0;
    virtual float GetWindowHeight() const = 0;
};

}  // namespace Dewdrop
