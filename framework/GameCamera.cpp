/*
 * Moves a camera through a list of keyed poses, one orientation and one position per key, using an
 * AnimationControl whose frame numbers are key indices. The constructor seeds one
 * default-constructed key, so the key lists are never empty. AddKey appends a key and rebuilds the
 * control for the larger frame count, carrying over its ranges and play state. Each Update
 * advances the control, then Apply either blends the current and next key or holds the manual
 * pose, and writes the result to the camera when there is one.
 */
#include "framework/GameCamera.h"

#include <algorithm>

#include "engine/render/Camera.h"

namespace GameTools {

using VarnelEngine::AnimationControl;
using VarnelEngine::Quaternion;
using VarnelEngine::Vector3;

GameCamera::GameCamera(VarnelEngine::Camera* camera, VarnelEngine::MessageManager* log,
                       VarnelEngine::TimerManager* timers)
    : camera(camera),
      log(log),
      timers(timers),
      control(std::make_unique<AnimationControl>(1, timers)),
      orientationKeys{Quaternion{}},
      positionKeys{Vector3{}} {}

void GameCamera::AddKey(const Quaternion& keyOrientation, const Vector3& keyPosition) {
    orientationKeys.push_back(keyOrientation);
    positionKeys.push_back(keyPosition);
    // The control is rebuilt for the new frame count; its play state carries over.
    AnimationControl grown(static_cast<unsigned>(positionKeys.size()), timers);
    // Only ranges keyed other than -1 are re-added, with their old frame bounds.
    for (const auto& [key, range] : control->GetRanges()) {
        if (key != -1) {
            grown.AddRange(key, range.first, range.second);
        }
    }
    // Copying the clock and current range keeps a running animation at the same point across the
    // rebuild.
    grown.speed = control->speed;
    grown.clock = control->clock;
    grown.playing = control->playing;
    grown.looping = control->looping;
    grown.currentRange = control->currentRange;
    *control = grown;
}

void GameCamera::SetManual(const Quaternion& manualOrientationValue,
                           const Vector3& manualPositionValue) {
    manual = true;
    manualOrientation = manualOrientationValue;
    manualPosition = manualPositionValue;
}

void GameCamera::Update() {
    // Read before the step, so a control that stops during this step still yields one animated
    // frame.
    const bool playing = control->playing;
    control->Update();
    Apply(playing);
}

void GameCamera::Update(float frameTime) {
    const bool playing = control->playing;
    control->Update(frameTime);
    Apply(playing);
}

void GameCamera::Apply(bool playing) {
    // The manual pose holds only while the control was stopped before the step. Any playing step
    // clears it, and a later stop then stays on the interpolated pose.
    if (!manual || playing) {
        manual = false;
        // Frames outside the key list (a range set past the keys) stay on the last key.
        const std::size_t last = positionKeys.size() - 1;
        // With 3 keys, last is 2, so a current frame of 4 reads key 2.
        const std::size_t a = std::min<std::size_t>(control->GetCurrentFrame(), last);
        const std::size_t b = std::min<std::size_t>(control->GetNextFrame(), last);
        const float t = control->GetBlend();
        orientation = Quaternion::Slerp(orientationKeys[a], orientationKeys[b], t);
        position = Vector3::Lerp(positionKeys[a], positionKeys[b], t);
    } else {
        orientation = manualOrientation;
        position = manualPosition;
    }
    // The pose is computed even without a camera and stays readable through the getters.
    if (camera) {
        camera->orientation = orientation;
        camera->position = position;
    }
}

}  // namespace GameTools
