/*
 * Asks whether to leave the program and either returns to the screen it was opened from or quits.
 * Show records the origin and resets the quitting state, and Update draws two lines. On "NO" it
 * maps the origin to the matching screen's result. On "YES" it hides the menu and keeps updating
 * until the frame is gone, the menu is no longer shown and the manager's slot is free, then
 * reports Quit.
 */
#include "game/screens/GUIExitWindow.h"

#include "game/screens/GUIMenuWindowManager.h"

namespace Dewdrop {

using GameFramework::WindowResult;

GUIExitWindow::GUIExitWindow(VarnelEngine::GUIWindow* parent, VarnelEngine::Engine* engine,
                             GameFramework::SoundBank* soundBank, const GameData* models,
                             GUIMenuWindowManager* manager)
    : GUIMenuScreen(SmallFrame, parent, engine, soundBank, models, manager) {
    SetTitle("EXIT_TITLE");
    noButton = CreateSmallSlotButton(0, "NO");
    yesButton = CreateSmallSlotButton(1, "YES");
    SetFocusButtons(noButton, noButton);
}

void GUIExitWindow::Show(GameFramework::ExitOrigin origin) {
    GUIExitWindowBase::Show(origin);
    RequestShow();
    // Reset so that a window opened again after an earlier "YES" starts by asking.
    quitting = false;
}

void GUIExitWindow::Update() {
    // BeginUpdate runs on every frame, also while quitting, and its result is only used once the
    // quitting branch is passed.
    const bool onScreen = BeginUpdate();
    if (quitting) {
        // Quit only once the window has faded away and given the slot back.
        if (!IsFrameVisible() && !IsMenuShown() && manager && manager->slotFree) {
            result = WindowResult::Quit;
        }
        return;
    }
    if (!onScreen) {
        return;
    }
    for (int i = 0; i < 2; ++i) {
        // Two lines, at y = 147 and 124.
        QueueBodyLine("EXIT_TEXT_", 147.0f - 23.0f * float(i), i);
    }
    if (!Interactive()) {
        return;
    }
    if (Clicked(noButton)) {
        // Each origin leads back to the screen that opened the exit window.
        switch (origin) {
            case GameFramework::ExitOrigin::Welcome:
                result = WindowResult::ToWelcome;
                break;
            case GameFramework::ExitOrigin::NewProfile:
                result = WindowResult::ToNewProfile;
                break;
            case GameFramework::ExitOrigin::MainMenu:
                result = WindowResult::ToMainMenu;
                break;
        }
    } else if (Clicked(yesButton)) {
        quitting = true;
        HideMenu();
    }
}

}  // namespace Dewdrop
