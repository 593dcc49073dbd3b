#pragma once

#include "framework/GUIGameLogicMenuExitWindowBase.h"
#include "game/screens/GUIMenuScreen.h"

namespace Dewdrop {

// Asks whether to leave the level for the main menu; on yes the menu background fades back in
// first.
class GUIGameLogicMenuExitWindow
    : public GUIMenuScreen<GameFramework::GUIGameLogicMenuExitWindowBase> {
public:
    GUIGameLogicMenuExitWindow(VarnelEngine::GUIWindow* parent, VarnelEngine::Engine* engine,
                               GameFramework::SoundBank* soundBank, const GameData* models,
                               GUIMenuWindowManager* manager);

    void Update() override;
    void Show() override;

    GUIControl* GetNoButton() const { return noButton; }
    GUIControl* GetOkButton() const { return okButton; }

private:
    GUIControl* noButton;
    GUIControl* okButton;
    bool leaving = false;
};

}  // namespace Dewdrop
