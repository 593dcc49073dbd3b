/*
 * Builds the main menu from the kEntries table and turns clicks into window results. The
 * constructor creates one button per entry, speeds up its appear animation, gives it an order and
 * disables it. Show greets the current profile and asks the shared menu code to show the window.
 * Update picks caption fonts from the button states and runs the shared menu update. It enables
 * the buttons only once the menu is fully shown, then maps a click or F1 to a result.
 */
#include "game/screens/GUIMainMenuWindow.h"

#include <string>

#include "engine/config/Controls.h"
#include "engine/gui/GUIButton.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/Model.h"
#include "framework/ProfileManagerBase.h"
#include "game/GUIControl.h"
#include "game/Profile.h"

namespace Dewdrop {

using namespace VarnelEngine;
using GameFramework::WindowResult;

namespace {

// Pairs a caption text key with the result reported when its button is clicked.
struct Entry {
    const char* caption;
    WindowResult result;
};

// Top to bottom, at placements button_6 down to button_0.
constexpr Entry kEntries[GUIMainMenuWindow::kButtonCount] = {
    {"MAIN_MENU_START", WindowResult::StartGame},
    {"MAIN_MENU_HIGH_SCORES", WindowResult::ToHighScores},
    {"MAIN_MENU_OPTIONS", WindowResult::ToOptions},
    {"MAIN_MENU_CHANGE_PROFILE", WindowResult::ToProfiles},
    {"MAIN_MENU_SHOW_PLACE", WindowResult::ToUpgrade},
    {"MAIN_MENU_CREDITS", WindowResult::ToHelp},
    {"MAIN_MENU_EXIT", WindowResult::ToExit},
};

}  // namespace

GUIMainMenuWindow::GUIMainMenuWindow(GUIWindow* parent, Engine* engine,
                                     GameFramework::SoundBank* soundBank, const GameData* models,
                                     GUIMenuWindowManager* manager,
                                     GameFramework::ProfileManagerBase* profiles)
    : GUIMenuScreen(MainMenuFrame, parent, engine, soundBank, models, manager), profiles(profiles) {
    for (int i = 0; i < kButtonCount; ++i) {
        // Example: entry 0 (start) uses button_6.mlf and entry 6 (exit) uses button_0.mlf.
        const std::string placement =
            "main_menu\\button_" + std::to_string(kButtonCount - 1 - i) + ".mlf";
        GUIControl* b = CreateButton(placement, kEntries[i].caption, ButtonSet::MainMenu);
        if (GUIWindow* appear = b->GetAppearWindow()) {
            if (Model* m = appear->GetModel(); m && m->animation) {
                // Only placement models that carry an animation get the faster appear speed.
                m->animation->speed = kButtonAppearSpeed;
            }
            // Entries get orders 1 to 7 in table order, on both the appear window and the main
            // window.
            appear->SetOrder(i + 1);
        }
        b->GetMainWindow()->SetOrder(i + 1);
        // Every button starts disabled; Update enables them once the menu is shown and nothing is
        // still appearing.
        b->GetButton()->SetEnabled(false);
        buttons[std::size_t(i)] = b;
    }
    // The last entry (exit) and the first (start) are passed as the focus buttons, in that order.
    SetFocusButtons(buttons.back(), buttons.front());
}

GUIMainMenuWindow::~GUIMainMenuWindow() = default;

void GUIMainMenuWindow::Show() {
    GUIMainMenuWindowBase::Show();
    // Without a profile manager or a current profile the name stays empty, and the title reads the
    // greeting followed by ", !".
    std::u16string name;
    if (auto* profile = profiles ? profiles->GetCurrentProfile() : nullptr) {
        name = profile->GetName();
    }
    SetTitleText(Text("MAIN_MENU_WELCOME") + u", " + name + u"!");
    // The frame does not appear here; UpdateMenu grants the request once the manager's slot is
    // free.
    RequestShow();
}

void GUIMainMenuWindow::Update() {
    ClearResult();
    // The buttons' states come from this frame's GUI update; the captions are queued below.
    for (GUIControl* b : buttons) {
        // Highlighted picks kHighlightedFont (8), Pushed picks kPushedFont (9), and every other
        // state picks kNormalFont (7).
        const int state = b->GetButton()->GetState();
        SetCaptionFont(b, state == GUIButton::Highlighted ? kHighlightedFont
                          : state == GUIButton::Pushed    ? kPushedFont
                                                          : kNormalFont);
    }
    UpdateMenu();
    // Nothing can be chosen until every button has arrived.
    const bool enabled = IsMenuShown() && !IsAppearing();
    for (GUIControl* b : buttons) {
        b->GetButton()->SetEnabled(enabled);
    }
    // While the frame is not on screen, clicks and F1 are ignored and the result stays cleared.
    if (!IsFrameVisible()) {
        return;
    }
    for (int i = 0; i < kButtonCount; ++i) {
        GUIControl* b = buttons[std::size_t(i)];
        // A click counts only while the buttons were enabled in this frame.
        if (!Clicked(b) || !enabled) {
            continue;
        }
        WindowResult r = kEntries[i].result;
        // Start is diverted to the introduction when the current profile is a Profile with
        // introductionPending. Other profile types fail the dynamic_cast and start normally.
        if (r == WindowResult::StartGame) {
            auto* profile =
                dynamic_cast<Profile*>(profiles ? profiles->GetCurrentProfile() : nullptr);
            if (profile && profile->introductionPending) {
                r = WindowResult::ToIntroduction;
            }
        }
        SetResult(r);
    }
    // F1 opens help only while the menu buttons are enabled.
    if (enabled && inputControls && inputControls->WasKeyPressed("F1")) {
        SetResult(WindowResult::ToHelp);
    }
}

}  // namespace Dewdrop
