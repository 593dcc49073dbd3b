#pragma once

#include <memory>

#include "framework/GUIOptionsWindowBase.h"
#include "game/screens/GUIMenuScreen.h"
#include "game/screens/VolumeSliders.h"

namespace GameFramework {
class ProfileManagerBase;
}  // namespace GameFramework

namespace Dewdrop {

// Volumes, fullscreen and window size. Volumes are heard at once; the video settings wait
// for "apply".
class GUIOptionsWindow : public GUIMenuScreen<GameFramework::GUIOptionsWindowBase> {
public:
    static constexpr int kResolutionFont = 6;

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

private:
    // resolutionIndex and colourDepth from a mode text, else from the default mode.
    void SelectMode(const std::string& modeText);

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
    std::unique_ptr<VolumeSliders> volumes;
};

}  // namespace Dewdrop
