/*
 * Declares the options menu that opens over a running level: sound and music sliders, fullscreen
 * and relax check boxes, and exit and return buttons on a GUIMenuScreen over the framework's
 * game-logic menu base. The constructor fills the control pointers, which stay null until then,
 * and the getters hand them out; the volume helper is owned by the window and lives as long as it
 * does.
 */
#pragma once

#include <memory>

#include "framework/GUIGameLogicMenuWindowBase.h"
#include "game/screens/GUIMenuScreen.h"
#include "game/screens/VolumeSliders.h"

namespace GameFramework {
class ProfileManagerBase;
}  // namespace GameFramework

namespace Dewdrop {

// The menu over a running level: volumes, fullscreen and relax mode take effect at once.
class GUIGameLogicMenuWindow : public GUIMenuScreen<GameFramework::GUIGameLogicMenuWindowBase> {
public:
    GUIGameLogicMenuWindow(VarnelEngine::GUIWindow* parent, VarnelEngine::Engine* engine,
                           GameFramework::SoundBank* soundBank, const GameData* models,
                           GUIMenuWindowManager* manager,
                           GameFramework::ProfileManagerBase* profiles);
    ~GUIGameLogicMenuWindow() override;

    void Update() override;
    void Show() override;
    void Hide() override;

    GUIControl* GetSoundSlider() const { return soundSlider; }
    GUIControl* GetMusicSlider() const { return musicSlider; }
    GUIControl* GetFullscreenBox() const { return fullscreenBox; }
    GUIControl* GetRelaxBox() const { return relaxBox; }
    GUIControl* GetExitButton() const { return exitButton; }
    GUIControl* GetReturnButton() const { return returnButton; }

private:
    void ApplyFullscreen();

    // Not owned here and may be null; relax mode and profile volumes are then skipped.
    GameFramework::ProfileManagerBase* profiles;
    GUIControl* soundSlider = nullptr;
    GUIControl* musicSlider = nullptr;
    GUIControl* fullscreenBox = nullptr;
    GUIControl* relaxBox = nullptr;
    GUIControl* exitButton = nullptr;
    GUIControl* returnButton = nullptr;
    std::unique_ptr<VolumeSliders> volumes;
    // The mode chosen in the menu; ApplyFullscreen writes it only when it differs from
    // v_fullscreen.
    bool fullscreen = false;
};

}  // namespace Dewdrop
