#pragma once

#include "framework/GUIProfileNameConflictWindowBase.h"
#include "game/screens/GUIMenuScreen.h"

namespace Dewdrop {

// Tells that the typed name is already taken and goes back to where it was typed.
class GUIProfileNameConflictWindow
    : public GUIMenuScreen<GameFramework::GUIProfileNameConflictWindowBase> {
public:
    GUIProfileNameConflictWindow(VarnelEngine::GUIWindow* parent, VarnelEngine::Engine* engine,
                                 GameFramework::SoundBank* soundBank, const GameData* models,
                                 GUIMenuWindowManager* manager);

    void Update() override;
    void Show(GameFramework::NameConflictOrigin origin) override;

    GUIControl* GetOkButton() const { return okButton; }

private:
    GUIControl* okButton;
};

}  // namespace Dewdrop
