/*
 * Asks over a running level whether to quit the program. The constructor sets the title and the NO
 * and OK buttons, and Show asks for the window. Update draws three lines and maps NO to Resume and
 * OK to Quit. Hide releases the title panel after the base hide.
 */
#include "game/screens/GUIGameLogicGameExitWindow.h"

namespace Dewdrop {

using GameFramework::WindowResult;

GUIGameLogicGameExitWindow::GUIGameLogicGameExitWindow(VarnelEngine::GUIWindow* parent,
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

void GUIGameLogicGameExitWindow::Show() {
    GUIGameLogicGameExitWindowBase::Show();
    RequestShow(true);
}

void GUIGameLogicGameExitWindow::Hide() {
    GUIMenuScreen::Hide();
    ReleasePanel();
}

void GUIGameLogicGameExitWindow::Update() {
    if (!BeginUpdate()) {
        return;
    }
    for (int i = 0; i < 3; ++i) {
        // Three lines, at y = 148, 125 and 102.
        QueueBodyLine("GAME_LOGIC_EXIT_TEXT_", 148.0f - 23.0f * float(i), i);
    }
    if (!Interactive()) {
        return;
    }
    // OK reports Quit in the same frame as the click, without waiting for any fade.
    if (Clicked(noButton)) {
        result = WindowResult::Resume;
    } else if (Clicked(okButton)) {
        result = WindowResult::Quit;
    }
}

}  // namespace Dewdrop
