#pragma once

#include <cstdint>

namespace VarnelEngine {

// A pausable stopwatch in seconds. A millisecond timer counts whole milliseconds on a 32-bit
// clock (a wrap is harmless: differences are unsigned); a high-resolution one counts
// nanoseconds.
class Timer {
public:
    // The monotonic clock in nanoseconds; tests may replace it.
    using ClockFunction = std::int64_t (*)();
    static void SetClock(ClockFunction clock);  // nullptr restores the system clock
    static ClockFunction GetClock();
    static std::int64_t NowNanoseconds();
    static std::uint32_t NowMilliseconds();

    Timer(bool highResolution, float startSeconds);
    virtual ~Timer();

    void Reset(float seconds);
    void SetPaused(bool pause);
    float GetTime() const;
    bool IsPaused() const { return paused; }
    bool IsHighResolution() const { return highResolution; }

    // Elapsed time in the timer's own unit (nanoseconds or milliseconds), for exact differences.
    std::int64_t GetTicks() const;
    // Ticks per second: 1e9 or 1000.
    std::int64_t GetFrequency() const { return frequency; }

private:
    std::int64_t Now() const;

    bool highResolution;
    bool paused = false;
    std::int64_t frequency;
    std::int64_t start = 0;
    std::int64_t pausedAt = 0;
};

}  // namespace VarnelEngine
