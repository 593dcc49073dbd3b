#pragma once

#include "framework/GUINewProfileWindowBase.h"
#include "game/screens/GUIMenuScreen.h"

namespace GameFramework {
class ProfileManagerBase;
}  // namespace GameFramework

namespace Dewdrop {

// Creates a profile under a new name.
class GUINewProfileWindow : public GUIMenuScreen<GameFramework::GUINewProfileWindowBase> {
public:
    GUINewProfileWindow(VarnelEngine::GUIWindow* parent, VarnelEngine::Engine* engine,
                        GameFramework::SoundBank* soundBank, const GameData* models,
                        GUIMenuWindowManager* manager, GameFramework::ProfileManagerBase* profiles);

    void Update() override;
    // From the profile list the edit box starts empty.
    void Show(GameFramework::NewProfileOrigin mode) override;

    GUIControl* GetEditBox() const { return editBox; }
    GUIControl* GetCancelButton() const { return cancelButton; }
    GUIControl* GetOkButton() const { return okButton; }

private:
    GameFramework::ProfileManagerBase* profiles;
    GUIControl* editBox;
    GUIControl* cancelButton;
    GUIControl* okButton;
    bool anyProfile = false;
};

}  // namespace Dewdrop
