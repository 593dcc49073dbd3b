/*
 * Drives the frame clock: Update, once per frame, measures the main timer's ticks since the
 * previous call, counts frames per second and sets a clamped frame time. With a fixed step the
 * manager swaps the process-wide Timer clock for a stepped clock that only Update advances, and
 * restores the previous clock on destruction. Further timers are owned in a slot vector, where
 * removed slots are reset to null and their ids reused last-freed-first.
 */
#include "engine/kernel/TimerManager.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace VarnelEngine {

namespace {
// The clock of deterministic runs: starts where the real clock stood and moves only by whole
// frame steps.
std::atomic<std::int64_t> steppedNow{0};

std::int64_t SteppedClock() {
    return steppedNow.load();
}
}  // namespace

TimerManager::TimerManager(float fixedFrameTime) : fixedFrameTime(fixedFrameTime) {
    if (fixedFrameTime > 0.0f) {
        // The stepped clock starts at the real clock's current value, so no timer reading jumps
        // when the clock is swapped.
        steppedNow = Timer::NowNanoseconds();
        previousClock = Timer::GetClock();
        Timer::SetClock(&SteppedClock);
        steppedClock = true;
    }
    mainTimer = Create(true, 0.0f);
}

TimerManager::~TimerManager() {
    // The main timer is removed before the vector is cleared, so its slot and pointer are released
    // in the same way as any other timer.
    Remove(mainTimer);
    timers.clear();
    if (steppedClock) {
        Timer::SetClock(previousClock);
    }
}

void TimerManager::Update() {
    if (steppedClock) {
        // With a step of 1/60 s the clock advances by 16666667 ns per frame.
        steppedNow += std::llround(static_cast<double>(fixedFrameTime) * 1e9);
    }
    const std::int64_t frequency = mainTimer->GetFrequency();
    std::int64_t now = mainTimer->GetTicks();
    std::int64_t ticks = now - lastTicks;
    // Read again instead of reusing now; on the stepped clock both reads return the same value.
    lastTicks = mainTimer->GetTicks();
    if (fixedFrameTime > 0.0f) {
        // A fixed step replaces the measured ticks even when the clock was not swapped at
        // construction.
        ticks = std::llround(static_cast<double>(fixedFrameTime) * static_cast<double>(frequency));
    }
    // Whole ticks are counted, so hours of running keep full precision.
    ++frameCount;
    accumulatedTicks += ticks;
    // The count is published each time a second's worth of ticks has gathered, and the surplus is
    // carried into the next second, so at a steady 60 frames per second the figure stays 60.
    if (accumulatedTicks >= frequency) {
        framesPerSecond = frameCount;
        frameCount = 0;
        accumulatedTicks -= frequency;
    }
    if (fixedFrameTime > 0.0f) {
        frameTime = fixedFrameTime;
    } else {
        float seconds =
            static_cast<float>(static_cast<double>(ticks) / static_cast<double>(frequency));
        // A half-second stall reports 0.1 s, and two frames within the same nanosecond report
        // 0.001 s.
        frameTime = std::clamp(seconds, kMinFrameTime, kMaxFrameTime);
    }
}

int TimerManager::Add(std::unique_ptr<Timer> timer) {
    int id;
    if (!freeIds.empty()) {
        id = freeIds.back();
        freeIds.pop_back();
        // The slot of a freed id is always null, so the new timer takes it over without deleting
        // another.
        timers[static_cast<std::size_t>(id)] = std::move(timer);
    } else {
        id = static_cast<int>(timers.size());
        timers.push_back(std::move(timer));
    }
    // usedIds lists live ids in the order they were added, which Remove searches.
    usedIds.push_back(id);
    return id;
}

Timer* TimerManager::Create(bool highResolution, float startSeconds) {
    auto timer = std::make_unique<Timer>(highResolution, startSeconds);
    Timer* raw = timer.get();
    Add(std::move(timer));
    return raw;
}

Timer* TimerManager::Get(int id) const {
    if (id < 0 || id >= static_cast<int>(timers.size())) {
        return nullptr;
    }
    // A removed id still in range returns null, because its slot is kept but reset.
    return timers[static_cast<std::size_t>(id)].get();
}

void TimerManager::Remove(Timer* timer) {
    if (!timer) {
        return;
    }
    // Linear search of the live ids; a pointer that is not registered leaves everything unchanged.
    for (std::size_t i = 0; i < usedIds.size(); ++i) {
        int id = usedIds[i];
        if (timers[static_cast<std::size_t>(id)].get() == timer) {
            timers[static_cast<std::size_t>(id)].reset();
            usedIds.erase(usedIds.begin() + static_cast<std::ptrdiff_t>(i));
            freeIds.push_back(id);
            if (timer == mainTimer) {
                mainTimer = nullptr;
            }
            return;
        }
    }
}

}  // namespace VarnelEngine
