/*
 * Lets the player retype a profile's name: Show fills the edit box with the old name when coming
 * from the profile list, and Update checks the typed name on OK or Enter and then renames, goes to
 * the name-conflict screen, or returns to the profile list.
 */
#include "game/screens/GUIRenameProfileWindow.h"

#include "engine/gui/GUIEditBox.h"
#include "framework/ProfileManagerBase.h"
#include "game/GUIControl.h"
#include "game/screens/GUINameEntry.h"

namespace Dewdrop {

using GameFramework::WindowResult;

GUIRenameProfileWindow::GUIRenameProfileWindow(VarnelEngine::GUIWindow* parent,
                                               VarnelEngine::Engine* engine,
                                               GameFramework::SoundBank* soundBank,
                                               const GameData* models,
                                               GUIMenuWindowManager* manager,
                                               GameFramework::ProfileManagerBase* profiles)
    : GUIMenuScreen(SmallFrame, parent, engine, soundBank, models, manager), profiles(profiles) {
    SetTitle("RENAME_PROFILE_TITLE");
    editBox = CreateNameEditBox();
    cancelButton = CreateSmallSlotButton(0, "CANCEL");
    okButton = CreateSmallSlotButton(1, "OK");
    SetFocusButtons(cancelButton, okButton);
}

void GUIRenameProfileWindow::Show(GameFramework::RenameProfileOrigin mode,
                                  const std::u16string& name) {
    GUIRenameProfileWindowBase::Show(mode, name);
    RequestShow();
    // Any other mode leaves oldName and the box untouched, so a return from the conflict screen
    // still renames the same profile.
    if (mode == GameFramework::RenameProfileOrigin::ProfileList) {
        oldName = name;
        if (editBox->GetEditBox()) {
            editBox->GetEditBox()->SetText(name);
        }
    }
}

void GUIRenameProfileWindow::Update() {
    if (!BeginUpdate()) {
        return;
    }
    QueueBodyLine("ENTER_YOUR_NAME", 157);
    const std::u16string name = GUINameEntry::Refresh(*editBox, *okButton);
    if (!Interactive()) {
        return;
    }
    if (Clicked(cancelButton)) {
        result = WindowResult::ToProfiles;
    } else if (GUINameEntry::Accepted(*okButton, EnterPressed()) && !name.empty()) {
        if (GUINameEntry::SameName(name, oldName)) {
            result = WindowResult::ToProfiles;  // only the letter case differs: nothing changes
        } else if (profiles && profiles->FindProfile(name)) {
            result = WindowResult::ToNameConflict;
        } else {
            if (profiles) {
                // New name first, old name second.
                profiles->RenameProfile(name, oldName);
            }
            result = WindowResult::ToProfiles;
        }
    }
}

}  // namespace Dewdrop
