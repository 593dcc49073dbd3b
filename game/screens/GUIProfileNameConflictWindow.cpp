/*
 * Shows a small notice that a typed profile name is taken; Show keeps where the name came from,
 * and Update sends the player back there when OK or Enter is pressed.
 */
#include "game/screens/GUIProfileNameConflictWindow.h"

namespace Dewdrop {

using GameFramework::WindowResult;

GUIProfileNameConflictWindow::GUIProfileNameConflictWindow(VarnelEngine::GUIWindow* parent,
                                                           VarnelEngine::Engine* engine,
                                                           GameFramework::SoundBank* soundBank,
                                                           const GameData* models,
                                                           GUIMenuWindowManager* manager)
    : GUIMenuScreen(SmallFrame, parent, engine, soundBank, models, manager) {
    SetTitle("PROFILE_NAME_CONFLICT_TITLE");
    okButton = CreateSmallSlotButton(0, "OK");
    SetFocusButtons(okButton, okButton);
}

void GUIProfileNameConflictWindow::Show(GameFramework::NameConflictOrigin origin) {
    GUIProfileNameConflictWindowBase::Show(origin);
    RequestShow();
}

void GUIProfileNameConflictWindow::Update() {
    if (!BeginUpdate()) {
        return;
    }
    for (int i = 0; i < 2; ++i) {
        // Two body lines, keys with suffix 0 and 1, at y 134 and 111.
        QueueBodyLine("PROFILE_NAME_CONFLICT_TEXT_", 134.0f - 23.0f * float(i), i);
    }
    // A NewProfile origin returns to the new-profile screen; any other origin returns to renaming.
    if (Interactive() && (Clicked(okButton) || EnterPressed())) {
        result = origin == GameFramework::NameConflictOrigin::NewProfile
                     ? WindowResult::ToNewProfile
                     : WindowResult::ToRenameProfile;
    }
}

}  // namespace Dewdrop
