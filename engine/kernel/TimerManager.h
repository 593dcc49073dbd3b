#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/kernel/Timer.h"

namespace VarnelEngine {

// The program clock, the per-frame time step (clamped to [0.001, 0.1] s), frames per second
// and the registry of further timers.
class TimerManager {
public:
    static constexpr float kMinFrameTime = 0.001f;
    static constexpr float kMaxFrameTime = 0.1f;

    // fixedFrameTime > 0: every frame reports exactly that step, and every timer reads a
    // clock that advances by that step in Update, so whatever is timed (caret blinks, double
    // clicks, fades) is the same in every run. Setting a fixed step later only fixes the
    // frame time.
    explicit TimerManager(float fixedFrameTime = 0.0f);
    virtual ~TimerManager();

    TimerManager(const TimerManager&) = delete;
    TimerManager& operator=(const TimerManager&) = delete;

    void Update();
    float GetFrameTime() const { return frameTime; }
    int GetFramesPerSecond() const { return framesPerSecond; }
    Timer* GetMainTimer() const { return mainTimer; }

    // Takes ownership; reuses the most recently freed id, else appends one.
    int Add(std::unique_ptr<Timer> timer);
    Timer* Create(bool highResolution, float startSeconds);
    Timer* Get(int id) const;
    // Deletes the timer and frees its id; nothing if it is not registered.
    void Remove(Timer* timer);
    int GetTimerCount() const { return static_cast<int>(usedIds.size()); }

    void SetFixedFrameTime(float seconds) { fixedFrameTime = seconds; }
    float GetFixedFrameTime() const { return fixedFrameTime; }
    int GetTimerPeriod() const { return timerPeriod; }

private:
    int timerPeriod = 0;  // no system timer resolution to raise on this platform
    std::vector<std::unique_ptr<Timer>> timers;
    std::vector<int> usedIds;
    std::vector<int> freeIds;  // most recently freed last
    Timer* mainTimer = nullptr;
    std::int64_t lastTicks = 0;
    float frameTime = 0.0f;
    int framesPerSecond = 0;
    int frameCount = 0;
    std::int64_t accumulatedTicks = 0;
    float fixedFrameTime = 0.0f;
    bool steppedClock = false;  // this manager drives the timers' clock
    Timer::ClockFunction previousClock = nullptr;
};

}  // namespace VarnelEngine
