#pragma once

#include <chrono>

namespace VarnelEngine {

// Keeps frames from running faster than a set rate by sleeping, never spinning, so an idle
// menu costs little. A rate of 0 means unlimited.
class FrameLimiter {
public:
    using Clock = std::chrono::steady_clock;

    // Sleeps until the next frame is due; returns how long it slept.
    Clock::duration Wait(int maxFramesPerSecond);
    // Computes the deadline of the next frame from the previous one without sleeping;
    // exposed for tests.
    static Clock::time_point NextDeadline(Clock::time_point previous, Clock::time_point now,
                                          int maxFramesPerSecond);

private:
    Clock::time_point deadline{};
};

}  // namespace VarnelEngine
