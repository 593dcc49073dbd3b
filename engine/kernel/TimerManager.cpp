#include "engine/kernel/TimerManager.h"

#include <algorithm>
#include <cmath>

namespace VarnelEngine {

TimerManager::TimerManager(float fixedFrameTime) : fixedFrameTime(fixedFrameTime) {
    mainTimer = Create(true, 0.0f);
}

TimerManager::~TimerManager() {
    Remove(mainTimer);
    timers.clear();
}

void TimerManager::Update() {
    const std::int64_t frequency = mainTimer->GetFrequency();
    std::int64_t now = mainTimer->GetTicks();
    std::int64_t ticks = now - lastTicks;
    lastTicks = mainTimer->GetTicks();
    if (fixedFrameTime > 0.0f) {
        ticks = std::llround(static_cast<double>(fixedFrameTime) * static_cast<double>(frequency));
    }
    // Whole ticks are counted, so hours of running keep full precision.
    ++frameCount;
    accumulatedTicks += ticks;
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
        frameTime = std::clamp(seconds, kMinFrameTime, kMaxFrameTime);
    }
}

int TimerManager::Add(std::unique_ptr<Timer> timer) {
    int id;
    if (!freeIds.empty()) {
        id = freeIds.back();
        freeIds.pop_back();
        timers[static_cast<std::size_t>(id)] = std::move(timer);
    } else {
        id = static_cast<int>(timers.size());
        timers.push_back(std::move(timer));
    }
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
    return timers[static_cast<std::size_t>(id)].get();
}

void TimerManager::Remove(Timer* timer) {
    if (!timer) {
        return;
    }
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
