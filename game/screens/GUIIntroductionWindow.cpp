/*
 * Runs the introduction screen through a PagedText. Show starts it from the INTRODUCTION_TEXT_SIZE
 * text. Update advances it by the frame time, or by 0 without a timer manager, and queues its
 * current lines. Each click on the button asks it to advance.
 */
#include "game/screens/GUIIntroductionWindow.h"

#include "engine/kernel/TimerManager.h"

namespace Dewdrop {

GUIIntroductionWindow::GUIIntroductionWindow(VarnelEngine::GUIWindow* parent,
                                             VarnelEngine::Engine* engine,
                                             GameFramework::SoundBank* soundBank,
                                             const GameData* models, GUIMenuWindowManager* manager)
    : GUIMenuScreen(BigFrame, parent, engine, soundBank, models, manager) {
    SetTitle("INTRODUCTION_TITLE");
    button = CreateBigSlotButton(0, "CONTINUE");
    SetFocusButtons(nullptr, button);
}

GUIIntroductionWindow::~GUIIntroductionWindow() = default;

void GUIIntroductionWindow::Show() {
    GUIIntroductionWindowBase::Show();
    pages.Start(Text("INTRODUCTION_TEXT_SIZE"));
    RequestShow();
}

void GUIIntroductionWindow::Update() {
    if (!BeginUpdate()) {
        return;
    }
    pages.Update(timerManager ? timerManager->GetFrameTime() : 0.0f);
    pages.QueueLines(GetFrameWindow(), "INTRODUCTION_TEXT_", TextColour(), kBodyFont);
    if (!Interactive()) {
        return;
    }
    // A click ends the screen with StartGame only when Advance returns true; otherwise the screen
    // stays on the pages.
    if (Clicked(button) && pages.Advance()) {
        SetResult(GameFramework::WindowResult::StartGame);
    }
}

}  // namespace Dewdrop
