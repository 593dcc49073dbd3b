/*
 * The new-profile screen: a name edit box with Cancel and OK in a small frame. Show picks where
 * Cancel leads, either back to the profile list or out of the game, depending on whether any
 * profile exists. Update queues the prompt and fills in a default name for pad players. It keeps
 * OK enabled only for a non-blank name. On acceptance it either reports a name conflict, or
 * creates, selects and saves the new profile.
 */
#include "game/screens/GUINewProfileWindow.h"

#include "engine/config/Controls.h"
#include "engine/gui/GUIEditBox.h"
#include "framework/ProfileManagerBase.h"
#include "game/GUIControl.h"
#include "game/screens/GUINameEntry.h"

namespace Dewdrop {

using GameFramework::WindowResult;

GUINewProfileWindow::GUINewProfileWindow(VarnelEngine::GUIWindow* parent,
                                         VarnelEngine::Engine* engine,
                                         GameFramework::SoundBank* soundBank,
                                         const GameData* models, GUIMenuWindowManager* manager,
                                         GameFramework::ProfileManagerBase* profiles)
    : GUIMenuScreen(SmallFrame, parent, engine, soundBank, models, manager), profiles(profiles) {
    SetTitle("NEW_PROFILE_TITLE");
    editBox = CreateNameEditBox();
    cancelButton = CreateSmallSlotButton(0, "CANCEL");
    okButton = CreateSmallSlotButton(1, "OK");
    // Cancel answers ESCAPE and B. OK takes the focus first.
    SetFocusButtons(cancelButton, okButton);
}

void GUINewProfileWindow::Show(GameFramework::NewProfileOrigin mode) {
    GUINewProfileWindowBase::Show(mode);
    RequestShow();
    // From any other origin the box keeps its previous text.
    if (mode == GameFramework::NewProfileOrigin::ProfileList && editBox->GetEditBox()) {
        editBox->GetEditBox()->SetText(u"");
    }
    anyProfile = profiles && !profiles->GetProfiles().empty();
    // Without any profile there is nothing to go back to: the way out is to quit.
    SetCaption(cancelButton, anyProfile ? "CANCEL" : "EXIT");
}

void GUINewProfileWindow::Update() {
    if (!BeginUpdate()) {
        return;
    }
    QueueBodyLine("ENTER_YOUR_NAME", 157);
    if (Interactive()) {
        // Runs before Refresh, so a default filled in during this update already enables OK.
        GUINameEntry::OfferDefault(
            *editBox, inputControls && inputControls->WasAnyPadPressed(),
            Text("DEFAULT_PLAYER_NAME"), [this](const std::u16string& candidate) {
                return profiles && profiles->FindProfile(candidate) != nullptr;
            });
    }
    // Refresh runs before the Interactive check, so OK's state follows the text on every update
    // that BeginUpdate lets through.
    const std::u16string name = GUINameEntry::Refresh(*editBox, *okButton);
    if (!Interactive()) {
        return;
    }
    if (Clicked(cancelButton)) {
        result = anyProfile ? WindowResult::ToProfiles : WindowResult::ToExit;
    } else if (GUINameEntry::Accepted(*okButton, EnterPressed()) && !name.empty()) {
        // An existing name, compared the way FindProfile compares, ends the update with the
        // conflict result and creates nothing.
        if (profiles && profiles->FindProfile(name)) {
            result = WindowResult::ToNameConflict;
            return;
        }
        if (profiles) {
            profiles->CreateProfile(name);
            // The new profile is looked up again by name so it becomes current, and then the list
            // is saved.
            profiles->SetCurrentProfile(profiles->FindProfile(name));
            profiles->SaveList();
        }
        // Without a profile manager nothing is created, but the result still leads back to the
        // profile list.
        result = WindowResult::ToProfiles;
    }
}

}  // namespace Dewdrop
