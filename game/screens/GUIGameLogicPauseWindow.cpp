/*
 * Shows the pause notice over the level with one resume button. Update queues the body text each
 * frame and sets Resume once that button is clicked while the window is interactive. Hide also
 * lowers the title panel.
 */
#include "game/screens/GUIGameLogicPauseWindow.h"

namespace Dewdrop {

using GameFramework::WindowResult;

GUIGameLogicPauseWindow::GUIGameLogicPauseWindow(VarnelEngine::GUIWindow* parent,
                                                 VarnelEngine::Engine* engine,
                                                 GameFramework::SoundBank* soundBank,
                                                 const GameData* models,
                                                 GUIMenuWindowManager* manager)
    : GUIMenuScreen(SmallFrame, parent, engine, soundBank, models, manager) {
    SetTitle("GAME_LOGIC_PAUSED_TITLE");
    // The only button stands in the middle.
    resumeButton = CreateButton("small_window\\button_centre.mlf", "GAME_LOGIC_PAUSED_RESUME");
    SetFocusButtons(resumeButton, resumeButton);
}

void GUIGameLogicPauseWindow::Show() {
    GUIGameLogicPauseWindowBase::Show();
    RequestShow(true);
}

void GUIGameLogicPauseWindow::Hide() {
    GUIMenuScreen::Hide();
    ReleasePanel();
}

void GUIGameLogicPauseWindow::Update() {
    if (!BeginUpdate()) {
        return;
    }
    QueueBodyLine("GAME_LOGIC_PAUSED_TEXT", 110);
    // Only the button resumes; this Update reads no keys.
    if (Interactive() && Clicked(resumeButton)) {
        result = WindowResult::Resume;
    }
}

}  // namespace Dewdrop
