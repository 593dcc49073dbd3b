/*
 * Plays levels and clicks through menu screens without a person by feeding input through the
 * game's own controls. Each frame the game calls the three-argument BeforeFrame. While a level
 * window is in front, it asks the AutoPlayer for a move and carries it out; otherwise MenuStep
 * picks an action from the first ready screen. Actions are made either by warping the GUI cursor
 * and clicking once it arrives, or, when viaController is set, by controller events spread over
 * frames through padPhase. Each level's end is printed once, with running counts.
 */
#include "game/AutoPlayDriver.h"

#include <cmath>
#include <cstdio>

#include "engine/config/Controls.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICursor.h"
#include "engine/gui/GUIEditBox.h"
#include "engine/gui/GUIManager.h"
#include "engine/kernel/Window.h"
#include "engine/render/Camera.h"
#include "framework/ProfileBase.h"
#include "game/GUIControl.h"
#include "game/LevelPadInput.h"
#include "game/screens/GUIContinueGameLogicWindow.h"
#include "game/screens/GUIGameCompleteWindow.h"
#include "game/screens/GUIGameLogicWindow.h"
#include "game/screens/GUIGameOverWindow.h"
#include "game/screens/GUIHighScoresWindow.h"
#include "game/screens/GUIIntroductionWindow.h"
#include "game/screens/GUILevelCompleteWindow.h"
#include "game/screens/GUIMainMenuWindow.h"
#include "game/screens/GUIRelaxWindow.h"
#include "game/screens/GUIStartGameLogicWindow.h"
#include "game/screens/GUIUpgradeWindow.h"
#include "game/screens/GUIWelcomeWindow.h"

