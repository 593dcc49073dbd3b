#pragma once

#include "framework/GUIGameOverWindowBase.h"
#include "game/screens/GUIMenuScreen.h"

namespace Dewdrop {

// Shown over a lost level; "CONTINUE" brings the menu background back and then reports Done,
// "GAME_OVER_TRY_AGAIN" does the same and reports TryAgain.
class GUIGameOverWindow : public GUIMenuScreen<GameFramework::GUIGameOverWindowBase> {
public:
    GUIGameOverWindow(VarnelEngine::GUIWindow* parent, VarnelEngine::Engine* engine,
                      GameFramework::SoundBank* soundBank, const GameData* models,
                      GUIMenuWindowManager* manager);

    void Update() override;
    void Show() override;

    GUIControl* GetContinueButton() const { return continueButton; }
    GUIControl* GetTryAgainButton() const { return tryAgainButton; }

private:
    GUIControl* continueButton;
    GUIControl* tryAgainButton;
    bool leaving = false;
    GameFramework::WindowResult leavingWith = GameFramework::WindowResult::Done;
};

}  // namespace Dewdrop
