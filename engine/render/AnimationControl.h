#pragma once

#include <map>
#include <utility>

namespace VarnelEngine {

class TimerManager;

// Turns the frame time into a position inside a range of a model's frames: a current frame,
// a next frame and the blend between them. Range -1 always covers every frame.
class AnimationControl {
public:
    AnimationControl(unsigned frameCount, TimerManager* timers);
    AnimationControl(const AnimationControl&) = default;
    AnimationControl& operator=(const AnimationControl&) = default;
    virtual ~AnimationControl() = default;

    // Ignored when the key exists. A range whose last frame is below its first plays backwards.
    void AddRange(int key, int first, int last);
    // An unknown key gives range -1.
    std::pair<int, int> GetRange(int key) const;
    bool HasRange(int key) const { return ranges.count(key) != 0; }

    // Advances the clock by the timer manager's frame time (when playing) and derives the
    // frames and the blend.
    void Update();
    // The same with an explicit step in seconds.
    void Update(float frameTime);

    unsigned GetFrameCount() const { return frameCount; }
    unsigned GetCurrentFrame() const { return currentFrame; }
    unsigned GetNextFrame() const { return nextFrame; }
    float GetBlend() const { return blend; }
    const std::map<int, std::pair<int, int>>& GetRanges() const { return ranges; }

    float speed = 0;  // frames per second
    float clock = 0;  // frames into the current range
    bool playing = false;
    bool looping = false;
    int currentRange = -1;

private:
    TimerManager* timers;
    unsigned frameCount;
    std::map<int, std::pair<int, int>> ranges;
    unsigned currentFrame = 0;
    unsigned nextFrame = 0;
    float blend = 0;
};

}  // namespace VarnelEngine