namespace Dewdrop {

using GameFramework::GUIScreenWindowBase;

namespace {

// A menu screen takes input once it is shown, fully faded in and no control still appears.
bool Ready(const GUIMenuWindow& w) {
    return w.IsMenuShown() && w.IsFrameVisible() && !w.IsAppearing() && w.GetAlpha() >= 1.0f;
}

// The middle of a control's click area, when the control is on screen.
std::optional<AutoPlayDriver::MenuAction> ClickOn(const void* screen, const GUIControl* control,
                                                  float dwell = AutoPlayDriver::kMenuDwell) {
    // A missing control, a control without a main window, a hidden control or one not effectively
    // visible all give no action.
    const VarnelEngine::GUIWindow* w = control ? control->GetMainWindow() : nullptr;
    if (!w || control->IsHidden() || !w->IsEffectivelyVisible()) {
        return std::nullopt;
    }
    const VarnelEngine::GUIRect r = w->GetClickArea();
    AutoPlayDriver::MenuAction action;
    action.screen = screen;
    // Integer halves of the click area: an area at x 100 with width 40 is clicked at x 120.
    action.x = r.x + r.width / 2;
    action.y = r.y + r.height / 2;
    action.dwell = dwell;
    return action;
}

// On the stage map: once the game has been completed, the profile stays on its last level;
// the bot then picks the first level on the map (as a player replaying would) before
// starting. Otherwise it starts the level the map shows.
std::optional<AutoPlayDriver::MenuAction> StartGameAction(const GUIStartGameLogicWindow& s) {
    const GameFramework::ProfileBase* profile = s.GetProfile();
    const StageMap& map = s.GetMap();
    // True once the game has been completed and the profile's current level equals its best one.
    const bool onLastLevel = profile && profile->bestCompleted &&
                             profile->currentStage == profile->bestStage &&
                             profile->currentLevel == profile->bestLevel;
    const int first = map.IndexOf(0, 0);
    // The first mark is clicked only while it is not yet chosen; once it is, the start button is
    // clicked next. The bounds test keeps the indexing below within the marks.
    if (onLastLevel && map.AreMarksClickable() && map.GetChosen() != first &&
        first < int(s.GetMarks().size())) {
        if (map.IsRevealing()) {
            return std::nullopt;  // the marks take clicks once the path is lit
        }
        const GUIMapElement& mark = *s.GetMarks()[first];
        const VarnelEngine::GUIButton* button = mark.GetButton();
        if (!mark.IsEnabled() || !button || !button->IsEffectivelyVisible()) {
            return std::nullopt;
        }
        const VarnelEngine::GUIRect r = button->GetClickArea();
        // Built here rather than through ClickOn because the click area belongs to the mark's
        // button, not to a GUIControl.
        return AutoPlayDriver::MenuAction{
            &s, r.x + r.width / 2, r.y + r.height / 2, {}, AutoPlayDriver::kMenuDwell};
    }
    return ClickOn(&s, s.GetStartButton());
}

template <typename Screen>
const Screen* ReadyScreen(GUIScreenWindowBase* base) {
    // A screen of another kind, a hidden screen or one not Ready gives null, so the caller tries
    // the next kind.
    const auto* screen = dynamic_cast<const Screen*>(base);
    return screen && screen->IsShown() && Ready(*screen) ? screen : nullptr;
}

}  // namespace

AutoPlayDriver::AutoPlayDriver(VarnelEngine::Window* window, VarnelEngine::Controls* controls,
                               VarnelEngine::GUIManager* gui, AutoPlayer::Strategy strategy)
    : window(window), controls(controls), gui(gui), player(strategy) {}

bool AutoPlayDriver::MoveCursorTo(float guiX, float guiY) {
    auto* cursor = gui ? gui->GetDefaultCursor() : nullptr;
    // False when there is no GUI or cursor; otherwise the result of WarpTo.
    return cursor && cursor->WarpTo({guiX, guiY});
}

void AutoPlayDriver::Click() {
    if (!controls) {
        return;
    }
    // A press and a release of button 1 go out back to back, so one call makes one whole click.
    for (auto type : {VarnelEngine::DeviceEvent::ButtonDown, VarnelEngine::DeviceEvent::ButtonUp}) {
        VarnelEngine::DeviceEvent event;
        event.type = type;
        event.button = 1;
        controls->SendInput(event);
    }
    ++clicks;
}

void AutoPlayDriver::BeforeFrame(GUIGameLogicWindow* levelWindow, float dt) {
    GameLogic* logic = levelWindow ? levelWindow->GetLevel() : nullptr;
    // Reported before the checks below, so a level that has just ended is counted even though the
    // bot then stops acting.
    ReportLevelEnd(logic);
    if (!logic || !levelWindow->IsShown() || !levelWindow->IsActive() ||
        logic->GetState() != GameLogic::Playing || !levelWindow->IsViewSettled() || !gui ||
        !gui->GetDefaultCursor()) {
        // Any pending move is dropped whenever the level is not in play, so a stale target is
        // never clicked later.
        pending.reset();
        return;
    }
    // Step one: choose a move. Later frames steer toward it and click once the cursor is within
    // kTolerance on both axes.
    if (!pending) {
        PlayerInput next = player.NextInput(*logic, dt);
        // A move without a press is discarded; only clicks are carried out.
        if (!next.mousePressed) {
            return;
        }
        pending = next;
        waited = 0;
        padSteps = 0;
        // With the controller the cursor is steered by stick events in PadStep and never warped.
        if (!viaController) {
            MoveCursorTo(next.cursorX, next.cursorY);
        }
        return;
    }
    if (viaController) {
        PadStep(*levelWindow);
        return;
    }
    const VarnelEngine::GUIPoint at = gui->GetDefaultCursor()->position;
    if (std::abs(at.x - pending->cursorX) <= kTolerance &&
        std::abs(at.y - pending->cursorY) <= kTolerance) {
        Click();
        pending.reset();
        return;
    }
    // After kMaxWaitFrames frames without arriving, the move is dropped and a new one is chosen on
    // the next frame.
    if (++waited > kMaxWaitFrames) {
        pending.reset();
        return;
    }
    MoveCursorTo(pending->cursorX, pending->cursorY);
}

}  // namespace Dewdrop

