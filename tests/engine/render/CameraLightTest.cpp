/*
 * Checks CameraManager and LightManager against a null render system set up for a 1024 by 768
 * display. The camera fixture builds the system and a manager that holds a default camera. Tests
 * change camera fields and call Update so the matrices and frustum are rebuilt, then project
 * points, apply cameras or read the matrices. The light test checks light numbering and what an
 * update pushes to the render system.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/CameraManager.h"
#include "engine/render/LightManager.h"

using namespace VarnelEngine;
using namespace VarnelEngine::Testing;

namespace {
// Compares vectors component by component within one tolerance.
void ExpectNear(const Vector3& a, const Vector3& b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

struct CameraFixture : ::testing::Test {
    RenderFixtureParts parts{"1024x768x32"};
    std::unique_ptr<RenderSystem_Null> rs = parts.MakeNull();
    CameraManager cameras{parts.log.get(), nullptr, rs.get()};
};
}  // namespace

TEST_F(CameraFixture, DefaultCameraHasAThirtyDegreeVerticalHalfAngle) {
    Camera* camera = cameras.GetDefaultCamera();
    cameras.Update();
    EXPECT_FLOAT_EQ(cameras.GetViewport().width, 1024.0f);
    // tan 30° is 0.57735, so a point 5.7735 up at distance 10 sits on the top edge at screen y
    // 768, with screen y growing upward.
    Vector3 top = cameras.WorldToScreen(camera, {0, 5.7735f, -10});
    EXPECT_NEAR(top.x, 512.0f, 0.01f);
    EXPECT_NEAR(top.y, 768.0f, 0.05f);
    // The 4:3 shape: the right edge is 4/3 as far out.
    Vector3 right = cameras.WorldToScreen(camera, {5.7735f * 4 / 3, 0, -10});
    EXPECT_NEAR(right.x, 1024.0f, 0.05f);
    // The frustum keeps what is in front and drops what is behind.
    EXPECT_TRUE(camera->frustum->IsSphereVisible({0, 0, -10}, 1));
    EXPECT_TRUE(camera->frustum->IsSphereOutside({0, 0, 10}, 1));
    // A sphere 1100 units ahead is expected to lie beyond the default far plane.
    EXPECT_TRUE(camera->frustum->IsSphereOutside({0, 0, -1100}, 1));
}

TEST_F(CameraFixture, OrthographicCameraCoversItsExtent) {
    Camera* camera = cameras.Create(true);
    camera->width = 800;
    camera->height = 600;
    cameras.Update();
    // An 800 by 600 orthographic camera maps world (0,0) and (800,600) to the opposite corners of
    // the 1024 by 768 viewport.
    Vector3 topRight = cameras.WorldToScreen(camera, {800, 600, -10});
    Vector3 bottomLeft = cameras.WorldToScreen(camera, {0, 0, -10});
    ExpectNear({topRight.x, topRight.y, 0}, {1024, 768, 0}, 0.01f);
    ExpectNear({bottomLeft.x, bottomLeft.y, 0}, {0, 0, 0}, 0.01f);
}

TEST_F(CameraFixture, ScreenToWorldInvertsWorldToScreen) {
    Camera* camera = cameras.GetDefaultCamera();
    camera->position = {3, 8, 12};
    camera->orientation = Quaternion::FromAxisAngle({1, 0.3f, 0}, -0.6f);
    cameras.Update();
    for (Vector3 p : {Vector3(0, 0, 0), Vector3(2, -1, -5), Vector3(-4, 3, 1)}) {
        Vector3 s = cameras.WorldToScreen(camera, p);
        // A depth between 0 and 1 confirms the point lies between the near and far planes before
        // the mapping is inverted.
        ASSERT_GT(s.z, 0.0f);
        ASSERT_LT(s.z, 1.0f);
        ExpectNear(cameras.ScreenToWorld(camera, s), p, 0.01f);
    }
    // The camera's axes come from the view: back points away from where it looks.
    Vector3 look = camera->orientation.Rotate({0, 0, -1});
    ExpectNear(camera->back, -look, 1e-4f);
}

TEST_F(CameraFixture, SlotsCurrentCameraAndBias) {
    Camera* a = cameras.Create(false);
    Camera* b = cameras.Create(true);
    EXPECT_EQ(cameras.GetCameraCount(), 3u);
    cameras.Delete(a);
    cameras.Delete(nullptr);
    cameras.Delete(cameras.GetDefaultCamera());  // refused
    EXPECT_EQ(cameras.GetCameraCount(), 2u);
    Camera* c = cameras.Create(false);  // reuses the freed slot
    EXPECT_EQ(cameras.GetCameraCount(), 3u);

    b->position = {0, 0, 5};
    cameras.Update();
    rs->ResetPushCounts();
    cameras.Apply(b, false);
    cameras.Apply(b, false);
    EXPECT_EQ(cameras.GetCurrentCamera(), b);
    // Applying the current camera again pushes nothing, so push id 22 is counted once.
    EXPECT_EQ(rs->GetPushCount(22), 1u);
    EXPECT_EQ(rs->GetLoadedProjection(), b->deviceProjection);
    cameras.Apply(b, true);
    EXPECT_EQ(rs->GetLoadedProjection(), b->deviceProjectionBiased);
    cameras.Apply(c, false);
    EXPECT_EQ(rs->GetPushCount(22), 2u);
    cameras.Update();
    // Update clears the current camera.
    EXPECT_EQ(cameras.GetCurrentCamera(), nullptr);
}

TEST_F(CameraFixture, BiasedProjectionPushesTheFarPlaneOut) {
    Camera* camera = cameras.GetDefaultCamera();
    camera->nearPlane = 1;
    camera->farPlane = 100;
    cameras.Update();
    // With near 1 and far 100, element 10 is far/(far - near) = 100/99; the biased matrix uses a
    // far plane one unit out, 101, giving 101/100 here and 101/(1 - 101) at element 14.
    EXPECT_FLOAT_EQ(camera->deviceProjection[10], 100.0f / 99.0f);
    EXPECT_FLOAT_EQ(camera->deviceProjectionBiased[10], 101.0f / 100.0f);
    EXPECT_FLOAT_EQ(camera->deviceProjectionBiased[14], 101.0f / (1 - 101.0f));
    EXPECT_FLOAT_EQ(camera->projection[11], -1.0f);
}

TEST(LightManagerTest, NumbersReuseTheSmallestFreeOne) {
    RenderFixtureParts parts;
    auto rs = parts.MakeNull();
    LightManager lights(rs.get(), parts.log.get());
    Light* l0 = lights.Create();
    Light* l1 = lights.Create();
    Light* l2 = lights.Create();
    EXPECT_EQ(l0->lightIndex, 0u);
    EXPECT_EQ(l2->lightIndex, 2u);
    lights.Delete(l1);
    // Deleting number 1 frees it, and the next Create takes it before the fresh number 3.
    EXPECT_EQ(lights.Create()->lightIndex, 1u);
    EXPECT_EQ(lights.Create()->lightIndex, 3u);
    EXPECT_EQ(lights.GetLightCount(), 4u);

    rs->ResetPushCounts();
    unsigned before = rs->GetLightSetCount();
    lights.ambient = {0.3f, 0.3f, 0.3f, 1};
    lights.Update();
    lights.Update();
    // Two updates after one ambient change push the ambient only once.
    EXPECT_EQ(rs->GetPushCount(24), 1u);
    EXPECT_EQ(rs->GetAmbient(), Color(0.3f, 0.3f, 0.3f, 1));
    EXPECT_EQ(rs->GetLightSetCount() - before, 8u);
    lights.Enable(true);
    EXPECT_TRUE(rs->GetLighting());
}
