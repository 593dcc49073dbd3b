#pragma once

#include <optional>

#include "game/AutoPlayer.h"

namespace VarnelEngine {
class GUIManager;
class Window;
}  // namespace VarnelEngine

namespace Dewdrop {

class GUIGameLogicWindow;

// Runs the bot through the player's own input path: it warps the system mouse onto the
// cell the bot chose and, once the GUI cursor has arrived there, hands the window a button
// press and release as SDL events, so the click travels through the controls, the GUI
// cursor and picking exactly as a player's would.
class AutoPlayDriver {
public:
    // How far (GUI units) the cursor may lie from the cell's point when the click goes off.
    static constexpr float kTolerance = 2.0f;
    // Frames a click waits for the cursor before the bot gives up on that move.
    static constexpr int kMaxWaitFrames = 30;

    AutoPlayDriver(VarnelEngine::Window* window, VarnelEngine::GUIManager* gui);
    virtual ~AutoPlayDriver() = default;

    // Before the frame's engine update. Acts only while the level window is active, the
    // level is being played and its view holds still.
    void BeforeFrame(GUIGameLogicWindow* levelWindow, float dt);

    // Warps the mouse to a GUI point; false when there is no window to warp in.
    bool MoveCursorTo(float guiX, float guiY);
    // A press and a release of the left button, delivered as window events.
    void Click();

    int GetClicks() const { return clicks; }
    const AutoPlayer& GetPlayer() const { return player; }

private:
    VarnelEngine::Window* window;
    VarnelEngine::GUIManager* gui;
    AutoPlayer player{AutoPlayer::Greedy};
    std::optional<PlayerInput> pending;
    int waited = 0;
    int clicks = 0;
};

}  // namespace Dewdrop
