#pragma once

#include "framework/GUIRenameProfileWindowBase.h"
#include "game/screens/GUIMenuScreen.h"

namespace GameFramework {
class ProfileManagerBase;
}  // namespace GameFramework

namespace Dewdrop {

// Gives the selected profile a new name.
class GUIRenameProfileWindow : public GUIMenuScreen<GameFramework::GUIRenameProfileWindowBase> {
public:
    GUIRenameProfileWindow(VarnelEngine::GUIWindow* parent, VarnelEngine::Engine* engine,
                           GameFramework::SoundBank* soundBank, const GameData* models,
                           GUIMenuWindowManager* manager,
                           GameFramework::ProfileManagerBase* profiles);

    void Update() override;
    // From the profile list the old name is stored and put into the edit box; back from a
    // name conflict the edit box keeps what was typed.
    void Show(GameFramework::RenameProfileOrigin mode, const std::u16string& name) override;

    GUIControl* GetEditBox() const { return editBox; }
    GUIControl* GetCancelButton() const { return cancelButton; }
    GUIControl* GetOkButton() const { return okButton; }
    const std::u16string& GetOldName() const { return oldName; }

private:
    GameFramework::ProfileManagerBase* profiles;
    GUIControl* editBox;
    GUIControl* cancelButton;
    GUIControl* okButton;
    std::u16string oldName;
};

}  // namespace Dewdrop
