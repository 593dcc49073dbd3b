#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/GUIOptionsWindowBase.h"
#include "game/screens/GUIMenuScreen.h"
#include "game/screens/VolumeSliders.h"

namespace GameFramework {
class ProfileManagerBase;
}  // namespace GameFramework

namespace Dewdrop {

// Volumes, fullscreen, window size, language and the hint's delay. Volumes are heard at once;
// the rest waits for "apply".
class GUIOptionsWindow : public GUIMenuScreen<GameFramework::GUIOptionsWindowBase> {
public:
    static constexpr int kResolutionFont = 6;
    struct Language {
        const char* code;
        const char16_t* name;  // in the language itself
    };
    static constexpr Language kLanguages[] = {{"en", u"English"},  {"ru", u"Русский"},
                                              {"ge", u"Deutsch"},  {"fr", u"Français"},
                                              {"it", u"Italiano"}, {"sp", u"Español"}};
    // Seconds without an exchange before the hint; 0 is off.
    static constexpr int kHintDelays[] = {0, 5, 10, 15, 20, 30, 45, 60};
    static constexpr int kDefaultHintDelay = 15;
    static constexpr const char* kHintDelayVariable = "g_hint_delay";
    static constexpr const char* kLanguageVariable = "g_language";
    static constexpr const char* kUpdateLanguageCommand = "g_update_language";
    // Label pens, relative to the writing surface (its bottom left at 200, 110).
    static constexpr float kRowLabelX = -70;
    static constexpr float kLanguageRowY = 48;
    static constexpr float kHintRowY = 8;

    GUIOptionsWindow(VarnelEngine::GUIWindow* parent, VarnelEngine::Engine* engine,
                     GameFramework::SoundBank* soundBank, const GameData* models,
                     GUIMenuWindowManager* manager, GameFramework::ProfileManagerBase* profiles);
    ~GUIOptionsWindow() override;

    void Update() override;
    void Show() override;
    void Hide() override;
    void Apply() override;
    void ResetToDefaults() override;
    void RestoreVolumes() override;

    GUIControl* GetSoundSlider() const { return soundSlider; }
    GUIControl* GetMusicSlider() const { return musicSlider; }
    GUIControl* GetFullscreenBox() const { return fullscreenBox; }
    GUIControl* GetLeftArrow() const { return leftArrow; }
    GUIControl* GetRightArrow() const { return rightArrow; }
    GUIControl* GetApplyButton() const { return applyButton; }
    GUIControl* GetDefaultsButton() const { return defaultsButton; }
    GUIControl* GetCancelButton() const { return cancelButton; }
    GUIControl* GetLanguageArrow(bool right) const { return right ? languageRight : languageLeft; }
    GUIControl* GetHintArrow(bool right) const { return right ? hintRight : hintLeft; }
    int GetLanguageIndex() const { return languageIndex; }
    int GetHintDelay() const { return kHintDelays[hintIndex]; }
    // The language the game shows now (its code); set by the game.
    std::function<std::string()> currentLanguage;

private:
    // resolutionIndex and colourDepth from a mode text, else from the default mode.
    void SelectMode(const std::string& modeText);
    // A value panel between a left and a right arrow, from the placements "options\<row>_...".
    void CreateChoiceRow(const std::string& row, GUIControl*& panel, GUIControl*& left,
                         GUIControl*& right);
    std::string CurrentLanguage() const;
    static int HintIndexOf(int seconds);
    static int LanguageIndexOf(const std::string& code);
    std::u16string HintText() const;

    GameFramework::ProfileManagerBase* profiles;
    GUIControl* soundSlider = nullptr;
    GUIControl* musicSlider = nullptr;
    GUIControl* fullscreenBox = nullptr;
    GUIControl* resolutionPanel = nullptr;
    GUIControl* leftArrow = nullptr;
    GUIControl* rightArrow = nullptr;
    GUIControl* applyButton = nullptr;
    GUIControl* defaultsButton = nullptr;
    GUIControl* cancelButton = nullptr;
    GUIControl* languagePanel = nullptr;
    GUIControl* languageLeft = nullptr;
    GUIControl* languageRight = nullptr;
    GUIControl* hintPanel = nullptr;
    GUIControl* hintLeft = nullptr;
    GUIControl* hintRight = nullptr;
    int languageIndex = 0;
    int hintIndex = 3;
    std::unique_ptr<VolumeSliders> volumes;
};

}  // namespace Dewdrop
