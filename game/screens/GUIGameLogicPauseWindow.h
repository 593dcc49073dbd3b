#pragma once

#include "framework/GUIGameLogicPauseWindowBase.h"
#include "game/screens/GUIMenuScreen.h"

namespace Dewdrop {

// Shown over the paused level.
class GUIGameLogicPauseWindow : public GUIMenuScreen<GameFramework::GUIGameLogicPauseWindowBase> {
public:
    GUIGameLogicPauseWindow(VarnelEngine::GUIWindow* parent, VarnelEngine::Engine* engine,
                            GameFramework::SoundBank* soundBank, const GameData* models,
                            GUIMenuWindowManager* manager);

    void Update() override;
    void Show() override;
    // Back to the level: the title panel goes down once the window has gone.
    void Hide() override;

    GUIControl* GetResumeButton() const { return resumeButton; }

private:
    GUIControl* resumeButton;
};

}  // namespace Dewdrop
