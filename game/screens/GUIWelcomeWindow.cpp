/*
 * Builds a small framed screen with a title, a name edit box and an Exit and an OK button, then
 * each frame queues the prompt line, hands the name entry a default name while the player can act,
 * and refreshes the OK button from the typed name. Exit reports ToExit. Accepting a non-empty name
 * creates a profile under it, makes that profile current, saves the profile list and reports
 * ToMainMenu. The screen's own fade and input gating come from BeginUpdate and Interactive in its
 * base.
 */
#include "game/screens/GUIWelcomeWindow.h"

#include "engine/config/Controls.h"
#include "engine/gui/GUIEditBox.h"
#include "framework/ProfileManagerBase.h"
#include "game/GUIControl.h"
#include "game/screens/GUINameEntry.h"

namespace Dewdrop {

using GameFramework::WindowResult;

GUIWelcomeWindow::GUIWelcomeWindow(VarnelEngine::GUIWindow* parent, VarnelEngine::Engine* engine,
                                   GameFramework::SoundBank* soundBank, const GameData* models,
                                   GUIMenuWindowManager* manager,
                                   GameFramework::ProfileManagerBase* profiles)
    : GUIMenuScreen(SmallFrame, parent, engine, soundBank, models, manager), profiles(profiles) {
    SetTitle("WELCOME_TITLE");
    editBox = CreateNameEditBox();
    exitButton = CreateSmallSlotButton(0, "EXIT");
    okButton = CreateSmallSlotButton(1, "OK");
    SetFocusButtons(exitButton, okButton);
}

// Each showing starts with an empty box, so a name typed on an earlier visit is not offered again.
void GUIWelcomeWindow::Show() {
    GUIWelcomeWindowBase::Show();
    RequestShow();
    if (editBox->GetEditBox()) {
        editBox->GetEditBox()->SetText(u"");
    }
}

void GUIWelcomeWindow::Update() {
    // When the base says this frame is not to be run, no line is queued and no result is set.
    if (!BeginUpdate()) {
        return;
    }
    QueueBodyLine("ENTER_YOUR_NAME", 157);
    if (Interactive()) {
        // The default is offered only while input is live, and the callback tells the name entry
        // which candidates already have a profile.
        GUINameEntry::OfferDefault(
            *editBox, inputControls && inputControls->WasAnyPadPressed(),
            Text("DEFAULT_PLAYER_NAME"), [this](const std::u16string& candidate) {
                return profiles && profiles->FindProfile(candidate) != nullptr;
            });
    }
    // Refreshed even while not interactive, so the box and the OK button stay in step during the
    // fades.
    const std::u16string name = GUINameEntry::Refresh(*editBox, *okButton);
    if (!Interactive()) {
        return;
    }
    if (Clicked(exitButton)) {
        result = WindowResult::ToExit;
    } else if (GUINameEntry::Accepted(*okButton, EnterPressed()) && !name.empty()) {
        if (profiles) {
            profiles->CreateProfile(name);
            // The current profile is looked up by name after creation rather than taken from
            // CreateProfile.
            profiles->SetCurrentProfile(profiles->FindProfile(name));
            profiles->SaveList();
        }
        // With no profile manager the screen still moves on to the main menu, having created
        // nothing.
        result = WindowResult::ToMainMenu;
    }
}

}  // namespace Dewdrop
