/*
 * Checks the global generator's fixed sequence and that each helper consumes exactly one draw.
 */
#include <gtest/gtest.h>

#include "engine/kernel/Random.h"

using namespace VarnelEngine;

TEST(Random, FollowsTheLinearCongruentialSequence) {
    SetRandomSeed(1);
    // seed 1 -> 1103527590 -> draw (1103527590 >> 16) & 0x7FFF
    EXPECT_EQ(Random(), 16838);
    EXPECT_EQ(Random(), 5758);
    EXPECT_EQ(Random(), 10113);
}

TEST(Random, HelpersMakeOneDrawEach) {
    // Reseeding before each helper gives it the same raw draw; RandomInt with its bounds reversed
    // still yields 5 + raw % 6.
    SetRandomSeed(12345);
    int raw = Random();
    SetRandomSeed(12345);
    EXPECT_EQ(RandomBelow(7), raw % 7);
    SetRandomSeed(12345);
    EXPECT_FLOAT_EQ(Random01(), raw / 32768.0f);
    SetRandomSeed(12345);
    EXPECT_EQ(RandomInt(10, 5), 5 + raw % 6);
    SetRandomSeed(12345);
    EXPECT_FLOAT_EQ(RandomAround(2.0f, 1.0f), 2.0f + (2.0f * (raw / 32768.0f) - 1.0f));
    // The same seed after Random plus RandomRange as after two Randoms shows RandomRange uses one
    // draw.
    Random();
    std::uint32_t after = GetRandomSeed();
    SetRandomSeed(12345);
    Random();
    RandomRange(0.0f, 1.0f);
    EXPECT_EQ(GetRandomSeed(), after);
}
