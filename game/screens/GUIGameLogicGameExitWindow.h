#pragma once

#include "framework/GUIGameLogicGameExitWindowBase.h"
#include "game/screens/GUIMenuScreen.h"

namespace Dewdrop {

// Asks over the level whether to quit the program.
class GUIGameLogicGameExitWindow
    : public GUIMenuScreen<GameFramework::GUIGameLogicGameExitWindowBase> {
public:
    GUIGameLogicGameExitWindow(VarnelEngine::GUIWindow* parent, VarnelEngine::Engine* engine,
                               GameFramework::SoundBank* soundBank, const GameData* models,
                               GUIMenuWindowManager* manager);

    void Update() override;
    void Show() override;
    // Back to the level: the title panel goes down once the window has gone.
    void Hide() override;

    GUIControl* GetNoButton() const { return noButton; }
    GUIControl* GetOkButton() const { return okButton; }

private:
    GUIControl* noButton;
    GUIControl* okButton;
};

}  // namespace Dewdrop
