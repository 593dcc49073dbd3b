/*
 * The options screen in a big frame: sound and music sliders, a fullscreen check box, arrow-driven
 * choices for resolution, language and hint delay, and Apply, Defaults and Cancel. Show reads the
 * config and the volumes into indices and controls. Update queues labels and current values and
 * steps the indices on arrow clicks. Volumes change live through the sliders, so Show saves them
 * for Cancel to restore. Everything else reaches config only through Apply, which also flags
 * video-mode and language changes for the game to take over. Hide releases the sliders.
 */
#include "game/screens/GUIOptionsWindow.h"

#include <algorithm>

#include "engine/config/Config.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/kernel/Engine.h"
#include "engine/render/RenderSystem.h"
#include "framework/ProfileManagerBase.h"
#include "framework/SoundBank.h"
#include "game/GUIControl.h"

namespace Dewdrop {

using namespace VarnelEngine;
using GameFramework::WindowResult;

GUIOptionsWindow::GUIOptionsWindow(GUIWindow* parent, Engine* engine,
                                   GameFramework::SoundBank* soundBank, const GameData* models,
                                   GUIMenuWindowManager* manager,
                                   GameFramework::ProfileManagerBase* profiles)
    : GUIMenuScreen(BigFrame, parent, engine, soundBank, models, manager), profiles(profiles) {
    SetTitle("OPTIONS_TITLE");
    // Without models the slider parts stay default-constructed.
    GUIControl::ScrollModels bar;
    if (models) {
        bar = GUIControl::ScrollModelsFrom(*models, false);
    }
    soundSlider = AddControl(std::make_unique<GUIControl>(guiManager, GUIControl::HorizontalScroll,
                                                          MenuModel("options\\slider_sound.mlf"),
                                                          bar, GetFrameWindow()));
    musicSlider = AddControl(std::make_unique<GUIControl>(guiManager, GUIControl::HorizontalScroll,
                                                          MenuModel("options\\slider_music.mlf"),
                                                          bar, GetFrameWindow()));
    // The slider pair is bound to the sound bank. Show loads it, Update runs it every update, and
    // Hide releases it.
    volumes = std::make_unique<VolumeSliders>(soundBank, soundSlider, musicSlider);
    fullscreenBox = AddControl(std::make_unique<GUIControl>(
        guiManager, GUIControl::CheckBox, MenuModel("options\\fullscreen_check_box.mlf"),
        MenuModel("controls\\check_box.mlf"), nullptr, nullptr, GetFrameWindow()));
    // The same model is passed for both of the panel's models, and Update draws the chosen
    // resolution into the panel's main window.
    const Model& panelModel = MenuModel("options\\resolution_text.mlf");
    resolutionPanel = AddControl(std::make_unique<GUIControl>(
        guiManager, GUIControl::Picture, panelModel, panelModel, nullptr,
        &MenuModel("options\\resolution_text_area.mlf"), GetFrameWindow()));
    leftArrow = AddControl(std::make_unique<GUIControl>(
        guiManager, GUIControl::Button, MenuModel("options\\resolution_button_left.mlf"),
        MenuModel("controls\\button_arrow_left.mlf"), nullptr, nullptr, GetFrameWindow()));
    rightArrow = AddControl(std::make_unique<GUIControl>(
        guiManager, GUIControl::Button, MenuModel("options\\resolution_button_right.mlf"),
        MenuModel("controls\\button_arrow_right.mlf"), nullptr, nullptr, GetFrameWindow()));
    // Each row's models are named from its stem, for example "options\language_text.mlf" and
    // "options\language_button_left.mlf".
    CreateChoiceRow("language", languagePanel, languageLeft, languageRight);
    CreateChoiceRow("hint", hintPanel, hintLeft, hintRight);
    applyButton = CreateBigSlotButton(1, "OPTIONS_APPLY");
    defaultsButton = CreateBigSlotButton(2, "OPTIONS_DEFAULTS");
    // Slots 1, 2 and 0 hold Apply, Defaults and Cancel. Cancel is the back button, and Apply takes
    // focus first.
    cancelButton = CreateBigSlotButton(0, "CANCEL");
    SetFocusButtons(cancelButton, applyButton);

    if (engine && engine->renderSystem) {
        // The render system's modes are added first, followed by 640x480, 800x600 and 1024x768.
        for (const VideoMode& m : engine->renderSystem->GetModes()) {
            AddResolution(int(m.width), int(m.height));
        }
    }
    AddResolution(640, 480);
    AddResolution(800, 600);
    AddResolution(1024, 768);
}

GUIOptionsWindow::~GUIOptionsWindow() = default;

void GUIOptionsWindow::CreateChoiceRow(const std::string& row, GUIControl*& panel,
                                       GUIControl*& left, GUIControl*& right) {
    const std::string stem = "options\\" + row;
    const Model& panelModel = MenuModel(stem + "_text.mlf");
    panel = AddControl(std::make_unique<GUIControl>(
        guiManager, GUIControl::Picture, panelModel, panelModel, nullptr,
        &MenuModel(stem + "_text_area.mlf"), GetFrameWindow()));
    left = AddControl(std::make_unique<GUIControl>(
        guiManager, GUIControl::Button, MenuModel(stem + "_button_left.mlf"),
        MenuModel("controls\\button_arrow_left.mlf"), nullptr, nullptr, GetFrameWindow()));
    right = AddControl(std::make_unique<GUIControl>(
        guiManager, GUIControl::Button, MenuModel(stem + "_button_right.mlf"),
        MenuModel("controls\\button_arrow_right.mlf"), nullptr, nullptr, GetFrameWindow()));
}

std::string GUIOptionsWindow::CurrentLanguage() const {
    // Without a currentLanguage callback, the first entry of kLanguages counts as current.
    return currentLanguage ? currentLanguage() : std::string(kLanguages[0].code);
}

int GUIOptionsWindow::HintIndexOf(int seconds) {
    // The nearest offered delay not below the saved one; a negative one is off.
    const int count = int(std::size(kHintDelays));
    // Takes the first entry in table order that is not below seconds. A saved value above every
    // entry gets the last index.
    for (int i = 0; i < count; ++i) {
        if (kHintDelays[i] >= seconds) {
            return i;
        }
    }
    return count - 1;
}

int GUIOptionsWindow::LanguageIndexOf(const std::string& code) {
    for (int i = 0; i < int(std::size(kLanguages)); ++i) {
        if (code == kLanguages[i].code) {
            return i;
        }
    }
    // An unknown code falls back to index 0, the same language that CurrentLanguage assumes
    // without a callback.
    return 0;
}

std::u16string GUIOptionsWindow::HintText() const {
    // A delay of zero or less reads as off. Otherwise 5, for example, becomes u"5 " followed by
    // the seconds text.
    const int seconds = kHintDelays[hintIndex];
    if (seconds <= 0) {
        return Text("OPTIONS_HINT_OFF");
    }
    const std::string number = std::to_string(seconds);
    return std::u16string(number.begin(), number.end()) + u" " + Text("OPTIONS_HINT_SECONDS");
}

void GUIOptionsWindow::SelectMode(const std::string& modeText) {
    int width = 0, height = 0, bits = 0;
    int index = -1;
    // A mode text that fails to parse, or that names a size not in the list, falls back to the
    // size in the config default.
    if (Config::ParseVideoMode(modeText, width, height, bits)) {
        index = FindResolution(width, height);
    }
    if (index < 0 && config) {
        Config::ParseVideoMode(config->GetDefault("v_mode"), width, height, bits);
        index = FindResolution(width, height);
    }
    // If the default is not listed either, or there is no config, index 0 is chosen. colourDepth
    // comes from whichever parse ran last.
    resolutionIndex = std::max(index, 0);
    colourDepth = bits;
}

void GUIOptionsWindow::Show() {
    GUIOptionsWindowBase::Show();
    SelectMode(config ? config->GetValueText("v_mode") : std::string());
    fullscreen = config && config->GetBool("v_fullscreen");
    if (soundBank) {
        // The volumes at opening are what Cancel restores, because the sliders change them live.
        savedSoundVolume = soundBank->GetSoundVolume();
        savedMusicVolume = soundBank->GetMusicVolume();
    }
    volumes->Load();
    fullscreenBox->GetCheckBox()->checked = fullscreen;
    languageIndex = LanguageIndexOf(CurrentLanguage());
    // An unregistered hint variable shows the default delay.
    hintIndex = HintIndexOf(config && config->IsRegistered(kHintDelayVariable)
                                ? config->GetInt(kHintDelayVariable)
                                : kDefaultHintDelay);
    RequestShow();
}

void GUIOptionsWindow::Hide() {
    GUIMenuScreen::Hide();
    volumes->Release();
}

void GUIOptionsWindow::Apply() {
    if (!config) {
        return;
    }
    bool changed = false;
    // With an empty resolution list, the mode is left untouched.
    if (resolutionIndex >= 0 && std::size_t(resolutionIndex) < resolutions.size()) {
        // The list text, "x" and the depth are joined: a text "1024x768" with depth 32 gives
        // "1024x768x32".
        const std::string mode =
            resolutions[std::size_t(resolutionIndex)].text + "x" + std::to_string(colourDepth);
        if (mode != config->GetValueText("v_mode")) {
            config->SetValue("v_mode", mode);
            changed = true;
        }
    }
    if (fullscreen != config->GetBool("v_fullscreen")) {
        config->SetValue("v_fullscreen", fullscreen ? "1" : "0");
        changed = true;
    }
    // g_update_video_mode is cleared only when the mode text or the fullscreen flag actually
    // changed.
    if (changed) {
        config->SetReady("g_update_video_mode", false);
    }
    const std::string hint = std::to_string(kHintDelays[hintIndex]);
    // The hint delay is written only when its variable is registered and the value differs.
    if (config->IsRegistered(kHintDelayVariable) &&
        hint != config->GetValueText(kHintDelayVariable)) {
        config->SetValue(kHintDelayVariable, hint);
    }
    const std::string language = kLanguages[languageIndex].code;
    // The language is written only when it differs and its variable is registered.
    if (language != CurrentLanguage() && config->IsRegistered(kLanguageVariable)) {
        // Taken over by the game before the main menu comes back.
        config->SetValue(kLanguageVariable, language);
        config->SetReady(kUpdateLanguageCommand, false);
    }
    // Config is saved on every Apply, whether or not anything changed. Volumes go to the current
    // profile rather than to config.
    config->Save();
    if (profiles && profiles->GetCurrentProfile()) {
        profiles->StoreVolumes(*profiles->GetCurrentProfile());
    }
}

void GUIOptionsWindow::ResetToDefaults() {
    SelectMode(config ? config->GetDefault("v_mode") : std::string());
    // Defaults always means fullscreen, whatever the config default says.
    fullscreen = true;
    if (soundBank) {
        // Default volumes take effect at once, like slider moves. Cancel still restores the
        // volumes saved by Show. The language is not reset.
        soundBank->SetSoundVolume(soundBank->GetDefaultSoundVolume());
        soundBank->SetMusicVolume(soundBank->GetDefaultMusicVolume());
    }
    volumes->Load();
    fullscreenBox->GetCheckBox()->checked = fullscreen;
    hintIndex = HintIndexOf(kDefaultHintDelay);
}

void GUIOptionsWindow::RestoreVolumes() {
    if (soundBank) {
        soundBank->SetSoundVolume(savedSoundVolume);
        soundBank->SetMusicVolume(savedMusicVolume);
    }
    // The bars would otherwise set the old volumes again while the window fades out.
    volumes->Load();
}

void GUIOptionsWindow::Update() {
    if (!BeginUpdate()) {
        return;
    }
    // The mode was switched from the keyboard or the window frame meanwhile.
    if (config && !config->IsReady("v_window_change_mode")) {
        // The config value overwrites the check box, discarding an unapplied tick.
        fullscreen = config->GetBool("v_fullscreen");
        fullscreenBox->GetCheckBox()->checked = fullscreen;
    }
    // Runs before the Interactive check, so the sliders are serviced on every update that
    // BeginUpdate lets through.
    volumes->Update();

    QueueBodyLine("OPTIONS_MUSIC_VOLUME", 273);
    QueueBodyLine("OPTIONS_SOUND_VOLUME", 222);
    QueueBodyLine("OPTIONS_RESOLUTION", 172);
    QueueTextKey(GetFrameWindow(), {89, 86}, 0, kBodyFont, "OPTIONS_FULLSCREEN");
    // Nothing is drawn when the resolution list is empty.
    if (std::size_t(resolutionIndex) < resolutions.size()) {
        const std::string& text = resolutions[std::size_t(resolutionIndex)].text;
        QueueText(resolutionPanel->GetMainWindow(), {0, 0}, kCentred, kResolutionFont,
                  std::u16string(text.begin(), text.end()));
    }
    // The rows' labels stand left of their values, on the writing surface.
    QueueTextKey(GetFrameWindow(), {kRowLabelX, kLanguageRowY}, 0, kBodyFont, "OPTIONS_LANGUAGE");
    QueueTextKey(GetFrameWindow(), {kRowLabelX, kHintRowY}, 0, kBodyFont, "OPTIONS_HINT_DELAY");
    QueueText(languagePanel->GetMainWindow(), {0, 0}, kCentred, kResolutionFont,
              kLanguages[languageIndex].name);
    QueueText(hintPanel->GetMainWindow(), {0, 0}, kCentred, kResolutionFont, HintText());

    if (!Interactive()) {
        return;
    }
    // The resolution and hint arrows stop at the ends of their lists.
    if (Clicked(leftArrow) && resolutionIndex > 0) {
        --resolutionIndex;
    }
    if (Clicked(rightArrow) && std::size_t(resolutionIndex) + 1 < resolutions.size()) {
        ++resolutionIndex;
    }
    const int languages = int(std::size(kLanguages));
    if (Clicked(languageLeft)) {
        // The language choice wraps around: with three languages, left from index 0 gives (0 + 3 -
        // 1) % 3 = 2.
        languageIndex = (languageIndex + languages - 1) % languages;
    }
    if (Clicked(languageRight)) {
        languageIndex = (languageIndex + 1) % languages;
    }
    if (Clicked(hintLeft) && hintIndex > 0) {
        --hintIndex;
    }
    if (Clicked(hintRight) && hintIndex + 1 < int(std::size(kHintDelays))) {
        ++hintIndex;
    }
    // The check box's state reaches fullscreen only here, just before Apply writes it.
    if (Clicked(applyButton)) {
        fullscreen = fullscreenBox->GetCheckBox()->checked;
        Apply();
        SetResult(WindowResult::ToMainMenu);
    } else if (Clicked(defaultsButton)) {
        ResetToDefaults();
    } else if (Clicked(cancelButton)) {
        // Cancel restores the opening volumes and writes nothing to config. The stepped indices
        // are reloaded by the next Show.
        RestoreVolumes();
        SetResult(WindowResult::ToMainMenu);
    }
}

}  // namespace Dewdrop
