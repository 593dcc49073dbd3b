#pragma once

#include <vector>

#include "engine/config/Controls.h"

namespace VarnelEngine {
class GUIButton;
class GUIManager;
class GUIWindow;
class Window;
}  // namespace VarnelEngine

namespace Dewdrop {

class CameraControl;
class Cell;
class GameLogic;

// A game controller's hand in a level (the arrow keys and "ENTER" share it): the stick or
// D-pad moves a highlighted cell and the system cursor is warped onto it, and A clicks
// there, so the level sees the same hover and clicks as from the mouse and has no second
// path into its rules. B clicks the selected cell (which deselects it), X asks for the hint
// as the "H" key does, Y and Start press the view and menu buttons, the shoulders turn the
// camera.
class LevelPadInput {
public:
    // Turn speed with a shoulder held, radians per second (as at the screen edges).
    static constexpr float kTurnSpeed = 1.5f;
    // How far (GUI units) the cursor may lie from its cell when the click goes off.
    static constexpr float kTolerance = 2.0f;
    // Frames a click waits for the cursor before it is dropped.
    static constexpr int kMaxWaitFrames = 30;

    struct Point {
        float x = 0.0f, y = 0.0f;
    };

    // What the controls ask for in this frame.
    struct Actions {
        VarnelEngine::NavStep step = VarnelEngine::NavStep::None;
        bool select = false;      // A or "ENTER"
        bool cancel = false;      // B
        bool hint = false;        // X
        bool switchView = false;  // Y
        bool menu = false;        // Start
        float turn = 0.0f;        // -1 left shoulder .. 1 right shoulder (or the right stick)
        Point direction;          // of the step on screen (GUI y up): the stick's own angle
    };
    static Actions Read(const VarnelEngine::Controls& controls);

    // The index of the point nearest to from within 60 degrees of a direction on screen
    // (GUI y grows upwards), -1 when there is none.
    static int NextCell(const std::vector<Point>& points, Point from, Point direction);
    static Point DirectionOf(VarnelEngine::NavStep step);
    // The index of the point nearest to from, -1 for no points.
    static int NearestCell(const std::vector<Point>& points, Point from);

    // The marker's texture, laid over the highlighted cell.
    static constexpr const char* kMarkerTexture = "ui\\cursors\\cell_focus.tga";

    LevelPadInput(VarnelEngine::Controls* controls, VarnelEngine::GUIManager* gui,
                  VarnelEngine::Window* window);
    ~LevelPadInput();
    LevelPadInput(const LevelPadInput&) = delete;
    LevelPadInput& operator=(const LevelPadInput&) = delete;
    // Hides the marker (the level is covered or gone).
    void Hide();

    // Once per frame while the level is active. modeButton and menuButton may be null.
    void Update(GameLogic& logic, CameraControl* camera, VarnelEngine::GUIButton* modeButton,
                VarnelEngine::GUIButton* menuButton, float dt);

    // The highlighted cell, null until a controller or an arrow key moved it.
    const Cell* GetHighlighted() const { return highlighted; }
    int GetClicks() const { return clicks; }

private:
    bool WarpTo(Point gui);
    Point CursorPoint() const;
    void AimAt(const GameLogic& logic, const Cell* cell);
    void PressKey(const char* name);
    void PlaceMarker(const std::vector<Point>& points);

    VarnelEngine::Controls* controls;
    VarnelEngine::GUIManager* gui;
    VarnelEngine::Window* window;
    const Cell* highlighted = nullptr;
    const GameLogic* level = nullptr;
    Point target;
    bool clickPending = false;
    int waited = 0;
    int clicks = 0;
    VarnelEngine::GUIWindow* marker = nullptr;
};

}  // namespace Dewdrop
