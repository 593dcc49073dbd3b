/*
 * Asks whether to switch on relax mode: Show reads how many body lines the text has, Update draws
 * them and waits for Yes or No, and both answers return to the main menu.
 */
#include "game/screens/GUIRelaxWindow.h"

#include "framework/ProfileManagerBase.h"
#include "game/Profile.h"
#include "game/screens/PagedText.h"

namespace Dewdrop {

using GameFramework::WindowResult;

GUIRelaxWindow::GUIRelaxWindow(VarnelEngine::GUIWindow* parent, VarnelEngine::Engine* engine,
                               GameFramework::SoundBank* soundBank, const GameData* models,
                               GUIMenuWindowManager* manager,
                               GameFramework::ProfileManagerBase* profiles)
    : GUIMenuScreen(BigFrame, parent, engine, soundBank, models, manager), profiles(profiles) {
    SetTitle("RELAX_TITLE");
    yesButton = CreateBigSlotButton(1, "YES");
    noButton = CreateBigSlotButton(0, "NO");
    SetFocusButtons(noButton, yesButton);
}

GUIRelaxWindow::~GUIRelaxWindow() = default;

void GUIRelaxWindow::Show() {
    GUIRelaxWindowBase::Show();
    // The count is drawn every frame: bounded like the paged texts.
    lineCount = PagedText::ParseLineCount(Text("RELAX_TEXT_SIZE"));
    RequestShow();
}

void GUIRelaxWindow::Update() {
    if (!BeginUpdate()) {
        return;
    }
    for (int i = 0; i < lineCount; ++i) {
        QueueBodyLine("RELAX_TEXT_", 247 - 20 * float(i), i);
    }
    if (!Interactive()) {
        return;
    }
    if (Clicked(yesButton)) {
        // Only a current profile of the game's own Profile type gets the flag; with none, Yes just
        // returns to the menu.
        if (auto* profile =
                dynamic_cast<Profile*>(profiles ? profiles->GetCurrentProfile() : nullptr)) {
            profile->relaxMode = true;
            // Saved right away, before the menu is left.
            profile->Save();
        }
        SetResult(WindowResult::ToMainMenu);
    } else if (Clicked(noButton)) {
        SetResult(WindowResult::ToMainMenu);
    }
}

}  // namespace Dewdrop
