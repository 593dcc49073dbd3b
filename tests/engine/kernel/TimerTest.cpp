/*
 * Drives Timer and TimerManager from a fake clock. FakeClock returns fakeNow in nanoseconds and is
 * installed through Timer::SetClock in SetUp and removed in TearDown, while Advance moves it by
 * seconds rounded to whole nanoseconds. The tests cover frame time clamping, the per-second frame
 * count, fixed frame time, pausing, the 32-bit millisecond wrap and the reuse of timer ids.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/kernel/Timer.h"
#include "engine/kernel/TimerManager.h"

using namespace VarnelEngine;

namespace {
std::int64_t fakeNow = 0;
std::int64_t FakeClock() {
    return fakeNow;
}

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        fakeNow = 5'000'000'000'000;  // an arbitrary, large start
        Timer::SetClock(&FakeClock);
    }
    void TearDown() override { Timer::SetClock(nullptr); }
    static void Advance(double seconds) { fakeNow += std::llround(seconds * 1e9); }
};
}  // namespace

TEST_F(TimerTest, FrameTimeIsClampedBetweenOneAndHundredMilliseconds) {
    TimerManager timers;
    const std::pair<double, float> steps[] = {
        {0.005, 0.005f}, {0.2, 0.1f}, {0.0002, 0.001f}, {0.05, 0.05f}};
    for (auto [step, expected] : steps) {
        Advance(step);
        timers.Update();
        EXPECT_FLOAT_EQ(timers.GetFrameTime(), expected) << step;
    }
}

TEST_F(TimerTest, FramesPerSecondAppearsAfterTheFirstSecond) {
    TimerManager timers;
    for (int frame = 1; frame <= 60; ++frame) {
        Advance(1.0 / 60.0);
        timers.Update();
        // The count stays 0 until a full second has gone: 60 steps of 1/60 s reach it on the 60th
        // frame.
        EXPECT_EQ(timers.GetFramesPerSecond(), frame < 60 ? 0 : 60) << frame;
    }
    // A slow second: the unclamped times count.
    for (int frame = 0; frame < 4; ++frame) {
        // Four 0.25 s steps are clamped to 0.1 as frame times, yet they fill a second on their
        // own, so the count is 4.
        Advance(0.25);
        timers.Update();
    }
    EXPECT_EQ(timers.GetFramesPerSecond(), 4);
}

TEST_F(TimerTest, FixedFrameTimeDrivesEveryTimerInWholeSteps) {
    {
        // With a fixed frame time each Update adds exactly 0.02 s whatever the clock did, so 50
        // updates make 1 s and 50 frames per second.
        TimerManager timers(0.02f);
        Timer* caret = timers.Create(false, 0.0f);
        Advance(0.5);  // real time passing between frames is not seen
        timers.Update();
        EXPECT_FLOAT_EQ(timers.GetFrameTime(), 0.02f);
        EXPECT_NEAR(timers.GetMainTimer()->GetTime(), 0.02f, 1e-6f);
        for (int i = 0; i < 49; ++i) {
            Advance(0.3);
            timers.Update();
        }
        EXPECT_EQ(timers.GetFramesPerSecond(), 50);
        EXPECT_NEAR(timers.GetMainTimer()->GetTime(), 1.0f, 1e-5f);
        EXPECT_NEAR(caret->GetTime(), 1.0f, 1e-3f);  // millisecond timers follow too
    }
    // Gone with its manager: the clock it replaced is back.
    Timer later(true, 0.0f);
    Advance(0.25);
    EXPECT_FLOAT_EQ(later.GetTime(), 0.25f);
}

TEST_F(TimerTest, PausedTimeIsNotCounted) {
    for (bool highResolution : {false, true}) {
        Timer running(highResolution, 0.0f);
        Timer paused(highResolution, 0.0f);
        Advance(1.0);
        paused.SetPaused(true);
        Advance(1.0);
        paused.SetPaused(true);  // a second pause keeps the first moment
        EXPECT_FLOAT_EQ(paused.GetTime(), 1.0f);
        Advance(2.0);
        paused.SetPaused(false);
        Advance(0.5);
        // running has 4.5 s and paused 1.5 s (1 before pausing, 0.5 after resuming), so the 3 s
        // between the first pause and the resume are left out.
        EXPECT_FLOAT_EQ(running.GetTime() - paused.GetTime(), 3.0f) << highResolution;
        EXPECT_FALSE(paused.IsPaused());
        // Reset sets the time directly.
        paused.Reset(10.0f);
        EXPECT_FLOAT_EQ(paused.GetTime(), 10.0f);
    }
}

TEST_F(TimerTest, MillisecondTimersSurviveTheClockWrap) {
    // Starts 500 ms below the largest 32-bit millisecond count, so one second later the count has
    // wrapped and the elapsed time must still read 1 s.
    fakeNow = (static_cast<std::int64_t>(0xFFFFFFFFu) - 500) * 1'000'000;
    Timer timer(false, 0.0f);
    Advance(1.0);  // the 32-bit millisecond clock wraps here
    EXPECT_FLOAT_EQ(timer.GetTime(), 1.0f);
}

TEST_F(TimerTest, RemovedIdsAreReusedMostRecentFirst) {
    TimerManager timers;
    int a = timers.Add(std::make_unique<Timer>(false, 0.0f));
    int b = timers.Add(std::make_unique<Timer>(false, 0.0f));
    int c = timers.Add(std::make_unique<Timer>(false, 0.0f));
    // Id 0 is the main timer, so added timers start at 1.
    EXPECT_EQ(timers.Get(0), timers.GetMainTimer());
    EXPECT_EQ((std::vector<int>{a, b, c}), (std::vector<int>{1, 2, 3}));
    timers.Remove(timers.Get(a));
    timers.Remove(timers.Get(c));
    Timer outsider(false, 0.0f);
    timers.Remove(&outsider);  // not registered: nothing
    // Freed ids come back last freed first, c and then a, and only then is a new id 4 handed out;
    // the count of 5 includes the main timer.
    EXPECT_EQ(timers.Add(std::make_unique<Timer>(false, 0.0f)), c);
    EXPECT_EQ(timers.Add(std::make_unique<Timer>(false, 0.0f)), a);
    EXPECT_EQ(timers.Add(std::make_unique<Timer>(false, 0.0f)), 4);
    EXPECT_EQ(timers.GetTimerCount(), 5);
}
