/*
 * Tests the level-complete tally. Start sets the progress bar from the stage weights and an energy
 * bonus. Each Update moves it by one frame once the window has faded in and reports the bonus it
 * paid, while Finish settles everything at once. Drains counts how often the mana and energy
 * callbacks fire and hands back the share of energy that becomes bonus.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/LevelCompleteCount.h"

using Dewdrop::LevelCompleteCount;

namespace {

// Fixed 20 ms frames; the float sum of 0.02 steps is inexact, so RunFor may take one frame more
// than seconds / 0.02.
constexpr float kFrame = 0.02f;

// Runs frames until the time has passed; returns the bonus the steps added.
int RunFor(LevelCompleteCount& count, float seconds, bool fadedIn = true) {
    int added = 0;
    for (float t = 0; t < seconds; t += kFrame) {
        added += count.Update(kFrame, fadedIn).bonusAdded;
    }
    return added;
}

struct Drains {
    int mana = 0;
    int energy = 0;
    float share = 1.0f;
    void Attach(LevelCompleteCount& count) {
        count.onManaDrain = [this] { ++mana; };
        count.onEnergyDrain = [this] {
            ++energy;
            return share;
        };
    }
};

}  // namespace

// Weights 1, 2, 3, 4: the third level holds 3 of 10, after 3 before it.
TEST(LevelCompleteCountTest, TheBarFillsTheLevelsShareAndTheManaIsCountedAlong) {
    LevelCompleteCount count;
    Drains drains;
    drains.Attach(count);
    // Total weight 10, weight up to this level 6, its own weight 3: the bar starts at (6 - 3) / 10
    // = 0.3 and aims for 6 / 10 = 0.6, and the mana count follows as bar times 100, so 30 of 100.
    count.Start(10, 6, 3, 1000, false);
    EXPECT_FLOAT_EQ(count.GetBar(), 0.3f);
    // The 1.0 s and 1.3 s waits below add up to 2.3 s, just past the 0.3 / 0.135 ≈ 2.2 s the bar
    // needs.
    EXPECT_NEAR(count.GetBarSpeed(), 0.135f, 1e-6);
    EXPECT_EQ(count.GetManaCounted(), 30);
    EXPECT_EQ(count.GetManaTotal(), 100);

    RunFor(count, 1.0f, false);  // nothing moves before the window has faded in
    EXPECT_FLOAT_EQ(count.GetBar(), 0.3f);
    EXPECT_EQ(drains.mana, 0);

    // The first faded-in frame starts the bar and fires the mana drain exactly once.
    EXPECT_TRUE(count.Update(kFrame, true).barMoving);
    EXPECT_EQ(drains.mana, 1);
    EXPECT_FLOAT_EQ(count.GetBarTarget(), 0.6f);
    RunFor(count, 1.0f);
    EXPECT_GT(count.GetManaCounted(), 30);
    EXPECT_LT(count.GetManaCounted(), 60);
    EXPECT_FALSE(count.IsBonusShown());
    RunFor(count, 1.3f);  // the share fills in about 2.2 s
    EXPECT_FLOAT_EQ(count.GetBar(), 0.6f);
    EXPECT_EQ(count.GetManaCounted(), 60);
    EXPECT_FALSE(count.Update(kFrame, true).barMoving);
    EXPECT_EQ(drains.mana, 1);
    EXPECT_TRUE(count.IsBonusShown());
}

TEST(LevelCompleteCountTest, TheEnergyLeftBecomesBonusAtItsRate) {
    struct Case {
        float share;
        bool relax;
        int bonus;
    };
    // The bonus is 1000 times the share of energy left: 0.5 pays 500 and an empty share pays 0,
    // while relax mode pays nothing and never asks for the share.
    for (const Case c : {Case{0.5f, false, 500}, Case{0.0f, false, 0}, Case{0.8f, true, 0}}) {
        SCOPED_TRACE(c.share);
        LevelCompleteCount count;
        Drains drains;
        drains.share = c.share;
        drains.Attach(count);
        count.Start(4, 4, 4, 1000, c.relax);
        const int added = RunFor(count, 2.3f);  // the bar is full
        EXPECT_EQ(count.GetBonus(), added);
        EXPECT_LE(count.GetBonus(), 1000 * 0.35f * 0.1f);
        const int total = added + RunFor(count, 3.0f);
        EXPECT_EQ(total, c.bonus);
        EXPECT_EQ(count.GetBonus(), c.bonus);
        EXPECT_EQ(drains.energy, c.relax ? 0 : 1);
        EXPECT_EQ(count.IsBonusShown(), !c.relax);
    }
}

TEST(LevelCompleteCountTest, TheBonusCaptionFadesInAfterHalfASecond) {
    LevelCompleteCount count;
    count.Start(0, 0, 0, 100, false);  // a stage without weight: full at once
    EXPECT_FLOAT_EQ(count.GetBar(), 1.0f);
    // Stopping half a frame short of 0.5 s keeps the inexact loop from running one frame past it.
    RunFor(count, 0.5f - kFrame / 2);
    EXPECT_TRUE(count.IsBonusShown());
    EXPECT_NEAR(count.GetBonusAlpha(), 0.0f, 0.01f);
    RunFor(count, 0.25f);
    EXPECT_NEAR(count.GetBonusAlpha(), 0.5f, 0.05f);
    RunFor(count, 0.5f);
    EXPECT_FLOAT_EQ(count.GetBonusAlpha(), 1.0f);
    // With zero weight the filled fraction must still be a number.
    EXPECT_FALSE(std::isnan(count.GetFilled()));
}

TEST(LevelCompleteCountTest, AClickPaysTheWholeBonusAtOnce) {
    for (float before : {0.0f, 1.0f, 3.0f}) {
        SCOPED_TRACE(before);
        LevelCompleteCount count;
        Drains drains;
        drains.share = 0.6f;
        drains.Attach(count);
        count.Start(10, 6, 3, 1000, false);
        const int counted = RunFor(count, before);
        const LevelCompleteCount::Step step = count.Finish();
        // Whenever the click comes, the bonus paid in frames plus what Finish adds is the whole
        // 1000 × 0.6 = 600.
        EXPECT_EQ(counted + step.bonusAdded, 600);
        EXPECT_FLOAT_EQ(count.GetBar(), 0.6f);
        EXPECT_EQ(count.GetManaCounted(), 60);
        EXPECT_EQ(drains.mana, 1);
        EXPECT_EQ(drains.energy, 1);
        EXPECT_EQ(RunFor(count, 1.0f), 0);  // nothing more is paid afterwards
    }
}
