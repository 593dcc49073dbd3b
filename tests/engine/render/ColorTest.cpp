/*
 * Colours compare equal when a channel differs by 0.00009, but not by 0.001.
 */
#include <gtest/gtest.h>

#include "engine/render/Color.h"

using namespace VarnelEngine;

TEST(ColorTest, EqualWithinEpsilon) {
    EXPECT_EQ(Color(0.5f, 0.5f, 0.5f, 1), Color(0.50009f, 0.5f, 0.5f, 1));
    EXPECT_NE(Color(0.5f, 0.5f, 0.5f, 1), Color(0.501f, 0.5f, 0.5f, 1));
}
