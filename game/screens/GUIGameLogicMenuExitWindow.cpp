/*
 * Asks from the in-level menu whether to leave the level for the main menu. NO reports ToGameMenu
 * at once. OK hides the menu, sets leaving and tells the manager's background to show, and later
 * updates wait for the background's fade before reporting ToMainMenu. Show clears leaving so that
 * each opening starts with the question.
 */
#include "game/screens/GUIGameLogicMenuExitWindow.h"

#include "game/screens/GUIMenuBackground.h"
#include "game/screens/GUIMenuWindowManager.h"

namespace Dewdrop {

using GameFramework::WindowResult;

GUIGameLogicMenuExitWindow::GUIGameLogicMenuExitWindow(VarnelEngine::GUIWindow* parent,
                                                       VarnelEngine::Engine* engine,
                                                       GameFramework::SoundBank* soundBank,
                                                       const GameData* models,
                                                       GUIMenuWindowManager* manager)
    : GUIMenuScreen(SmallFrame, parent, engine, soundBank, models, manager) {
    SetTitle("GAME_LOGIC_EXIT_TITLE");
    noButton = CreateSmallSlotButton(0, "NO");
    okButton = CreateSmallSlotButton(1, "GAME_LOGIC_EXIT_OK");
    SetFocusButtons(noButton, noButton);
}

void GUIGameLogicMenuExitWindow::Show() {
    GUIGameLogicMenuExitWindowBase::Show();
    RequestShow();
    leaving = false;
}

void GUIGameLogicMenuExitWindow::Update() {
    const bool onScreen = BeginUpdate();
    // The background comes from the manager and is null without one.
    GUIMenuBackground* background = manager ? manager->background : nullptr;
    if (leaving) {
        // Without a background there is nothing to wait for, so ToMainMenu follows in the next
        // update.
        if (!background || background->IsFadeDone()) {
            // Cleared so that ToMainMenu is set only once.
            leaving = false;
            result = WindowResult::ToMainMenu;
        }
        return;
    }
    if (!onScreen) {
        return;
    }
    for (int i = 0; i < 3; ++i) {
        // Three lines, at y = 148, 125 and 102.
        QueueBodyLine("GAME_LOGIC_EXIT_TEXT_", 148.0f - 23.0f * float(i), i);
    }
    if (!Interactive()) {
        return;
    }
    if (Clicked(noButton)) {
        result = WindowResult::ToGameMenu;
    } else if (Clicked(okButton)) {
        // The menu is hidden before the background is asked to show; Update then waits on that
        // background's fade.
        HideMenu();
        leaving = true;
        if (background) {
            background->ShowBackground();
        }
    }
}

}  // namespace Dewdrop
