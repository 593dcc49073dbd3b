/*
 * Maps a clock counted in frames onto a frame range: Update advances it by speed times the step,
 * wraps or stops it, then derives the current frame, the next frame and the blend between them,
 * mirroring indices for ranges that run backwards.
 */
#include "engine/render/AnimationControl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/kernel/TimerManager.h"

namespace VarnelEngine {

AnimationControl::AnimationControl(unsigned frameCount, TimerManager* timers)
    : timers(timers), frameCount(std::max(frameCount, 1u)) {
    // frameCount is already clamped to at least 1, so this range never ends below 0; ranges is
    // private and only grows through try_emplace, so at(-1) in GetRange always finds this entry.
    ranges[-1] = {0, static_cast<int>(this->frameCount) - 1};
}

void AnimationControl::AddRange(int key, int first, int last) {
    ranges.try_emplace(key, first, last);
}

std::pair<int, int> AnimationControl::GetRange(int key) const {
    auto it = ranges.find(key);
    return it != ranges.end() ? it->second : ranges.at(-1);
}

void AnimationControl::Update() {
    Update(timers ? timers->GetFrameTime() : 0.0f);
}

void AnimationControl::Update(float frameTime) {
    const auto [first, last] = GetRange(currentRange);
    const bool reversed = last < first;
    const long long lo = std::min(first, last);
    const long long span = std::llabs(static_cast<long long>(last) - first) + 1;
    const float h = static_cast<float>(span);

    if (playing) {
        clock += frameTime * speed;
    }
    // A damaged clock (set by a caller, or grown without bound) restarts the range rather
    // than stalling the wrap below.
    if (!std::isfinite(clock) || clock < 0) {
        clock = 0;
    }

    unsigned current = 0, next = 0;
    float b = 0;
    if (!looping && clock + 1 >= h) {
        current = static_cast<unsigned>(span - 1);
        next = 0;
        clock = h - 1;
        playing = false;
    } else {
        // While looping the cycle is span - 1 frames long: with span 4, clock 3.5 becomes 0.5,
        // giving frames 0 and 1 with blend 0.5.
        if (span > 1 && std::floor(clock) >= h - 1) {
            clock = std::fmod(clock, h - 1);
        }
        const float whole = std::floor(clock);
        b = clock - whole;
        current = static_cast<unsigned>(std::fmod(whole, h));
        next = current + 1;
        if (next >= span) {
            next = 0;
        }
    }
    // Mirrors the forward indices: range 10 to 4 (lo 4, span 7) at clock 1.25 turns frames 1 and 2
    // with blend 0.25 into frames 8 and 9 with blend 0.75, i.e. 8.75.
    if (reversed) {
        b = 1 - b;
        const unsigned c = current;
        current = static_cast<unsigned>(span - 1 - next);
        next = static_cast<unsigned>(span - 1 - c);
    }
    currentFrame = static_cast<unsigned>(std::max(lo + current, 0LL));
    nextFrame = static_cast<unsigned>(std::max(lo + next, 0LL));
    blend = b;
}

}  // namespace VarnelEngine
