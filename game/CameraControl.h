#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/BoundingBox.h"
#include "engine/math/Vector3.h"
#include "framework/GameCamera.h"

namespace VarnelEngine {
class Camera;
class Config;
class Controls;
class FileManager;
class FileTextual;
class MessageManager;
class TimerManager;
}  // namespace VarnelEngine

namespace Dewdrop {

class Board;
struct CellBox;

// The five values of a level's camera file.
struct CameraFileValues {
    float h0 = 0.0f;  // height at tilt 0
    float o0 = 0.0f;  // sideways offset at tilt 0
    float h1 = 0.0f;  // height at tilt 1
    float o1 = 0.0f;  // sideways offset at tilt 1
    float d = 0.0f;   // distance factor
};

// Orbits the level camera around the board's centre: tilt between the top and the slanted
// view, turning at the screen edges or with the right button, and the sweeps in and out.
class CameraControl {
public:
    enum Mode : int { TopView = 0, Slanted = 1, FreeTilt = 2 };
    static constexpr float kNearPlane = 50.0f;
    static constexpr float kFarPlane = 2000.0f;

    // The screen area the board is fitted into, in GUI units (800 x 600, y up): below the
    // level frame's top panels, above its bars and the guide's largest bubble, and clear
    // of the guide's figure in the lower left corner.
    struct Playfield {
        float left = 16.0f, bottom = 120.0f, right = 784.0f, top = 542.0f;
        float guideRight = 140.0f, guideTop = 178.0f;
    };
    // Part of the playfield the fitted board may span: a margin below the panels and above
    // the bubble, less at the sides where the frame's border is the margin.
    static constexpr float kFitHeight = 0.95f;
    static constexpr float kFitWidth = 0.97f;

    // config and controls may be null (tools, tests): mode 1, no input.
    CameraControl(const VarnelEngine::BoundingBox& boardBounds, const CameraFileValues& values,
                  VarnelEngine::Config* config, VarnelEngine::Controls* controls,
                  VarnelEngine::Camera* camera, VarnelEngine::MessageManager* log,
                  VarnelEngine::TimerManager* timers);
    virtual ~CameraControl();

    CameraControl(const CameraControl&) = delete;
    CameraControl& operator=(const CameraControl&) = delete;

    // "data\boards\" + cameraName + ".ini"; a file error or a value that is no sensible
    // distance is logged and gives zeros.
    static CameraFileValues ReadCameraFile(VarnelEngine::FileManager& files,
                                           const std::string& cameraName,
                                           VarnelEngine::MessageManager* log);
    // The next value of a camera file; FileError for one that is not finite or absurdly far.
    static float ReadCameraValue(VarnelEngine::FileTextual& file);
    static constexpr float kMaxCameraValue = 1.0e4f;

    // Each cell's hexagon corners at the cells' top and the point above its centre where
    // a butterfly stands.
    static std::vector<VarnelEngine::Vector3> BoardOutline(const Board& board);
    static std::vector<VarnelEngine::Vector3> BoardOutline(
        const std::vector<VarnelEngine::Vector3>& cellCentres, const CellBox& cellBox);
    // With an outline, the camera's distance is fitted to it at every turn and tilt and
    // the board is centred in the playfield; the file's values keep the viewing angles.
    void SetBoardOutline(std::vector<VarnelEngine::Vector3> points);

    // cursorGuiX: the GUI cursor's x in the 800-wide GUI space.
    void Update(float dt, float cursorGuiX);
    // 0 or 1; stores "g_camera_type".
    void SetMode(int value);
    void StartClosing();

    int GetMode() const { return mode; }
    float GetTilt() const { return tilt; }
    float GetFreeTarget() const { return freeTarget; }
    float GetStartYaw() const { return startYaw; }
    float GetYaw() const { return yaw; }
    float GetTutorialTurn() const { return tutorialTurn; }
    void SetTutorialTurn(float value) { tutorialTurn = value; }
    // The player's own turn (a controller's shoulders), as the screen edges turn it.
    void Turn(float radians) { yaw += radians; }
    bool IsOpening() const { return opening; }
    bool IsClosing() const { return closing; }
    float GetSweepProgress() const { return progress; }
    const VarnelEngine::Vector3& GetEye() const { return eye; }
    const VarnelEngine::Vector3& GetTarget() const { return target; }
    GameTools::GameCamera& GetGameCamera() { return *gameCamera; }

private:
    void StoreValue(const char* name, const std::string& text);
    void Place(float shapedTilt, float extraYaw, float extraHeight, float extraDistance);
    struct Fit {
        float zoom = 1.0f;
        VarnelEngine::Vector3 shift;
    };
    // The zoom of the rest offset and the shift of the target that frame the outline.
    Fit FitOutline(const VarnelEngine::Vector3& rest, const VarnelEngine::Vector3& right) const;

    VarnelEngine::Vector3 centre;
    CameraFileValues values;
    VarnelEngine::Config* config;
    VarnelEngine::Controls* controls;
    std::unique_ptr<GameTools::GameCamera> gameCamera;
    int mode = Slanted;
    float tilt = 1.0f;
    float freeTarget = 1.0f;
    float startYaw = 0.0f;
    float yaw = 0.0f;
    float edgeSpeed = 0.0f;
    float tutorialTurn = 0.0f;
    bool opening = true;
    bool closing = false;
    float progress = 0.0f;
    VarnelEngine::Vector3 eye;
    VarnelEngine::Vector3 target;
    std::vector<VarnelEngine::Vector3> outline;
    // The last fit and the pose it was made for: a still camera does not fit again.
    mutable Fit lastFit;
    mutable VarnelEngine::Vector3 lastRest, lastRight;
    Playfield playfield;
    float tanHalfFov;
};

}  // namespace Dewdrop
