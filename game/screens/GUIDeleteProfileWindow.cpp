/*
 * Runs the small-frame question that deletes a named profile. Show passes the name to the base and
 * asks for the window to appear. Update draws up to three lines of the question, each built by
 * GetLine with the name put in. On "YES" it deletes the profile through the profile manager and
 * picks the next screen by whether any profiles remain.
 */
#include "game/screens/GUIDeleteProfileWindow.h"

#include "framework/ProfileManagerBase.h"

namespace Dewdrop {

using GameFramework::WindowResult;

GUIDeleteProfileWindow::GUIDeleteProfileWindow(VarnelEngine::GUIWindow* parent,
                                               VarnelEngine::Engine* engine,
                                               GameFramework::SoundBank* soundBank,
                                               const GameData* models,
                                               GUIMenuWindowManager* manager,
                                               GameFramework::ProfileManagerBase* profiles)
    : GUIMenuScreen(SmallFrame, parent, engine, soundBank, models, manager), profiles(profiles) {
    SetTitle("DELETE_PROFILE_TITLE");
    noButton = CreateSmallSlotButton(0, "NO");
    yesButton = CreateSmallSlotButton(1, "YES");
    SetFocusButtons(noButton, noButton);
}

void GUIDeleteProfileWindow::Show(const std::u16string& name) {
    GUIDeleteProfileWindowBase::Show(name);
    RequestShow();
}

std::u16string GUIDeleteProfileWindow::GetLine(int i) const {
    static const std::u16string kMark = u"%PROFILE_NAME%";
    std::u16string line = Text("DELETE_PROFILE_TEXT_", i);
    const std::u16string quoted = u"\"" + name + u"\"";
    // The search resumes after the inserted text, so a name that itself contains the mark is not
    // replaced again and the loop ends. With the name Ann, "Delete %PROFILE_NAME%?" becomes
    // "Delete "Ann"?".
    for (std::size_t at = line.find(kMark); at != std::u16string::npos;
         at = line.find(kMark, at + quoted.size())) {
        line.replace(at, kMark.size(), quoted);
    }
    return line;
}

void GUIDeleteProfileWindow::Update() {
    if (!BeginUpdate()) {
        return;
    }
    for (int i = 0; i < 3; ++i) {
        const std::u16string line = GetLine(i);
        // Empty lines are not queued; the others keep their slot by index at y = 152, 129 or 106.
        if (!line.empty()) {
            QueueBodyText(line, 152.0f - 23.0f * float(i));
        }
    }
    if (!Interactive()) {
        return;
    }
    if (Clicked(noButton)) {
        result = WindowResult::ToProfiles;
    } else if (Clicked(yesButton)) {
        if (profiles) {
            profiles->DeleteProfile(name);
        }
        // With no profile left, or no profile manager, the next screen is the new-profile one,
        // since there is no profile to go back to.
        const bool anyLeft = profiles && !profiles->GetProfiles().empty();
        result = anyLeft ? WindowResult::ToProfiles : WindowResult::ToNewProfile;
    }
}

}  // namespace Dewdrop
