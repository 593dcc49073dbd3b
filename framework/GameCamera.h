#pragma once

#include <memory>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/AnimationControl.h"

namespace VarnelEngine {
class Camera;
class MessageManager;
class TimerManager;
}  // namespace VarnelEngine

namespace GameTools {

// Drives a camera along keyed orientations and positions. The animation control ranges over
// key numbers; while it stands still a manual pose may take over.
class GameCamera {
public:
    GameCamera(VarnelEngine::Camera* camera, VarnelEngine::MessageManager* log,
               VarnelEngine::TimerManager* timers);
    virtual ~GameCamera() = default;

    GameCamera(const GameCamera&) = delete;
    GameCamera& operator=(const GameCamera&) = delete;

    // Keys are added in order; the control's frame count follows the key count.
    void AddKey(const VarnelEngine::Quaternion& orientation, const VarnelEngine::Vector3& position);
    std::size_t GetKeyCount() const { return positionKeys.size(); }

    // Holds this pose while the control is stopped.
    void SetManual(const VarnelEngine::Quaternion& orientation,
                   const VarnelEngine::Vector3& position);
    bool IsManual() const { return manual; }

    // Once per frame with the timer manager's frame time.
    void Update();
    // The same with an explicit step in seconds.
    void Update(float frameTime);

    VarnelEngine::AnimationControl& GetAnimationControl() { return *control; }
    VarnelEngine::Camera* GetCamera() const { return camera; }
    const VarnelEngine::Quaternion& GetOrientation() const { return orientation; }
    const VarnelEngine::Vector3& GetPosition() const { return position; }

private:
    void Apply(bool playing);

    VarnelEngine::Camera* camera;
    VarnelEngine::MessageManager* log;
    VarnelEngine::TimerManager* timers;
    std::unique_ptr<VarnelEngine::AnimationControl> control;
    std::vector<VarnelEngine::Quaternion> orientationKeys;
    std::vector<VarnelEngine::Vector3> positionKeys;
    VarnelEngine::Quaternion orientation;
    VarnelEngine::Vector3 position;
    bool manual = false;
    VarnelEngine::Quaternion manualOrientation;
    VarnelEngine::Vector3 manualPosition;
};

}  // namespace GameTools
