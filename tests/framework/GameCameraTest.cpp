/*
 * Checks that GameCamera moves a Camera along its keys once its animation control plays, and that
 * a manual pose holds until then.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "framework/GameCamera.h"

using GameTools::GameCamera;
using VarnelEngine::Camera;
using VarnelEngine::Quaternion;
using VarnelEngine::Vector3;

TEST(GameCameraTest, FollowsKeysAndBlendsBetweenThem) {
    Camera camera(false);
    GameCamera driver(&camera, nullptr, nullptr);
    driver.AddKey(Quaternion::FromAxisAngle({0, 0, 1}, 1.0f), {10, 0, 0});
    // One AddKey gives two keys. The halfway pose at 0.5 s (x 5, angle 0.5) fits a first key at
    // the origin with no rotation.
    ASSERT_EQ(driver.GetKeyCount(), 2u);
    auto& control = driver.GetAnimationControl();
    control.speed = 1.0f;
    control.playing = true;
    driver.Update(0.5f);
    EXPECT_NEAR(camera.position.x, 5.0f, 1e-4f);
    const Quaternion half = Quaternion::FromAxisAngle({0, 0, 1}, 0.5f);
    EXPECT_TRUE(camera.orientation.NearlyEquals(half, 1e-4f));
}

TEST(GameCameraTest, ManualPoseHoldsUntilTheControlStarts) {
    Camera camera(false);
    GameCamera driver(&camera, nullptr, nullptr);
    driver.AddKey(Quaternion{}, {10, 0, 0});
    const Quaternion turned = Quaternion::FromAxisAngle({0, 1, 0}, 0.3f);
    driver.SetManual(turned, {1, 2, 3});
    driver.Update(0.1f);
    driver.Update(0.1f);
    EXPECT_TRUE(driver.IsManual());
    EXPECT_EQ(camera.position, (Vector3{1, 2, 3}));
    EXPECT_TRUE(camera.orientation.NearlyEquals(turned));

    auto& control = driver.GetAnimationControl();
    control.speed = 1.0f;
    control.playing = true;
    driver.Update(0.25f);
    EXPECT_FALSE(driver.IsManual());
    // After 0.25 s at speed 1, the camera is a quarter of the way to x 10, measured from the keys
    // and not from the manual pose at (1, 2, 3).
    EXPECT_NEAR(camera.position.x, 2.5f, 1e-4f);
    EXPECT_TRUE(camera.orientation.NearlyEquals(Quaternion{}));
}