namespace Dewdrop {

void AutoPlayDriver::PadEvent(VarnelEngine::DeviceEvent::Type type, int which, int value) {
    if (!controls) {
        return;
    }
    VarnelEngine::DeviceEvent event;
    event.type = type;
    event.pad = which;
    event.axisValue = value;
    std::string error;
    // A lost event is reported on standard error and not retried.
    if (!controls->PostInput(event, error)) {
        std::fprintf(stderr, "autoplay: controller event lost (%s)\n", error.c_str());
    }
}

void AutoPlayDriver::PadStep(GUIGameLogicWindow& levelWindow) {
    using VarnelEngine::DeviceEvent;
    using VarnelEngine::PadAxis;
    using VarnelEngine::PadButton;
    const LevelPadInput* pad = levelWindow.GetPadInput();
    GameLogic* logic = levelWindow.GetLevel();
    if (!pad || !logic) {
        return;
    }
    // Phase 1 follows a stick push: the stick is centred on the next frame, so each push lasts one
    // frame.
    if (padPhase == 1) {
        PadEvent(DeviceEvent::PadAxisMotion, int(PadAxis::LeftX), 0);
        PadEvent(DeviceEvent::PadAxisMotion, int(PadAxis::LeftY), 0);
        padPhase = 0;
        return;
    }
    // Phase 2 follows a press of A: the release a frame later completes the click and ends the
    // pending move.
    if (padPhase == 2) {
        PadEvent(DeviceEvent::PadButtonUp, int(PadButton::A));
        padPhase = 0;
        ++clicks;
        pending.reset();
        return;
    }
    // x and y start at the cursor and become the highlighted cell's screen point when there is
    // one.
    float x = gui->GetDefaultCursor()->position.x, y = gui->GetDefaultCursor()->position.y;
    const Cell* at = pad->GetHighlighted();
    if (at && !logic->GetCellScreenPoint(*at, x, y)) {
        at = nullptr;
    }
    const float dx = pending->cursorX - x, dy = pending->cursorY - y;
    const float distance = std::hypot(dx, dy);
    // A is pressed only when the highlighted cell lies on the target and the cursor has also
    // caught up.
    if (at && distance <= kTolerance && CursorAt(x, y)) {
        PadEvent(DeviceEvent::PadButtonDown, int(PadButton::A));
        padPhase = 2;
        return;
    }
    if (++padSteps > kMaxWaitFrames) {
        pending.reset();  // no way there: the bot chooses again
        return;
    }
    // The highlight is on target but the cursor lags behind: wait without pushing.
    if (at && distance <= kTolerance) {
        return;  // arrived; the cursor is on its way
    }
    // The stick pushed straight at the cell (the device's y axis points down).
    const float scale = 32767.0f / std::max(distance, 0.001f);
    PadEvent(DeviceEvent::PadAxisMotion, int(PadAxis::LeftX), int(std::lround(dx * scale)));
    PadEvent(DeviceEvent::PadAxisMotion, int(PadAxis::LeftY), int(std::lround(-dy * scale)));
    padPhase = 1;
}

void AutoPlayDriver::Type(const std::string& text) {
    if (!controls) {
        return;
    }
    VarnelEngine::DeviceEvent event;
    event.type = VarnelEngine::DeviceEvent::Text;
    event.text = text;
    // The whole string goes out as one text event.
    controls->SendInput(event);
}

void AutoPlayDriver::ReportLevelEnd(const GameLogic* logic) {
    if (!logic) {
        return;
    }
    // Only Complete and Failed count as an ended level.
    const bool won = logic->GetState() == GameLogic::Complete;
    if (!won && logic->GetState() != GameLogic::Failed) {
        reported = nullptr;  // a level in play; the next one may reuse the address
        return;
    }
    // A level stays in its end state over many frames; remembering its address prints it once.
    if (logic == reported) {
        return;
    }
    reported = logic;
    if (won) {
        ++levelsWon;
    } else {
        ++levelsLost;
    }
    // One line per level on the standard output, for scripts that run the bot for long.
    std::printf("autoplay: level %u-%u %s (%d won, %d lost, %d clicks)\n",
                logic->GetLevel().stage + 1, logic->GetLevel().level + 1, won ? "won" : "lost",
                levelsWon, levelsLost, clicks);
    std::fflush(stdout);
}

bool AutoPlayDriver::CursorAt(float x, float y) const {
    // Callers reach this only after checking that the GUI and its default cursor exist.
    const VarnelEngine::GUIPoint at = gui->GetDefaultCursor()->position;
    return std::abs(at.x - x) <= kTolerance && std::abs(at.y - y) <= kTolerance;
}

std::optional<AutoPlayDriver::MenuAction> AutoPlayDriver::ChooseMenuAction(
    const std::vector<GUIScreenWindowBase*>& screens) {
    // Screens are tried in the order given, and the first that yields an action wins.
    for (GUIScreenWindowBase* base : screens) {
        if (!base) {
            continue;
        }
        std::optional<MenuAction> action;
        if (const auto* s = ReadyScreen<GUIWelcomeWindow>(base)) {
            const VarnelEngine::GUIEditBox* edit =
                s->GetEditBox() ? s->GetEditBox()->GetEditBox() : nullptr;
            // An empty name box gets the player name typed, and the coordinates are unused. Once
            // it holds text, OK is clicked.
            if (edit && edit->GetText().empty()) {
                action = MenuAction{s, 0.0f, 0.0f, kPlayerName, kMenuDwell};
            } else {
                action = ClickOn(s, s->GetOkButton());
            }
        } else if (const auto* s = ReadyScreen<GUIMainMenuWindow>(base)) {
            action = ClickOn(s, s->GetButton(0));  // start
        } else if (const auto* s = ReadyScreen<GUIIntroductionWindow>(base)) {
            action = ClickOn(s, s->GetButton());
        } else if (const auto* s = ReadyScreen<GUIContinueGameLogicWindow>(base)) {
            action = ClickOn(s, s->GetContinueButton());
        } else if (const auto* s = ReadyScreen<GUIStartGameLogicWindow>(base)) {
            action = StartGameAction(*s);
        } else if (const auto* s = ReadyScreen<GUILevelCompleteWindow>(base)) {
            // Left to count the bar and the bonus before moving on.
            action = ClickOn(s, s->GetButton(), kLevelCompleteDwell);
        } else if (const auto* s = ReadyScreen<GUIGameOverWindow>(base)) {
            action = ClickOn(s, s->GetContinueButton());
        } else if (const auto* s = ReadyScreen<GUIHighScoresWindow>(base)) {
            action = ClickOn(s, s->GetButton());
        } else if (const auto* s = ReadyScreen<GUIGameCompleteWindow>(base)) {
            action = ClickOn(s, s->GetButton());
        } else if (const auto* s = ReadyScreen<GUIRelaxWindow>(base)) {
            // Declined: the bot keeps playing with the energy limit.
            action = ClickOn(s, s->GetNoButton());
        } else if (const auto* s = dynamic_cast<const GUIUpgradeWindow*>(base)) {
            // A click anywhere closes the stage reward once it is up.
            if (s->IsShown() && s->IsUp() && !s->IsClosing() &&
                s->GetTime() > GUIUpgradeWindow::kClickDelay) {
                action = MenuAction{s, 400.0f, 300.0f, {}, kMenuDwell};
            }
        }
        if (action) {
            return action;
        }
    }
    return std::nullopt;
}

void AutoPlayDriver::BeforeFrame(GUIGameLogicWindow* levelWindow,
                                 const std::vector<GUIScreenWindowBase*>& screens, float dt) {
    // Reported before the branch so an ending is counted on either path. The level path reports
    // again, but that call does nothing, because the address is already recorded or the level is
    // still in play.
    ReportLevelEnd(levelWindow ? levelWindow->GetLevel() : nullptr);
    const bool levelInFront = levelWindow && levelWindow->IsShown() && levelWindow->IsActive();
    // With the level in front, menu state is dropped, so a half-done menu click never resumes
    // later on another screen.
    if (levelInFront || !gui || !gui->GetDefaultCursor()) {
        menuPending.reset();
        lookedAt = nullptr;
        BeforeFrame(levelWindow, dt);
        return;
    }
    // Leaving the level drops any unfinished level move.
    pending.reset();
    MenuStep(screens, dt);
}

void AutoPlayDriver::MenuStep(const std::vector<GUIScreenWindowBase*>& screens, float dt) {
    // After each menu press the bot waits kMenuPause seconds before choosing again.
    if (pause > 0.0f) {
        pause -= dt;
        return;
    }
    if (viaController) {
        // The release of A comes one frame after the press.
        if (padPhase == 2) {
            PadEvent(VarnelEngine::DeviceEvent::PadButtonUp, int(VarnelEngine::PadButton::A));
            padPhase = 0;
            return;
        }
        const std::optional<MenuAction> action = ChooseMenuAction(screens);
        if (!action) {
            lookedAt = nullptr;
            return;
        }
        // The dwell timer restarts whenever the chosen screen changes, so each screen is watched
        // for its dwell before any press.
        if (action->screen != lookedAt) {
            lookedAt = action->screen;
            lookedFor = 0.0f;
        }
        lookedFor += dt;
        if (lookedFor >= action->dwell) {
            // The focus rests on each screen's main button; the first press shows it.
            PadEvent(VarnelEngine::DeviceEvent::PadButtonDown, int(VarnelEngine::PadButton::A));
            padPhase = 2;
            ++clicks;
            lookedAt = nullptr;
            // Clearing lookedAt makes the next screen start a fresh dwell.
            pause = kMenuPause;
        }
        return;
    }
    if (menuPending) {
        // The click is sent only once the cursor has reached the target within kTolerance.
        if (CursorAt(menuPending->x, menuPending->y)) {
            Click();
            menuPending.reset();
            lookedAt = nullptr;
            pause = kMenuPause;
        } else if (++waited > kMaxWaitFrames) {
            menuPending.reset();
        } else {
            MoveCursorTo(menuPending->x, menuPending->y);
        }
        return;
    }
    const std::optional<MenuAction> action = ChooseMenuAction(screens);
    if (!action) {
        lookedAt = nullptr;
        return;
    }
    if (action->screen != lookedAt) {
        lookedAt = action->screen;
        lookedFor = 0.0f;
        // A newly chosen screen may get the name typed again.
        typedOn = nullptr;
    }
    lookedFor += dt;
    if (lookedFor < action->dwell) {
        return;
    }
    if (!action->typed.empty()) {
        // Typed once per showing of the screen; a refused name is not retyped forever.
        if (typedOn != action->screen) {
            Type(action->typed);
            typedOn = action->screen;
        }
        return;
    }
    // The click follows on a later frame, once the cursor arrives, within kMaxWaitFrames.
    menuPending = action;
    waited = 0;
    MoveCursorTo(action->x, action->y);
}

}  // namespace Dewdrop
