#include "game/CameraControl.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/config/Config.h"
#include "engine/config/Controls.h"
#include "engine/files/FileManager.h"
#include "engine/files/FileTextual.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"
#include "engine/kernel/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Matrix4.h"
#include "engine/render/Quaternion.h"

namespace Dewdrop {

using VarnelEngine::Matrix4;
using VarnelEngine::Quaternion;
using VarnelEngine::Vector3;

namespace {
constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2.0f;
}

CameraControl::CameraControl(const VarnelEngine::BoundingBox& boardBounds,
                             const CameraFileValues& values, VarnelEngine::Config* config,
                             VarnelEngine::Controls* controls, VarnelEngine::Camera* camera,
                             VarnelEngine::MessageManager* log, VarnelEngine::TimerManager* timers)
    : centre(boardBounds.center),
      values(values),
      config(config),
      controls(controls),
      gameCamera(std::make_unique<GameTools::GameCamera>(camera, log, timers)) {
    if (camera) {
        camera->nearPlane = kNearPlane;
        camera->farPlane = kFarPlane;
    }
    const int type = config ? config->GetInt("g_camera_type") : 1;
    if (type == 0) {
        mode = TopView;
        tilt = 0.0f;
    } else if (type == 1) {
        mode = Slanted;
        tilt = 1.0f;
    } else {
        mode = FreeTilt;
        // A hand-edited value outside the range would aim the camera below the board.
        float value = config->GetFloat("g_camera_value");
        tilt = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 1.0f;
    }
    freeTarget = tilt;
    startYaw = static_cast<float>(VarnelEngine::RandomBelow(4)) * kQuarterTurn;
    // The opening sweep's first pose, so the camera never shows a frame at the origin.
    Place(0.5f, kQuarterTurn, 75.0f, 1.5f * values.d);
    gameCamera->Update(0.0f);
}

CameraControl::~CameraControl() = default;

CameraFileValues CameraControl::ReadCameraFile(VarnelEngine::FileManager& files,
                                               const std::string& cameraName,
                                               VarnelEngine::MessageManager* log) {
    CameraFileValues result;
    try {
        auto file = files.OpenTextual("data\\boards\\" + cameraName + ".ini", false);
        CameraFileValues read;
        read.h0 = ReadCameraValue(*file);
        read.o0 = ReadCameraValue(*file);
        read.h1 = ReadCameraValue(*file);
        read.o1 = ReadCameraValue(*file);
        read.d = ReadCameraValue(*file);
        result = read;
    } catch (const VarnelEngine::FileError& error) {
        if (log) {
            log->Error(error.text);
        }
    }
    return result;
}

float CameraControl::ReadCameraValue(VarnelEngine::FileTextual& file) {
    const float value = file.ReadFloat();
    if (!std::isfinite(value) || std::fabs(value) > kMaxCameraValue) {
        throw VarnelEngine::FileError("Incorrect camera value " + std::to_string(value) + " in \"" +
                                      file.GetBinary().GetPath() + "\" file");
    }
    return value;
}

void CameraControl::StoreValue(const char* name, const std::string& text) {
    if (config) {
        config->SetValue(name, text);
    }
}

void CameraControl::SetMode(int value) {
    mode = value == 0 ? TopView : Slanted;
    StoreValue("g_camera_type", mode == TopView ? "0" : "1");
}

void CameraControl::StartClosing() {
    if (!closing) {
        closing = true;
        opening = false;
        progress = 0.0f;
    }
}

void CameraControl::Update(float dt, float cursorGuiX) {
    if (opening || closing) {
        progress += 0.45f * dt;
        if (opening && progress > 1.0f) {
            opening = false;
            progress = 0.0f;
        } else if (closing) {
            progress = std::min(progress, 1.0f);
        }
    }

    if (mode == TopView) {
        tilt = std::max(tilt - 2.0f * dt, 0.0f);
        freeTarget = tilt;
    } else if (mode == Slanted) {
        tilt = std::min(tilt + 2.0f * dt, 1.0f);
        freeTarget = tilt;
    }

    const int wheel = controls ? controls->wheel : 0;
    if (wheel != 0) {
        mode = FreeTilt;
        StoreValue("g_camera_type", "2");
        // The wheel counts 120 per notch; a smaller movement still counts as one step.
        int steps = wheel / 120;
        if (steps == 0) {
            steps = wheel > 0 ? 1 : -1;
        }
        // Forward steps lower the target toward the top view.
        freeTarget = std::clamp(freeTarget - 0.15f * static_cast<float>(steps), 0.0f, 1.0f);
    }

    if (mode == FreeTilt && tilt != freeTarget) {
        const float step = std::clamp(freeTarget - tilt, -dt, dt);
        tilt = std::clamp(tilt + step, 0.0f, 1.0f);
        StoreValue("g_camera_value", std::to_string(tilt));
    }

    float shaped = tilt, extraYaw = 0.0f, extraHeight = 0.0f, extraDistance = 0.0f;
    if (opening) {
        const float rest = 1.0f - progress;
        shaped = tilt * progress + 0.5f * rest;
        extraYaw = rest * kQuarterTurn;
        extraHeight = 75.0f * rest;
        extraDistance = 1.5f * values.d * rest;
    } else if (closing) {
        shaped = tilt * (1.0f - progress) + 0.5f * progress;
        extraYaw = -progress * kQuarterTurn;
        extraHeight = 75.0f * progress;
        extraDistance = 1.5f * values.d * progress;
    }

    float rate = 0.0f;
    if (cursorGuiX > 792.0f) {
        edgeSpeed = std::min(edgeSpeed + 1.8f * dt, 0.7f);
        rate = edgeSpeed + 1.5f;
    } else if (cursorGuiX < 8.0f) {
        rate = -(1.5f + edgeSpeed);
    } else {
        edgeSpeed = 0.0f;
    }
    yaw += rate * dt;
    if (controls && controls->IsKeyDown("MOUSE2")) {
        yaw += 0.01f * controls->deviceDelta.x;
    }

    Place(shaped, extraYaw, extraHeight, extraDistance);
    gameCamera->Update(dt);
}

void CameraControl::Place(float shapedTilt, float extraYaw, float extraHeight,
                          float extraDistance) {
    const float distance = (values.d + extraDistance) * shapedTilt;
    const float height = (1.0f - shapedTilt) * values.h0 + shapedTilt * values.h1 + extraHeight;
    const float offset = (1.0f - shapedTilt) * values.o0 + shapedTilt * values.o1;
    const float turn = -(startYaw + yaw + tutorialTurn + extraYaw);

    // The eye's horizontal direction from the centre and the camera's right axis; the right
    // axis comes from the turn alone so that the straight-down view keeps a defined roll.
    const Vector3 outward{std::cos(turn), std::sin(turn), 0.0f};
    const Vector3 right{-outward.y, outward.x, 0.0f};
    target = centre + right * offset;
    eye = target + outward * distance + Vector3{0.0f, 0.0f, height};

    Vector3 back = eye - target;
    if (back.Length() < 1e-6f) {
        back = {0.0f, 0.0f, 1.0f};
    }
    back.Normalize();
    Vector3 up = back.Cross(right);
    up.Normalize();
    const Vector3 side = up.Cross(back);
    Matrix4 axes;
    axes.At(0, 0) = side.x;
    axes.At(1, 0) = side.y;
    axes.At(2, 0) = side.z;
    axes.At(0, 1) = up.x;
    axes.At(1, 1) = up.y;
    axes.At(2, 1) = up.z;
    axes.At(0, 2) = back.x;
    axes.At(1, 2) = back.y;
    axes.At(2, 2) = back.z;
    gameCamera->SetManual(Quaternion::FromMatrix(axes), eye);
}

}  // namespace Dewdrop
