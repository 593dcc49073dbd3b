/*
 * Turns controller and arrow-key input into the same cursor moves and clicks a mouse would make in
 * a level. Each frame Update takes an Actions snapshot from Read and forwards the menu, view, hint
 * and camera-turn requests. It then gathers the screen points of the board's cells and steers the
 * highlighted cell with NextCell or NearestCell. AimAt stores that cell and its point in target
 * and warps the cursor there. A requested click waits in clickPending until the cursor lies within
 * kTolerance of target, then a button-1 down/up pair is sent; otherwise it is dropped after
 * kMaxWaitFrames.
 */
#include "game/LevelPadInput.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICursor.h"
#include "engine/gui/GUIManager.h"
#include "engine/kernel/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/ShaderDescriptor.h"
#include "game/CameraControl.h"
#include "game/GameLogic.h"

namespace Dewdrop {

using VarnelEngine::Controls;
using VarnelEngine::NavStep;
using VarnelEngine::PadAxis;
using VarnelEngine::PadButton;

LevelPadInput::Actions LevelPadInput::Read(const Controls& c) {
    Actions a;
    a.step = c.GetNavStep();
    a.select = c.WasPadPressed(PadButton::A) || c.WasKeyPressed("ENTER");
    a.cancel = c.WasPadPressed(PadButton::B);
    a.hint = c.WasPadPressed(PadButton::X);
    a.switchView = c.WasPadPressed(PadButton::Y);
    a.menu = c.WasPadPressed(PadButton::Start);
    // Holding both shoulders gives 0, the same as holding neither, so in both cases the right
    // stick decides below.
    a.turn = (c.IsPadDown(PadButton::RightShoulder) ? 1.0f : 0.0f) -
             (c.IsPadDown(PadButton::LeftShoulder) ? 1.0f : 0.0f);
    if (a.turn == 0.0f) {
        const float stick = c.GetPadAxis(PadAxis::RightX);
        // Stick values under the threshold are the dead zone and leave turn at 0.
        if (std::fabs(stick) >= Controls::kStickThreshold) {
            a.turn = stick;
        }
    }
    a.direction = DirectionOf(a.step);
    // LeftY is negated so the stick agrees with DirectionOf, where Up is +y.
    const float sx = c.GetPadAxis(PadAxis::LeftX), sy = -c.GetPadAxis(PadAxis::LeftY);
    // The stick only refines the angle of a step that was already reported, so a tilt with no
    // NavStep moves nothing. Example: stick (0.6, 0.6) has length ≈0.85 and gives direction (0.71,
    // 0.71).
    if (a.step != NavStep::None && std::hypot(sx, sy) >= Controls::kStickThreshold) {
        // On a hex board the stick reaches the neighbours between the four arrows.
        const float length = std::hypot(sx, sy);
        a.direction = {sx / length, sy / length};
    }
    return a;
}

// Gives unit vectors with y up. None gives (0, 0), which NextCell answers with -1.
LevelPadInput::Point LevelPadInput::DirectionOf(NavStep step) {
    switch (step) {
        case NavStep::Up:
            return {0.0f, 1.0f};
        case NavStep::Down:
            return {0.0f, -1.0f};
        case NavStep::Left:
            return {-1.0f, 0.0f};
        case NavStep::Right:
            return {1.0f, 0.0f};
        case NavStep::None:
            break;
    }
    return {};
}

int LevelPadInput::NextCell(const std::vector<Point>& points, Point from, Point direction) {
    const float length = std::hypot(direction.x, direction.y);
    // A zero direction, as from NavStep::None, returns -1 here instead of dividing by zero.
    if (length <= 0.0f) {
        return -1;
    }
    const float dx = direction.x / length, dy = direction.y / length;
    // Cells straight ahead win over nearer ones off to the side: the distance counts double
    // for every unit of sideways drift per unit ahead.
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < points.size(); ++i) {
        const float x = points[i].x - from.x, y = points[i].y - from.y;
        // ahead is the offset projected on the unit direction; side is the perpendicular distance,
        // from the 2D cross product.
        const float ahead = x * dx + y * dy;
        const float side = std::fabs(x * dy - y * dx);
        // Within 60 degrees of the direction, and more than a hair away.
        if (ahead <= 1.0f || side > ahead * 1.7320508f) {
            continue;
        }
        // Example: a point 10 straight ahead scores 10. A point 6 ahead and 3 aside is ≈6.71 away
        // with factor 1 + 2·0.5 = 2, so it scores ≈13.4 and loses although it is nearer.
        const float score = std::hypot(x, y) * (1.0f + 2.0f * side / ahead);
        // Strict < keeps the lower index on ties.
        if (score < bestScore) {
            bestScore = score;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// Unlike NextCell, a point at from itself counts, at distance 0. Ties keep the lower index.
int LevelPadInput::NearestCell(const std::vector<Point>& points, Point from) {
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < points.size(); ++i) {
        const float d = std::hypot(points[i].x - from.x, points[i].y - from.y);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

LevelPadInput::LevelPadInput(Controls* controls, VarnelEngine::GUIManager* gui,
                             VarnelEngine::Window* window)
    : controls(controls), gui(gui), window(window) {
    if (gui) {
        // The marker starts 1×1 at the origin; PlaceMarker gives it its real position and size.
        // Without gui there is no marker, and marker calls are skipped.
        marker = gui->CreateWindow(
            VarnelEngine::WINDOW_LAYER_BACK, {0, 0}, {1, 1},
            VarnelEngine::ShaderDescriptor::MakeTextureDescriptor(kMarkerTexture, "32bit"), {1, 1});
    }
}

LevelPadInput::~LevelPadInput() {
    if (gui && marker) {
        gui->DestroyWindow(marker);
    }
}

void LevelPadInput::Hide() {
    if (marker) {
        marker->SetVisible(false);
    }
}

void LevelPadInput::PlaceMarker(const std::vector<Point>& points) {
    Point at;
    // Hides the marker when there is no marker, nothing highlighted, no level yet, or the cell has
    // no screen point.
    if (!marker || !highlighted || !level || !level->GetCellScreenPoint(*highlighted, at.x, at.y)) {
        Hide();
        return;
    }
    // As wide as the cell looks: a little more than half the way to its nearest neighbour.
    float nearest = 60.0f;
    for (const Point& p : points) {
        const float d = std::hypot(p.x - at.x, p.y - at.y);
        // d > 1 skips the highlighted cell's own point.
        if (d > 1.0f && d < nearest) {
            nearest = d;
        }
    }
    // Example: nearest neighbour 40 away gives a side of 42; the side is never under 16.
    const float side = std::max(nearest * 1.05f, 16.0f);
    // The position is the top-left corner, so the square is centred on the cell's point.
    marker->position = {at.x - side / 2, at.y - side / 2};
    marker->size = {side, side};
    marker->SetVisible(true);
}

LevelPadInput::Point LevelPadInput::CursorPoint() const {
    if (gui && gui->GetDefaultCursor()) {
        return {gui->GetDefaultCursor()->position.x, gui->GetDefaultCursor()->position.y};
    }
    // Without a GUI or cursor this is (0, 0).
    return {};
}

bool LevelPadInput::WarpTo(Point point) {
    auto* cursor = gui ? gui->GetDefaultCursor() : nullptr;
    return cursor && cursor->WarpTo({point.x, point.y});
}

// When the cell is null or has no screen point, highlighted and target keep their old values.
void LevelPadInput::AimAt(const GameLogic& logic, const Cell* cell) {
    Point p;
    if (!cell || !logic.GetCellScreenPoint(*cell, p.x, p.y)) {
        return;
    }
    highlighted = cell;
    target = p;
    WarpTo(p);
}

void LevelPadInput::PressKey(const char* name) {
    // Queued like a key on the keyboard: the level reads it in the next frame.
    const int code = controls->KeyCodeOf(name);
    // 0 stands for a name the controls don't know, and nothing is posted.
    if (code == 0) {
        return;
    }
    std::string error;
    for (auto type : {VarnelEngine::DeviceEvent::KeyDown, VarnelEngine::DeviceEvent::KeyUp}) {
        VarnelEngine::DeviceEvent event;
        event.type = type;
        event.keyCode = code;
        // Down then up make one key press. Any error text is discarded.
        controls->PostInput(event, error);
    }
}

void LevelPadInput::Update(GameLogic& logic, CameraControl* camera,
                           VarnelEngine::GUIButton* modeButton, VarnelEngine::GUIButton* menuButton,
                           float dt) {
    if (!controls) {
        return;
    }
    // A different GameLogic address means a new level, so a pending click for the old one is
    // dropped too.
    if (&logic != level) {
        // A new level: nothing highlighted until the player steers.
        level = &logic;
        highlighted = nullptr;
        clickPending = false;
    }
    const Actions a = Read(*controls);
    // Menu, view, hint and turning are handled before the state check, so they also work when the
    // level is not in play.
    if (a.menu && menuButton) {
        menuButton->Activate();
    }
    if (a.switchView && modeButton) {
        modeButton->Activate();
    }
    if (a.hint) {
        PressKey("H");
    }
    if (a.turn != 0.0f && camera) {
        // Example: a full shoulder at 60 frames per second turns 1.5/60 = 0.025 radians per frame.
        camera->Turn(a.turn * kTurnSpeed * dt);
    }
    // Outside play a pending click is dropped and the marker is hidden.
    if (logic.GetState() != GameLogic::Playing) {
        clickPending = false;
        Hide();
        return;
    }

    const Board& board = logic.GetBoard();
    std::vector<Point> points;
    std::vector<const Cell*> cells;
    // Cells without a screen point are left out. points and cells share indices, so an index from
    // NextCell or NearestCell selects cells[index].
    for (const auto& cell : board.GetCells()) {
        Point p;
        if (logic.GetCellScreenPoint(*cell, p.x, p.y)) {
            points.push_back(p);
            cells.push_back(cell.get());
        }
    }
    if (points.empty()) {
        Hide();
        return;
    }
    const Point cursor = CursorPoint();
    // The mouse took over when the cursor left the highlighted cell's point.
    if (highlighted && !clickPending &&
        (std::fabs(cursor.x - target.x) > kTolerance * 4 ||
         std::fabs(cursor.y - target.y) > kTolerance * 4) &&
        !(a.turn != 0.0f)) {
        // Releases the highlight when the cursor is more than 4·kTolerance = 8 GUI units off
        // target on either axis. This is skipped while a click waits for the warp or while the
        // camera turns.
        highlighted = nullptr;
    }
    // Steering continues from the highlighted cell's point, or starts from the mouse cursor.
    const Point from = highlighted ? target : cursor;
    if (a.step != NavStep::None) {
        // The first step with nothing highlighted snaps to the nearest cell instead of moving away
        // from it.
        int next = highlighted ? NextCell(points, from, a.direction) : NearestCell(points, from);
        if (next >= 0) {
            AimAt(logic, cells[std::size_t(next)]);
        }
    } else if (highlighted && a.turn != 0.0f) {
        AimAt(logic, highlighted);  // the cell moves on screen while the camera turns
    }
    if (a.cancel && board.GetSelectedCell()) {
        // A click on the selected cell deselects it.
        AimAt(logic, board.GetSelectedCell());
        // waited restarts so each click gets its full kMaxWaitFrames.
        clickPending = true;
        waited = 0;
    } else if (a.select) {
        if (!highlighted) {
            // points is not empty here, so nearest is a valid index. This press only highlights; a
            // second press clicks.
            const int nearest = NearestCell(points, cursor);
            AimAt(logic, cells[std::size_t(nearest)]);
        } else {
            // Re-aims so target follows the cell if it moved on screen.
            AimAt(logic, highlighted);
            clickPending = true;
            waited = 0;
        }
    }
    PlaceMarker(points);
    if (!clickPending) {
        return;
    }
    // cursor was read before this frame's warps, so a new click is tested against the old position
    // and may fire on a later frame.
    if (std::fabs(cursor.x - target.x) <= kTolerance &&
        std::fabs(cursor.y - target.y) <= kTolerance) {
        for (auto type :
             {VarnelEngine::DeviceEvent::ButtonDown, VarnelEngine::DeviceEvent::ButtonUp}) {
            VarnelEngine::DeviceEvent event;
            event.type = type;
            // Button 1 is sent as a down/up pair, like a mouse click.
            event.button = 1;
            controls->SendInput(event);
        }
        // clicks counts only the clicks actually sent.
        ++clicks;
        clickPending = false;
    } else if (++waited > kMaxWaitFrames) {
        clickPending = false;
    }
}

}  // namespace Dewdrop
