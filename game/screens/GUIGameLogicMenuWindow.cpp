/*
 * Builds the options menu shown over a running level and keeps its controls in step with the
 * config and the current profile. The constructor lays out two volume sliders that share one
 * scroll look, two check boxes that share one box model, and two big slot buttons. Show loads the
 * boxes and sliders from config and profile. Update applies each click at once. Hide releases the
 * sliders and saves the config and the profile's volumes. A fullscreen change is written to
 * v_fullscreen and saved, then v_window_change_mode is marked not ready; Update reads that flag to
 * follow mode switches made outside the menu.
 */
#include "game/screens/GUIGameLogicMenuWindow.h"

#include "engine/config/Config.h"
#include "engine/config/Controls.h"
#include "engine/gui/GUICheckBox.h"
#include "framework/ProfileManagerBase.h"
#include "game/GUIControl.h"
#include "game/Profile.h"

namespace Dewdrop {

using namespace VarnelEngine;
using GameFramework::WindowResult;

GUIGameLogicMenuWindow::GUIGameLogicMenuWindow(GUIWindow* parent, Engine* engine,
                                               GameFramework::SoundBank* soundBank,
                                               const GameData* models,
                                               GUIMenuWindowManager* manager,
                                               GameFramework::ProfileManagerBase* profiles)
    : GUIMenuScreen(BigFrame, parent, engine, soundBank, models, manager), profiles(profiles) {
    SetTitle("GAME_LOGIC_MENU_TITLE");
    // Left at its default when there is no game data, so both sliders then get the default scroll
    // look.
    GUIControl::ScrollModels bar;
    if (models) {
        bar = GUIControl::ScrollModelsFrom(*models, false);
    }
    soundSlider = AddControl(std::make_unique<GUIControl>(
        guiManager, GUIControl::HorizontalScroll, MenuModel("game_logic_menu\\slider_sound.mlf"),
        bar, GetFrameWindow()));
    musicSlider = AddControl(std::make_unique<GUIControl>(
        guiManager, GUIControl::HorizontalScroll, MenuModel("game_logic_menu\\slider_music.mlf"),
        bar, GetFrameWindow()));
    // Ties the sound bank to both sliders; its Load in Show and Release in Hide bracket each
    // showing, and Update moves it every frame.
    volumes = std::make_unique<VolumeSliders>(soundBank, soundSlider, musicSlider);
    const Model& box = MenuModel("controls\\check_box.mlf");
    fullscreenBox = AddControl(std::make_unique<GUIControl>(
        guiManager, GUIControl::CheckBox, MenuModel("game_logic_menu\\fullscreen_check_box.mlf"),
        box, nullptr, nullptr, GetFrameWindow()));
    relaxBox = AddControl(std::make_unique<GUIControl>(
        guiManager, GUIControl::CheckBox, MenuModel("game_logic_menu\\relax_check_box.mlf"), box,
        nullptr, nullptr, GetFrameWindow()));
    exitButton = CreateBigSlotButton(0, "GAME_LOGIC_MENU_EXIT");
    returnButton = CreateBigSlotButton(1, "GAME_LOGIC_MENU_RETURN");
    // Both focus slots name the return button, so resuming has the default focus rather than
    // exiting.
    SetFocusButtons(returnButton, returnButton);
}

GUIGameLogicMenuWindow::~GUIGameLogicMenuWindow() = default;

void GUIGameLogicMenuWindow::Show() {
    GUIGameLogicMenuWindowBase::Show();
    // A missing config counts as windowed; this cached flag is what ApplyFullscreen later compares
    // with the config.
    fullscreen = config && config->GetBool("v_fullscreen");
    fullscreenBox->GetCheckBox()->checked = fullscreen;
    volumes->Load();
    // The cast yields null when no profile is current or it is not a Profile, and the relax box
    // then shows unchecked.
    auto* profile = dynamic_cast<Profile*>(profiles ? profiles->GetCurrentProfile() : nullptr);
    relaxBox->GetCheckBox()->checked = profile && profile->relaxMode;
    RequestShow(true);
}

void GUIGameLogicMenuWindow::Hide() {
    GUIMenuScreen::Hide();
    // Pairs with the Load in Show.
    volumes->Release();
    if (config) {
        config->Save();
    }
    // Volumes are stored in the profile only when one is current.
    if (profiles && profiles->GetCurrentProfile()) {
        profiles->StoreVolumes(*profiles->GetCurrentProfile());
    }
}

void GUIGameLogicMenuWindow::ApplyFullscreen() {
    // Does nothing when the config already holds the chosen mode, so clicking back to the same
    // state saves nothing.
    if (!config || fullscreen == config->GetBool("v_fullscreen")) {
        return;
    }
    config->SetValue("v_fullscreen", fullscreen ? "1" : "0");
    config->Save();
    // While this flag stays not ready, Update's else branch rereads v_fullscreen into the box.
    config->SetReady("v_window_change_mode", false);
}

void GUIGameLogicMenuWindow::Update() {
    // When BeginUpdate fails nothing is drawn or handled this frame.
    if (!BeginUpdate()) {
        return;
    }
    volumes->Update();
    // Labels are queued before the Interactive check, so they still show while the window cannot
    // be used.
    QueueBodyLine("OPTIONS_MUSIC_VOLUME", 234);
    QueueBodyLine("OPTIONS_SOUND_VOLUME", 172);
    QueueTextKey(GetFrameWindow(), {88, 96}, 0, kBodyFont, "OPTIONS_FULLSCREEN");
    QueueTextKey(GetFrameWindow(), {88, 60}, 0, kBodyFont, "OPTIONS_RELAX_MODE");

    if (!Interactive()) {
        return;
    }
    GUICheckBox* fullscreenCheck = fullscreenBox->GetCheckBox();
    // A click takes priority over the resync; the box's own checked state becomes the new mode.
    if (fullscreenCheck->clicked) {
        fullscreen = fullscreenCheck->checked;
        ApplyFullscreen();
    } else if (config && !config->IsReady("v_window_change_mode")) {
        // Switched from the keyboard or the window frame meanwhile.
        fullscreen = config->GetBool("v_fullscreen");
        fullscreenCheck->checked = fullscreen;
    }
    // Relax mode is saved at once; with no Profile current, the click only toggles the box.
    if (relaxBox->GetCheckBox()->clicked) {
        if (auto* profile =
                dynamic_cast<Profile*>(profiles ? profiles->GetCurrentProfile() : nullptr)) {
            profile->relaxMode = relaxBox->GetCheckBox()->checked;
            profile->Save();
        }
    }

    // Exit is tested first, so a frame with both an exit and a return click leaves the level.
    if (Clicked(exitButton)) {
        SetResult(WindowResult::ToMenuExit);
    } else if (Clicked(returnButton) || (inputControls && inputControls->WasKeyPressed("ESCAPE"))) {
        // Back to the level: the title panel goes down once the window has gone.
        ReleasePanel();
        SetResult(WindowResult::Resume);
    }
}

}  // namespace Dewdrop
