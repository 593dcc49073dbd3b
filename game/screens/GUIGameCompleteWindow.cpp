/*
 * Shows the end-of-game text in the big frame, page by page, with one button. Show restarts the
 * pages and asks for the window only on the first completion. On the first update after a later
 * Show, Update reports Done at once. Otherwise it advances the page timer, draws the current lines
 * and reports Done when a click makes pages.Advance() return true.
 */
#include "game/screens/GUIGameCompleteWindow.h"

#include "engine/kernel/TimerManager.h"

namespace Dewdrop {

GUIGameCompleteWindow::GUIGameCompleteWindow(VarnelEngine::GUIWindow* parent,
                                             VarnelEngine::Engine* engine,
                                             GameFramework::SoundBank* soundBank,
                                             const GameData* models, GUIMenuWindowManager* manager)
    : GUIMenuScreen(BigFrame, parent, engine, soundBank, models, manager) {
    SetTitle("GAME_COMPLETE_TITLE");
    button = CreateBigSlotButton(0, "CONTINUE");
    SetFocusButtons(nullptr, button);
}

GUIGameCompleteWindow::~GUIGameCompleteWindow() = default;

void GUIGameCompleteWindow::Show() {
    GUIGameCompleteWindowBase::Show();
    // Paging restarts from the value under GAME_COMPLETE_TEXT_SIZE each time the window is shown.
    pages.Start(Text("GAME_COMPLETE_TEXT_SIZE"));
    firstUpdate = true;
    // Only the first completion tells the story; otherwise the window is done at once.
    if (firstCompletion) {
        RequestShow();
    }
}

void GUIGameCompleteWindow::Update() {
    // The result is cleared every frame, so Done holds for one update only.
    ClearResult();
    UpdateMenu();
    // firstUpdate limits this shortcut to the first update after Show, so a window that tells no
    // story finishes without waiting.
    if (firstUpdate && shown && !firstCompletion) {
        firstUpdate = false;
        SetResult(GameFramework::WindowResult::Done);
        return;
    }
    firstUpdate = false;
    if (!IsFrameVisible()) {
        return;
    }
    // Without a timer manager the pages advance by zero time each frame.
    pages.Update(timerManager ? timerManager->GetFrameTime() : 0.0f);
    pages.QueueLines(GetFrameWindow(), "GAME_COMPLETE_TEXT_", TextColour(), kBodyFont);
    if (!Interactive()) {
        return;
    }
    // Because of the short-circuit, Advance runs only on a click, and Done follows only when it
    // returns true.
    if (Clicked(button) && pages.Advance()) {
        SetResult(GameFramework::WindowResult::Done);
    }
}

}  // namespace Dewdrop
