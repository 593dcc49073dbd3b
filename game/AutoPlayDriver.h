#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/config/DeviceEvent.h"
#include "game/AutoPlayer.h"

namespace VarnelEngine {
class Controls;
class GUIManager;
class Window;
}  // namespace VarnelEngine
namespace GameFramework {
class GUIScreenWindowBase;
}

namespace Dewdrop {

class GUIGameLogicWindow;

// Runs the bot through the player's own input path: it warps the system mouse onto the
// cell the bot chose and, once the GUI cursor has arrived there, hands the controls a button
// press and release, so the click travels through the window, the controls, the GUI cursor
// and picking exactly as a player's would.
class AutoPlayDriver {
public:
    // How far (GUI units) the cursor may lie from the cell's point when the click goes off.
    static constexpr float kTolerance = 2.0f;
    // Frames a click waits for the cursor before the bot gives up on that move.
    static constexpr int kMaxWaitFrames = 30;

    AutoPlayDriver(VarnelEngine::Window* window, VarnelEngine::Controls* controls,
                   VarnelEngine::GUIManager* gui,
                   AutoPlayer::Strategy strategy = AutoPlayer::Greedy);
    virtual ~AutoPlayDriver() = default;

    // Before the frame's engine update. Acts only while the level window is active, the
    // level is being played and its view holds still.
    void BeforeFrame(GUIGameLogicWindow* levelWindow, float dt);

    // The same, and between levels the driver clicks on through the screens shown: the
    // level end screens, the stage reward and the stage map, game over and the high scores,
    // and the menus of a fresh start (typing a name on the welcome screen).
    void BeforeFrame(GUIGameLogicWindow* levelWindow,
                     const std::vector<GameFramework::GUIScreenWindowBase*>& screens, float dt);

    // Plays with a game controller instead of the mouse: the left stick steers the level's
    // highlighted cell onto the bot's cell and A clicks there; menus are pressed with A on
    // the focused button. Everything goes through the platform's virtual controller.
    void SetViaController(bool value) { viaController = value; }
    bool IsViaController() const { return viaController; }

    // Warps the mouse to a GUI point; false when there is no window to warp in.
    bool MoveCursorTo(float guiX, float guiY);
    // A press and a release of the left button, delivered as window events.
    void Click();

    // Characters typed into the window, as the keyboard's text input.
    void Type(const std::string& text);

    int GetClicks() const { return clicks; }
    int GetLevelsWon() const { return levelsWon; }
    int GetLevelsLost() const { return levelsLost; }
    const AutoPlayer& GetPlayer() const { return player; }

    // What the driver does on a screen between levels.
    struct MenuAction {
        const void* screen = nullptr;
        float x = 0.0f;
        float y = 0.0f;
        std::string typed;   // typed first instead of a click
        float dwell = 0.0f;  // how long the screen is looked at before acting
    };
    // The action for the first screen ready for input, if any.
    static std::optional<MenuAction> ChooseMenuAction(
        const std::vector<GameFramework::GUIScreenWindowBase*>& screens);

    // Seconds a screen is looked at before the driver acts, and after a click.
    static constexpr float kMenuDwell = 0.8f;
    static constexpr float kLevelCompleteDwell = 3.0f;
    static constexpr float kMenuPause = 1.0f;
    // The name the driver types on the welcome screen.
    static constexpr const char* kPlayerName = "Player";

private:
    void MenuStep(const std::vector<GameFramework::GUIScreenWindowBase*>& screens, float dt);
    void PadStep(GUIGameLogicWindow& levelWindow);
    void PadEvent(VarnelEngine::DeviceEvent::Type type, int which, int value = 0);
    bool CursorAt(float x, float y) const;
    // Prints a line once a level has been won or lost.
    void ReportLevelEnd(const GameLogic* logic);

    VarnelEngine::Window* window;
    VarnelEngine::Controls* controls;
    VarnelEngine::GUIManager* gui;
    AutoPlayer player;
    std::optional<PlayerInput> pending;
    int waited = 0;
    int clicks = 0;
    const GameLogic* reported = nullptr;
    int levelsWon = 0;
    int levelsLost = 0;

    std::optional<MenuAction> menuPending;
    const void* lookedAt = nullptr;
    float lookedFor = 0.0f;
    float pause = 0.0f;
    const void* typedOn = nullptr;

    bool viaController = false;
    // 0 ready, 1 stick pushed (released next frame), 2 A down (released next frame).
    int padPhase = 0;
    int padSteps = 0;
};

}  // namespace Dewdrop
