/*
 * Paces frames by keeping a deadline for the next frame and sleeping until it comes. NextDeadline
 * moves the deadline on by one period, but never to before now.
 */
#include "engine/kernel/FrameLimiter.h"

#include <thread>

namespace VarnelEngine {

FrameLimiter::Clock::time_point FrameLimiter::NextDeadline(Clock::time_point previous,
                                                           Clock::time_point now,
                                                           int maxFramesPerSecond) {
    // A rate of 0 or less means unlimited, so the frame is due at once.
    if (maxFramesPerSecond <= 0) {
        return now;
    }
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / maxFramesPerSecond));
    // At 60 per second the period is about 16.67 ms. A previous deadline of 100 ms with now at 110
    // ms gives 116.67 ms; with now at 120 ms it gives 120 ms.
    Clock::time_point next = previous + period;
    // A frame that ran late starts a new schedule rather than rushing to catch up.
    if (next < now) {
        next = now;
    }
    return next;
}

FrameLimiter::Clock::duration FrameLimiter::Wait(int maxFramesPerSecond) {
    const Clock::time_point now = Clock::now();
    if (maxFramesPerSecond <= 0) {
        deadline = now;
        return Clock::duration::zero();
    }
    // On the first call the stored deadline is the clock's epoch, which is behind now, so there is
    // no sleep.
    deadline = NextDeadline(deadline, now, maxFramesPerSecond);
    if (deadline > now) {
        std::this_thread::sleep_until(deadline);
        return deadline - now;
    }
    return Clock::duration::zero();
}

}  // namespace VarnelEngine
