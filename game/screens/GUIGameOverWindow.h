#pragma once

#include "framework/GUIGameOverWindowBase.h"
#include "game/screens/GUIMenuScreen.h"

namespace Dewdrop {

// Shown over a lost level; "CONTINUE" brings the menu background back and then reports Done.
class GUIGameOverWindow : public GUIMenuScreen<GameFramework::GUIGameOverWindowBase> {
public:
    GUIGameOverWindow(VarnelEngine::GUIWindow* parent, VarnelEngine::Engine* engine,
                      GameFramework::SoundBank* soundBank, const GameData* models,
                      GUIMenuWindowManager* manager);

    void Update() override;
    void Show() override;

    GUIControl* GetContinueButton() const { return continueButton; }

private:
    GUIControl* continueButton;
    bool leaving = false;
};

}  // namespace Dewdrop
