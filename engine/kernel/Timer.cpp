/*
 * Implements Timer on a process-wide nanosecond clock function, which TimerManager or tests can
 * replace with SetClock. Each Timer stores a start point in its own unit, read through Now, and
 * GetTime divides the elapsed ticks by frequency. Pausing freezes the end point at pausedAt, and
 * resuming shifts start forward by the length of the pause.
 */
#include "engine/kernel/Timer.h"

#include <atomic>
#include <chrono>

namespace VarnelEngine {

namespace {
std::int64_t SystemClock() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Atomic, so a clock swapped on one thread is read as a whole pointer by timers on other threads.
std::atomic<Timer::ClockFunction> clockFunction{&SystemClock};
}  // namespace

void Timer::SetClock(ClockFunction clock) {
    clockFunction = clock ? clock : &SystemClock;
}

Timer::ClockFunction Timer::GetClock() {
    return clockFunction.load();
}

std::int64_t Timer::NowNanoseconds() {
    return clockFunction.load()();
}

std::uint32_t Timer::NowMilliseconds() {
    // Truncating to 32 bits wraps about every 49.7 days, which GetTicks' unsigned difference
    // absorbs.
    return static_cast<std::uint32_t>(NowNanoseconds() / 1000000);
}

Timer::Timer(bool highResolution, float startSeconds)
    : highResolution(highResolution), frequency(highResolution ? 1000000000 : 1000) {
    Reset(startSeconds);
}

Timer::~Timer() = default;

std::int64_t Timer::Now() const {
    return highResolution ? NowNanoseconds() : static_cast<std::int64_t>(NowMilliseconds());
}

void Timer::Reset(float seconds) {
    // Moving start back makes the timer begin at the given reading: Reset(2.0f) on a millisecond
    // timer sets start to Now() - 2000, so GetTime returns 2 at once.
    auto offset = static_cast<std::int64_t>(static_cast<double>(seconds) * frequency);
    start = Now() - offset;
    paused = false;
}

void Timer::SetPaused(bool pause) {
    if (pause == paused) {
        return;
    }
    if (pause) {
        // For example, paused at tick 5000 and resumed at 8000, start moves forward by 3000, so
        // the reading continues from where it stopped.
        pausedAt = Now();
    } else {
        // Paused time is not counted.
        start += Now() - pausedAt;
    }
    paused = pause;
}

std::int64_t Timer::GetTicks() const {
    // While paused the end point stays at pausedAt, so the reading does not move.
    std::int64_t end = paused ? pausedAt : Now();
    if (!highResolution) {
        // 32-bit millisecond clock: unsigned difference survives a wrap.
        return static_cast<std::uint32_t>(static_cast<std::uint32_t>(end) -
                                          static_cast<std::uint32_t>(start));
    }
    return end - start;
}

float Timer::GetTime() const {
    return static_cast<float>(static_cast<double>(GetTicks()) / static_cast<double>(frequency));
}

}  // namespace VarnelEngine
