/*
 * Drives AnimationControl and Skeleton through small scripted cases and checks the numbers that
 * come out. Playing builds a controller over 50 frames with one range under key 1, already
 * selected, running and looping as asked. Each animation test then calls Update with a time step
 * and reads the clock, current frame, next frame and blend. The skeleton case sets bone fields,
 * calls ComputeMatrices once and reads back each bone's matrices and world box.
 */
#include <gtest/gtest.h>

#include "engine/render/AnimationControl.h"
#include "engine/render/Skeleton.h"

using namespace VarnelEngine;

namespace {
AnimationControl Playing(int first, int last, float fps, bool looping) {
    AnimationControl a(50, nullptr);
    a.AddRange(1, first, last);
    a.currentRange = 1;
    a.speed = fps;
    a.playing = true;
    a.looping = looping;
    return a;
}
}  // namespace

TEST(AnimationControl, LoopingRangeWrapsAfterItsLastFrame) {
    AnimationControl a = Playing(0, 10, 18, true);
    // At 18 frames per second, 0.5 seconds moves the clock exactly 9 frames, so the blend toward
    // frame 10 is zero.
    a.Update(0.5f);
    EXPECT_NEAR(a.clock, 9, 1e-4);
    EXPECT_EQ(a.GetCurrentFrame(), 9u);
    EXPECT_EQ(a.GetNextFrame(), 10u);
    EXPECT_NEAR(a.GetBlend(), 0, 1e-4);

    AnimationControl b = Playing(0, 10, 18, true);
    // 0.6 seconds gives 10.8 frames, and the looping range is expected to bring that back to 0.8,
    // between frames 0 and 1.
    b.Update(0.6f);
    EXPECT_NEAR(b.clock, 0.8f, 1e-4);
    EXPECT_EQ(b.GetCurrentFrame(), 0u);
    EXPECT_EQ(b.GetNextFrame(), 1u);
    EXPECT_NEAR(b.GetBlend(), 0.8f, 1e-4);
    EXPECT_TRUE(b.playing);
}

TEST(AnimationControl, OneShotStopsOnItsLastFrame) {
    AnimationControl a = Playing(0, 10, 18, false);
    a.Update(0.5f);
    EXPECT_TRUE(a.playing);
    a.Update(0.06f);  // clock 10.08: clock + 1 reaches 11
    EXPECT_FALSE(a.playing);
    EXPECT_EQ(a.GetCurrentFrame(), 10u);
    EXPECT_FLOAT_EQ(a.clock, 10);
    a.Update(1.0f);
    EXPECT_EQ(a.GetCurrentFrame(), 10u);
}

TEST(AnimationControl, ReversedRangePlaysBackwards) {
    AnimationControl a = Playing(40, 10, 0, true);
    a.clock = 0.25f;
    // Speed is zero, so Update only turns the preset clock of 0.25 into frames: counting down from
    // 40 gives frame 39, with a blend of 0.75 toward 40.
    a.Update(0.0f);
    EXPECT_EQ(a.GetCurrentFrame(), 39u);
    EXPECT_EQ(a.GetNextFrame(), 40u);
    EXPECT_FLOAT_EQ(a.GetBlend(), 0.75f);
}

TEST(AnimationControl, OneFrameRangeAndRangeBookkeeping) {
    AnimationControl a = Playing(7, 7, 30, true);
    for (float step : {0.0f, 0.3f, 0.7f, 2.0f}) {
        a.Update(step);
        EXPECT_EQ(a.GetCurrentFrame(), 7u);
        EXPECT_EQ(a.GetNextFrame(), 7u);
    }
    a.AddRange(1, 0, 3);  // existing key: ignored
    EXPECT_EQ(a.GetRange(1), std::make_pair(7, 7));
    // Keys with no range fall back to the whole 0 to 49 span of the 50 frames given to the
    // constructor.
    EXPECT_EQ(a.GetRange(-1), std::make_pair(0, 49));
    EXPECT_EQ(a.GetRange(99), std::make_pair(0, 49));

    AnimationControl copy(a);
    EXPECT_EQ(copy.GetRange(1), std::make_pair(7, 7));
    EXPECT_EQ(copy.currentRange, 1);
    EXPECT_FLOAT_EQ(copy.speed, 30);
}

TEST(AnimationControl, DamagedClockRestartsTheRange) {
    AnimationControl a = Playing(0, 10, 18, true);
    a.clock = std::numeric_limits<float>::infinity();
    // An infinite clock is expected to restart at the range's first frame.
    a.Update(0.0f);
    EXPECT_EQ(a.GetCurrentFrame(), 0u);
    a.clock = 1e30f;  // wraps at once instead of subtracting for ages
    a.Update(0.0f);
    EXPECT_LT(a.GetCurrentFrame(), 11u);
}

TEST(Skeleton, BaseRotationTurnsAroundTheModelOrigin) {
    Skeleton skeleton(2);
    skeleton[0].baseRotation = Quaternion::FromAxisAngle({0, 0, 1}, kPi / 2);
    skeleton[1].position = {5, 0, 0};
    skeleton[1].scale = {2, 2, 2};
    skeleton[1].box = BoundingBox({-1, -1, -1}, {1, 1, 1});
    skeleton.ComputeMatrices();
    const Vector3 turned = skeleton[0].matrix.TransformPoint({1, 0, 0});
    EXPECT_NEAR(turned.x, 0, 1e-5);
    EXPECT_NEAR(turned.y, 1, 1e-5);
    const Vector3 normal = skeleton[0].normalMatrix.TransformVector({0, 1, 0});
    EXPECT_NEAR(normal.x, -1, 1e-5);
    // Scale first, then translation; the box follows the matrix.
    const Vector3 moved = skeleton[1].matrix.TransformPoint({1, 0, 0});
    // The x of 1 is scaled to 2 and then moved 5, giving 7; the box from -1 to 1 likewise lands on
    // 3 to 7.
    EXPECT_NEAR(moved.x, 7, 1e-5);
    EXPECT_NEAR(skeleton[1].box.worldMin.x, 3, 1e-5);
    EXPECT_NEAR(skeleton[1].box.worldMax.x, 7, 1e-5);

    Skeleton copy(skeleton);
    EXPECT_EQ(copy.GetBoneCount(), 2);
    EXPECT_NEAR(copy[1].box.worldMax.x, 7, 1e-5);
}
