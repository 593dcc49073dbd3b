/*
 * Drives the level camera from a tilt between top view (0) and slanted (1), a yaw, opening and
 * closing sweeps, and the camera file's heights, offsets and distance. Update advances the sweeps,
 * the tilt and the wheel input, turns the yaw from screen edges and right-mouse drags, then calls
 * Place and finally the game camera's own update. Place derives eye and target from these values
 * and from FitOutline, which searches the zoom and target shift that keep the board outline inside
 * the playfield. The fit is cached for the last rest offset and right axis. SetBoardOutline must
 * supply an outline, or no fit is done.
 */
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
#include "engine/math/Matrix4.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "game/Board.h"
#include "game/Cell.h"

namespace Dewdrop {

using VarnelEngine::Matrix4;
using VarnelEngine::Quaternion;
using VarnelEngine::Vector3;

namespace {
constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2.0f;
// Where a butterfly's wings reach above the cell it stands on.
constexpr float kButterflyHeight = 14.0f;

struct Axes {
    Vector3 side, up, back;
};

// The camera's axes looking from eye at target; the right axis comes from the turn alone so
// that the straight-down view keeps a defined roll.
Axes AxesOf(const Vector3& eye, const Vector3& target, const Vector3& right) {
    // Example: right (0,1,0) with the eye straight above gives back (0,0,1), up (-1,0,0) and side
    // (0,1,0), so the roll is still fixed. An eye on the target falls back to looking straight
    // down.
    Vector3 back = eye - target;
    if (back.Length() < 1e-6f) {
        back = {0.0f, 0.0f, 1.0f};
    }
    back.Normalize();
    Vector3 up = back.Cross(right);
    up.Normalize();
    return {up.Cross(back), up, back};
}

// The points' extent on the 800 x 600 GUI screen (y up), as the level camera projects them.
struct ScreenBox {
    // The box starts inverted so the first point in front sets it; if none is in front it stays
    // inverted.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    bool behind = false;
    bool overGuide = false;
};

ScreenBox Project(const std::vector<Vector3>& points, const Vector3& eye, const Axes& axes,
                  float tanHalfFov, const CameraControl::Playfield& field) {
    ScreenBox box;
    for (const Vector3& point : points) {
        const Vector3 v = point - eye;
        // Distance along the view direction, which is minus back.
        const float depth = -v.Dot(axes.back);
        // Points nearer than the near plane are not projected, but they still mark the box as
        // behind.
        if (depth < CameraControl::kNearPlane) {
            box.behind = true;
            continue;
        }
        // 300 pixels per tanHalfFov at each depth on both axes. Example: a point at depth 100, 100
        // x tanHalfFov to the side, lands at x 700.
        const float x = 400.0f + 300.0f * v.Dot(axes.side) / (depth * tanHalfFov);
        const float y = 300.0f + 300.0f * v.Dot(axes.up) / (depth * tanHalfFov);
        box.x0 = std::min(box.x0, x);
        box.x1 = std::max(box.x1, x);
        box.y0 = std::min(box.y0, y);
        box.y1 = std::max(box.y1, y);
        // Set when any point falls in the corner left of guideRight and below guideTop.
        box.overGuide = box.overGuide || (x < field.guideRight && y < field.guideTop);
    }
    return box;
}
}  // namespace

CameraControl::CameraControl(const VarnelEngine::BoundingBox& boardBounds,
                             const CameraFileValues& values, VarnelEngine::Config* config,
                             VarnelEngine::Controls* controls, VarnelEngine::Camera* camera,
                             VarnelEngine::MessageManager* log, VarnelEngine::TimerManager* timers)
    : centre(boardBounds.center),
      values(values),
      config(config),
      controls(controls),
      gameCamera(std::make_unique<GameTools::GameCamera>(camera, log, timers)),
      tanHalfFov(std::tan((camera ? camera->fov : std::numbers::pi_v<float> / 2.0f) * 4.0f / 3.0f *
                          0.25f)) {
    if (camera) {
        camera->nearPlane = kNearPlane;
        camera->farPlane = kFarPlane;
    }
    // Without a config the slanted view is used, so the config is only read for the free value
    // when one exists.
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
    // The opening sweep starts from one of four quarter-turn headings, chosen by RandomBelow(4).
    startYaw = static_cast<float>(VarnelEngine::RandomBelow(4)) * kQuarterTurn;
    // The opening sweep's first pose, so the camera never shows a frame at the origin.
    Place(0.5f, kQuarterTurn, 75.0f, 1.5f * values.d);
    // Applies the pose at once without advancing any time.
    gameCamera->Update(0.0f);
}

CameraControl::~CameraControl() = default;

std::vector<Vector3> CameraControl::BoardOutline(const Board& board) {
    std::vector<Vector3> centres;
    for (const auto& cell : board.GetCells()) {
        centres.push_back(cell->GetCentre());
    }
    return BoardOutline(centres, board.GetCellBox());
}

std::vector<Vector3> CameraControl::BoardOutline(const std::vector<Vector3>& cellCentres,
                                                 const CellBox& box) {
    // Each cell becomes a hexagon of six points on its top face, with a radius of the larger
    // half-size, plus one point higher up at butterfly height. Example: half-size (10, 8, 2) and
    // centre z 3 give radius 10, the hexagon at cell z + 5 and the top point at cell z + 19.
    const float radius = std::max(box.halfSize.x, box.halfSize.y);
    const float top = box.centre.z + box.halfSize.z;
    std::vector<Vector3> points;
    for (const Vector3& centre : cellCentres) {
        const Vector3 c = centre + Vector3{box.centre.x, box.centre.y, 0.0f};
        for (int k = 0; k < 6; ++k) {
            const float a = static_cast<float>(k) * std::numbers::pi_v<float> / 3.0f;
            points.push_back({c.x + radius * std::cos(a), c.y + radius * std::sin(a), c.z + top});
        }
        points.push_back({c.x, c.y, c.z + top + kButterflyHeight});
    }
    return points;
}

void CameraControl::SetBoardOutline(std::vector<Vector3> points) {
    outline = std::move(points);
    // A zero lastRest can never match, because FitOutline returns before the cache check for any
    // rest shorter than 1e-3, so the next fit is recomputed.
    lastRest = {};
    // Before the opening has advanced, the first pose is redone so it already fits the new
    // outline.
    if (opening && progress == 0.0f) {
        Place(0.5f, kQuarterTurn, 75.0f, 1.5f * values.d);
        gameCamera->Update(0.0f);
    }
}

CameraControl::Fit CameraControl::FitOutline(const Vector3& rest, const Vector3& right) const {
    Fit fit;
    // Without an outline, or with the eye on the target, the default Fit is returned and nothing
    // is cached.
    if (outline.empty() || rest.Length() < 1e-3f) {
        return fit;
    }
    if ((rest - lastRest).Length() < 1e-4f && (right - lastRight).Length() < 1e-6f) {
        return lastFit;
    }
    const Playfield& field = playfield;
    const float width = kFitWidth * (field.right - field.left);
    const float height = kFitHeight * (field.top - field.bottom);
    const auto box = [&](float zoom, const Vector3& shift) {
        const Vector3 aim = centre + shift, from = aim + rest * zoom;
        return Project(outline, from, AxesOf(from, aim, right), tanHalfFov, field);
    };
    const auto fits = [&](const ScreenBox& b) {
        return !b.behind && !b.overGuide && b.x1 - b.x0 <= width && b.y1 - b.y0 <= height;
    };
    // The board shrinks towards the screen's centre as the camera backs off: the closest
    // zoom that fits is found by halving the interval.
    const auto closest = [&](const Vector3& shift) {
        // Log-scale search for a zoom from 0.02 to 50; if even 50 does not fit, 50 is used. far
        // always remains a zoom that fits, and 22 halvings narrow the log interval of about 7.8 to
        // about 2e-6.
        float near = std::log(0.02f), far = std::log(50.0f);
        if (!fits(box(std::exp(far), shift))) {
            return std::exp(far);
        }
        for (int i = 0; i < 22; ++i) {
            const float mid = 0.5f * (near + far);
            (fits(box(std::exp(mid), shift)) ? far : near) = mid;
        }
        return std::exp(far);
    };
    // Moves the target so that the board's extent is centred in the playfield.
    const auto centred = [&](float zoom, const Vector3& shift) {
        const ScreenBox b = box(zoom, shift);
        const Vector3 aim = centre + shift, from = aim + rest * zoom;
        const Axes axes = AxesOf(from, aim, right);
        // Approximates the depth of the board with the eye's distance from the aim, where 300
        // pixels span distance x tanHalfFov.
        const float unitsPerPixel = rest.Length() * zoom * tanHalfFov / 300.0f;
        const float dx = 0.5f * (field.left + field.right) - 0.5f * (b.x0 + b.x1);
        const float dy = 0.5f * (field.bottom + field.top) - 0.5f * (b.y0 + b.y1);
        // Moving the target horizontally along the up axis's ground direction shifts the picture
        // vertically. A move of t changes the view by t x along, so the pixel error is divided by
        // that. Example: dy 10, 0.2 units per pixel and along 0.5 give a move of 4 units. When the
        // up axis is almost vertical (along 0.05 or less) no vertical centring is attempted.
        Vector3 ahead{axes.up.x, axes.up.y, 0.0f};
        const float along = ahead.Length();
        // The board moves opposite to the target on screen, hence the minus.
        Vector3 result = shift - axes.side * (dx * unitsPerPixel);
        if (along > 0.05f) {
            ahead = ahead * (1.0f / along);
            result = result - ahead * (dy * unitsPerPixel / ahead.Dot(axes.up));
        }
        return result;
    };
    // Zoom and shift each change the other's best value, so two passes recentre and refit.
    fit.zoom = closest(fit.shift);
    for (int pass = 0; pass < 2; ++pass) {
        fit.shift = centred(fit.zoom, fit.shift);
        fit.zoom = closest(fit.shift);
    }
    lastFit = fit;
    lastRest = rest;
    lastRight = right;
    return fit;
}

CameraFileValues CameraControl::ReadCameraFile(VarnelEngine::FileManager& files,
                                               const std::string& cameraName,
                                               VarnelEngine::MessageManager* log) {
    CameraFileValues result;
    try {
        // The values must appear in the order h0, o0, h1, o1, d.
        auto file = files.OpenTextual("data\\boards\\" + cameraName + ".ini", false);
        CameraFileValues read;
        read.h0 = ReadCameraValue(*file);
        read.o0 = ReadCameraValue(*file);
        read.h1 = ReadCameraValue(*file);
        read.o1 = ReadCameraValue(*file);
        read.d = ReadCameraValue(*file);
        // Copied only after all five values were read, so any failure leaves the default values,
        // never a partial set.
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
    // Rejects infinities, NaN and magnitudes above kMaxCameraValue, naming the value and the file.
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
    // Any value other than 0 selects the slanted view; free tilt is entered only by the wheel or
    // the stored type.
    mode = value == 0 ? TopView : Slanted;
    StoreValue("g_camera_type", mode == TopView ? "0" : "1");
}

void CameraControl::StartClosing() {
    // Only the first call starts the closing sweep; later calls keep its progress.
    if (!closing) {
        closing = true;
        opening = false;
        progress = 0.0f;
    }
}

void CameraControl::Update(float dt, float cursorGuiX) {
    if (opening || closing) {
        // 0.45 per second makes a sweep last about 2.2 seconds. The opening ends and resets
        // progress once past 1, while the closing holds at 1.
        progress += 0.45f * dt;
        if (opening && progress > 1.0f) {
            opening = false;
            progress = 0.0f;
        } else if (closing) {
            progress = std::min(progress, 1.0f);
        }
    }

    if (mode == TopView) {
        // Tilt moves 2 per second toward the mode's end; freeTarget follows it so a later switch
        // to free tilt starts from the current tilt.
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
        // Example: wheel 240 is 2 steps and lowers the target by 0.3; wheel 60 still counts as 1
        // step.
        if (steps == 0) {
            steps = wheel > 0 ? 1 : -1;
        }
        // Forward steps lower the target toward the top view.
        freeTarget = std::clamp(freeTarget - 0.15f * static_cast<float>(steps), 0.0f, 1.0f);
    }

    if (mode == FreeTilt && tilt != freeTarget) {
        // Free tilt approaches its target at 1 per second, and every changed tilt is stored in the
        // config as text.
        const float step = std::clamp(freeTarget - tilt, -dt, dt);
        tilt = std::clamp(tilt + step, 0.0f, 1.0f);
        StoreValue("g_camera_value", std::to_string(tilt));
    }

    float shaped = tilt, extraYaw = 0.0f, extraHeight = 0.0f, extraDistance = 0.0f;
    // At progress 0 these match the constructor's first pose: tilt 0.5, a quarter turn, height 75
    // and distance 1.5 d. Example: opening at progress 0.4 with tilt 1 gives shaped 0.7, 0.6 of a
    // quarter turn, height 45. The closing sweep blends back toward them and turns the other way.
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
    // Within 8 GUI pixels of the 800-wide screen's right edge, edgeSpeed grows 1.8 per second up
    // to 0.7, so the turn rate rises from 1.5 to 2.2. The left edge uses the current edgeSpeed
    // without raising it, and edgeSpeed resets only away from both edges.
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
        // Dragging with the right button adds 0.01 of yaw per unit of horizontal device movement.
        yaw += 0.01f * controls->deviceDelta.x;
    }

    Place(shaped, extraYaw, extraHeight, extraDistance);
    gameCamera->Update(dt);
}

void CameraControl::Place(float shapedTilt, float extraYaw, float extraHeight,
                          float extraDistance) {
    // The sideways offset blends o0 at the top view into o1 at the slanted view.
    const float offset = (1.0f - shapedTilt) * values.o0 + shapedTilt * values.o1;
    const float turn = -(startYaw + yaw + tutorialTurn + extraYaw);

    // The eye's horizontal direction from the centre and the camera's right axis.
    const Vector3 outward{std::cos(turn), std::sin(turn), 0.0f};
    // outward turned a quarter turn; example: turn 0 gives outward (1,0,0) and right (0,1,0).
    const Vector3 right{-outward.y, outward.x, 0.0f};
    // The eye's offset at rest; the sweeps add to it.
    const Vector3 rest =
        outward * (values.d * shapedTilt) +
        Vector3{0.0f, 0.0f, (1.0f - shapedTilt) * values.h0 + shapedTilt * values.h1};
    // The fit uses only the rest offset, so a running sweep's extra distance and height, added
    // afterwards and scaled by the zoom, do not change it and the cache keeps hitting.
    const Fit fit = FitOutline(rest, right);
    target = centre + fit.shift + right * offset;
    eye = target +
          (rest + outward * (extraDistance * shapedTilt) + Vector3{0.0f, 0.0f, extraHeight}) *
              fit.zoom;

    // side, up and back become the rotation's columns; GameCamera gets this orientation and the
    // eye.
    const Axes axes = AxesOf(eye, target, right);
    Matrix4 matrix;
    matrix.At(0, 0) = axes.side.x;
    matrix.At(1, 0) = axes.side.y;
    matrix.At(2, 0) = axes.side.z;
    matrix.At(0, 1) = axes.up.x;
    matrix.At(1, 1) = axes.up.y;
    matrix.At(2, 1) = axes.up.z;
    matrix.At(0, 2) = axes.back.x;
    matrix.At(1, 2) = axes.back.y;
    matrix.At(2, 2) = axes.back.z;
    gameCamera->SetManual(Quaternion::FromMatrix(matrix), eye);
}

}  // namespace Dewdrop
