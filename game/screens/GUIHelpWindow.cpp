/*
 * Lays out and runs the help screen. Every frame, the twelve HELP_TEXT_ lines are queued at
 * heights from LineY and in fonts from LineFont, both built on the fixed heading indices in
 * IsHeading and the gaps in GapAfter. Show and ShowOverLevel record where the window was opened
 * from. The back button, Escape or F1 then returns Resume or ToMainMenu to match.
 */
#include "game/screens/GUIHelpWindow.h"

#include "engine/config/Controls.h"

namespace Dewdrop {

using GameFramework::WindowResult;

namespace {

bool IsHeading(int i) {
    return i == 0 || i == 4 || i == 6 || i == 8 || i == 10;
}

// Space below line i: a heading keeps close to its text, a group ends with a wider gap.
float GapAfter(int i) {
    if (IsHeading(i)) {
        return 19;
    }
    if (i == 3 || i == 5 || i == 7 || i == 9) {
        return 24;
    }
    return 18;
}

}  // namespace

GUIHelpWindow::GUIHelpWindow(VarnelEngine::GUIWindow* parent, VarnelEngine::Engine* engine,
                             GameFramework::SoundBank* soundBank, const GameData* models,
                             GUIMenuWindowManager* manager)
    : GUIMenuScreen(BigFrame, parent, engine, soundBank, models, manager) {
    SetTitle("HELP_TITLE");
    button = CreateBigSlotButton(0, "BACK");
    SetFocusButtons(button, button);
}

GUIHelpWindow::~GUIHelpWindow() = default;

// Subtracts the gaps of every line above i: for i 2 that is 250 - 19 - 18 = 213.
float GUIHelpWindow::LineY(int i) {
    float y = kFirstLineY;
    for (int k = 0; k < i; ++k) {
        y -= GapAfter(k);
    }
    return y;
}

int GUIHelpWindow::LineFont(int i) {
    return IsHeading(i) ? kHeadingFont : kBodyFont;
}

void GUIHelpWindow::Show() {
    GUIHelpWindowBase::Show();
    overLevelOrigin = false;
    RequestShow();
}

void GUIHelpWindow::ShowOverLevel() {
    GUIHelpWindowBase::ShowOverLevel();
    overLevelOrigin = true;
    RequestShow(true);
}

void GUIHelpWindow::Update() {
    if (!BeginUpdate()) {
        return;
    }
    for (int i = 0; i < kLines; ++i) {
        QueueTextKey(GetFrameWindow(), {0, LineY(i)}, VarnelEngine::TEXT_ALIGN_HCENTER, LineFont(i),
                     "HELP_TEXT_", i);
    }
    if (!Interactive()) {
        return;
    }
    // The keys count only when an input controls object exists; the button works without one.
    if (Clicked(button) || (inputControls && (inputControls->WasKeyPressed("ESCAPE") ||
                                              inputControls->WasKeyPressed("F1")))) {
        if (overLevelOrigin) {
            // Back to the level: the title panel goes down once the window has gone.
            ReleasePanel();
            SetResult(WindowResult::Resume);
        } else {
            SetResult(WindowResult::ToMainMenu);
        }
    }
}

}  // namespace Dewdrop
