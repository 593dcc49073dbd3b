#include <gtest/gtest.h>

#include "engine/kernel/FrameLimiter.h"

using namespace VarnelEngine;
using namespace std::chrono_literals;
using Clock = FrameLimiter::Clock;

TEST(FrameLimiter, SchedulesFramesAtTheRateAndRestartsAfterALateFrame) {
    const Clock::time_point t0{};
    // On time: the next deadline is one period after the previous one.
    Clock::time_point next = FrameLimiter::NextDeadline(t0, t0 + 5ms, 50);
    EXPECT_EQ(next, t0 + 20ms);
    // Late by more than a period: no burst of catch-up frames.
    EXPECT_EQ(FrameLimiter::NextDeadline(t0, t0 + 70ms, 50), t0 + 70ms);
    // Unlimited.
    EXPECT_EQ(FrameLimiter::NextDeadline(t0, t0 + 3ms, 0), t0 + 3ms);
}

TEST(FrameLimiter, UnlimitedNeverSleeps) {
    FrameLimiter limiter;
    EXPECT_EQ(limiter.Wait(0), Clock::duration::zero());
}
