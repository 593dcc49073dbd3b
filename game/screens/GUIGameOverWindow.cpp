/*
 * Runs the game over screen: while it is on screen each frame queues two body lines and waits for
 * either button. A click hides the menu and brings the menu background back. The chosen result is
 * reported only once the background's fade is done, or at once without a background. leaving and
 * leavingWith carry the choice across the frames in between.
 */
#include "game/screens/GUIGameOverWindow.h"

#include "game/screens/GUIMenuBackground.h"
#include "game/screens/GUIMenuWindowManager.h"

namespace Dewdrop {

using GameFramework::WindowResult;

GUIGameOverWindow::GUIGameOverWindow(VarnelEngine::GUIWindow* parent, VarnelEngine::Engine* engine,
                                     GameFramework::SoundBank* soundBank, const GameData* models,
                                     GUIMenuWindowManager* manager)
    : GUIMenuScreen(SmallFrame, parent, engine, soundBank, models, manager) {
    SetTitle("GAME_OVER_TITLE");
    continueButton = CreateSmallSlotButton(0, "CONTINUE");
    tryAgainButton = CreateSmallSlotButton(1, "GAME_OVER_TRY_AGAIN");
    SetFocusButtons(nullptr, continueButton);
}

void GUIGameOverWindow::Show() {
    GUIGameOverWindowBase::Show();
    RequestShow(true);
    leaving = false;
}

void GUIGameOverWindow::Update() {
    const bool onScreen = BeginUpdate();
    GUIMenuBackground* background = manager ? manager->background : nullptr;
    if (leaving) {
        if (!background || background->IsFadeDone()) {
            leaving = false;
            result = leavingWith;
        }
        return;
    }
    if (!onScreen) {
        return;
    }
    for (int i = 0; i < 2; ++i) {
        QueueBodyLine("GAME_OVER_TEXT_", 134.0f - 23.0f * float(i), i);
    }
    const bool retry = Clicked(tryAgainButton);
    if (Interactive() && (Clicked(continueButton) || retry)) {
        leavingWith = retry ? WindowResult::TryAgain : WindowResult::Done;
        HideMenu();
        leaving = true;
        if (background) {
            background->ShowBackground();
        }
    }
}

}  // namespace Dewdrop
