/*
 * Checks the score keeper's event table: a repeated registration keeps the first points and
 * unknown events give 0. The multiplier scales GetPoints, but AddScore adds its raw amount.
 */
#include <gtest/gtest.h>

#include "framework/ScoreKeeper.h"

using GameFramework::ScoreKeeper;

TEST(ScoreKeeper, FirstRegistrationWinsAndUnknownEventsAreWorthNothing) {
    ScoreKeeper keeper;
    keeper.RegisterEvent(1, 100);
    keeper.RegisterEvent(1, 999);
    EXPECT_EQ(keeper.GetPoints(1), 100);
    EXPECT_EQ(keeper.GetPoints(42), 0);
    keeper.SetMultiplier(3);
    EXPECT_EQ(keeper.GetPoints(1), 300);
    EXPECT_EQ(keeper.GetScore(), 0);
    keeper.AddScore(210);
    EXPECT_EQ(keeper.GetScore(), 210);
}
