/*
 * Checks CameraControl against a real Config, Controls and Camera owned by the fixture. SetUp
 * registers g_camera_type and g_camera_value bound to fixture fields; each test sets them as
 * needed, builds a control with Make, and drives Update with a frame time and a cursor x position.
 * Settle runs 3 s with the cursor at 400, long enough to finish the opening sweep. The tests cover
 * the opening view of each camera type, the view direction, clamping of the stored tilt, wheel
 * steps, the random start yaw, the closing sweep and turning by the cursor at the screen edges.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "engine/config/Config.h"
#include "engine/config/Controls.h"
#include "engine/kernel/MessageManager.h"
#include "engine/render/Camera.h"
#include "game/CameraControl.h"

using Dewdrop::CameraControl;
using Dewdrop::CameraFileValues;
using VarnelEngine::BoundingBox;
using VarnelEngine::Camera;
using VarnelEngine::Config;
namespace ConfigType = VarnelEngine::ConfigType;
using VarnelEngine::Controls;
using VarnelEngine::MessageManager;
using VarnelEngine::Vector3;

namespace {

class CameraControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both values default to "1"; the tests change them with SetValue before Make, since the
        // control reads them when it is constructed.
        config->Register("g_camera_type", ConfigType::Integer, "1", true, &cameraType);
        config->Register("g_camera_value", ConfigType::Float, "1", true, &cameraValue);
        // The checks measure the camera against bounds.center, so Update runs here before any
        // control is made.
        bounds = BoundingBox({-50, -40, 0}, {50, 40, 10});
        bounds.Update();
    }
    std::unique_ptr<CameraControl> Make() {
        return std::make_unique<CameraControl>(bounds, values, config.get(), &controls, &camera,
                                               &log, nullptr);
    }
    // Runs past the opening sweep with the cursor in the middle of the screen.
    static void Settle(CameraControl& control) {
        // 300 steps of 0.01 s make 3 s with the cursor at x = 400.
        for (int i = 0; i < 300; ++i) {
            control.Update(0.01f, 400.0f);
        }
    }

    MessageManager log{"", "", "test", false, false};
    std::unique_ptr<Config> config =
        std::make_unique<Config>("1024x768x32", "test", &log, nullptr, "", false, false, false);
    Controls controls{config.get(), nullptr, &log, nullptr};
    Camera camera{false};
    int cameraType = 1;
    float cameraValue = 1.0f;
    BoundingBox bounds;
    // Passed to every control made here; the checks read d, h0 and h1 from it.
    CameraFileValues values{300.0f, 0.0f, 200.0f, 0.0f, 250.0f};
};

}  // namespace

TEST_F(CameraControlTest, CameraTypeChoosesTheOpeningView) {
    struct Case {
        const char* type;
        int mode;
        float tilt;
    };
    // Type "0" should give mode 0 with tilt 0, and type "1" mode 1 with tilt 1.
    for (const Case& c : {Case{"0", 0, 0.0f}, Case{"1", 1, 1.0f}}) {
        config->SetValue("g_camera_type", c.type);
        auto control = Make();
        EXPECT_EQ(control->GetMode(), c.mode);
        EXPECT_FLOAT_EQ(control->GetTilt(), c.tilt);
        EXPECT_TRUE(control->IsOpening());
        Settle(*control);
        EXPECT_FALSE(control->IsOpening());
        // Top view: straight above the centre at h0; slanted: d away at h1.
        const Vector3 eye = camera.position - bounds.center;
        const float horizontal = std::hypot(eye.x, eye.y);
        // Horizontal distance from the centre is tilt times d, so it is 0 for the top view.
        EXPECT_NEAR(horizontal, c.tilt * values.d, 1e-2f) << c.type;
        EXPECT_NEAR(eye.z, c.tilt == 0 ? values.h0 : values.h1, 1e-2f) << c.type;
        EXPECT_EQ(camera.nearPlane, 50.0f);
        // Near and far planes are the same for both camera types.
        EXPECT_EQ(camera.farPlane, 2000.0f);
    }
}

TEST_F(CameraControlTest, CameraLooksAtTheBoardCentre) {
    auto control = Make();
    Settle(*control);
    camera.Update();
    // The centre lies on the view axis: in camera space straight ahead.
    const Vector3 toCentre = (bounds.center - camera.position).Normalized();
    // camera.back points away from the view direction, so a dot product of -1 means the centre
    // lies exactly ahead.
    EXPECT_NEAR(toCentre.Dot(camera.back), -1.0f, 1e-3f);
}

// Type 2 with a stored value of 3.5 must come out with both the current tilt and the free target
// at 1.0.
TEST_F(CameraControlTest, FreeTiltValueIsClampedAtConstruction) {
    config->SetValue("g_camera_type", "2");
    config->SetValue("g_camera_value", "3.5");
    auto control = Make();
    EXPECT_EQ(control->GetMode(), 2);
    EXPECT_FLOAT_EQ(control->GetTilt(), 1.0f);
    EXPECT_FLOAT_EQ(control->GetFreeTarget(), 1.0f);
}

TEST_F(CameraControlTest, OneWheelStepFromTheTopView) {
    struct Case {
        int wheel;
        float target;
    };
    // From the top view, wheel +120 leaves the target at 0 while -120 raises it to 0.15; either
    // way the mode switches to 2 and type 2 is written back.
    for (const Case& c : {Case{120, 0.0f}, Case{-120, 0.15f}}) {
        config->SetValue("g_camera_type", "0");
        auto control = Make();
        Settle(*control);
        controls.wheel = c.wheel;
        control->Update(0.01f, 400.0f);
        controls.wheel = 0;
        EXPECT_EQ(control->GetMode(), 2);
        EXPECT_EQ(config->GetInt("g_camera_type"), 2);
        EXPECT_FLOAT_EQ(control->GetFreeTarget(), c.target);
        // 14 more steps of 0.01 s must bring the tilt to the target within 1e-4.
        for (int i = 0; i < 14; ++i) {
            control->Update(0.01f, 400.0f);
        }
        EXPECT_NEAR(control->GetTilt(), c.target, 1e-4f) << c.wheel;
        // With target 0 the tilt did not change, so g_camera_value is not checked in that case.
        if (c.target > 0) {  // only a change of the tilt is stored
            EXPECT_NEAR(config->GetFloat("g_camera_value"), c.target, 1e-4f);
        }
    }
}

TEST_F(CameraControlTest, StartYawIsAQuarterTurnAndVaries) {
    bool seen[4] = {};
    // 64 fresh controls: every start yaw must be k times π/2 with k from 0 to 3, and all four
    // values must turn up.
    for (int i = 0; i < 64; ++i) {
        auto control = Make();
        const float quarters = control->GetStartYaw() / (std::numbers::pi_v<float> / 2);
        const float whole = std::round(quarters);
        ASSERT_NEAR(quarters, whole, 1e-5f);
        ASSERT_GE(whole, 0.0f);
        ASSERT_LE(whole, 3.0f);
        seen[static_cast<int>(whole)] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2] && seen[3]);
}

TEST_F(CameraControlTest, SetModeStoresTheTypeAndClosingSweepStaysAtItsEnd) {
    auto control = Make();
    control->SetMode(0);
    EXPECT_EQ(config->GetInt("g_camera_type"), 0);
    Settle(*control);
    control->StartClosing();
    // 4 s of updates after StartClosing: the sweep stays at progress 1 and the control keeps
    // reporting that it is closing, with the tilt left at the top view's 0.
    for (int i = 0; i < 400; ++i) {
        control->Update(0.01f, 400.0f);
    }
    EXPECT_TRUE(control->IsClosing());
    EXPECT_FLOAT_EQ(control->GetSweepProgress(), 1.0f);
    EXPECT_FLOAT_EQ(control->GetTilt(), 0.0f);
}

TEST_F(CameraControlTest, CursorAtTheEdgesTurnsTheView) {
    auto control = Make();
    Settle(*control);
    // In 0.1 s the cursor near the right edge turns the yaw by more than 0.15, the middle of the
    // screen leaves it alone, and near the left edge it turns back by exactly 0.15.
    control->Update(0.1f, 795.0f);
    EXPECT_GT(control->GetYaw(), 0.15f);
    const float turned = control->GetYaw();
    control->Update(0.1f, 400.0f);
    EXPECT_FLOAT_EQ(control->GetYaw(), turned);
    control->Update(0.1f, 2.0f);
    EXPECT_NEAR(control->GetYaw(), turned - 0.15f, 1e-5f);
}
