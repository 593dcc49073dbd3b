#pragma once

#include "framework/GUIDeleteProfileWindowBase.h"
#include "game/screens/GUIMenuScreen.h"

namespace GameFramework {
class ProfileManagerBase;
}  // namespace GameFramework

namespace Dewdrop {

// Asks whether to delete the selected profile.
class GUIDeleteProfileWindow : public GUIMenuScreen<GameFramework::GUIDeleteProfileWindowBase> {
public:
    GUIDeleteProfileWindow(VarnelEngine::GUIWindow* parent, VarnelEngine::Engine* engine,
                           GameFramework::SoundBank* soundBank, const GameData* models,
                           GUIMenuWindowManager* manager,
                           GameFramework::ProfileManagerBase* profiles);

    void Update() override;
    void Show(const std::u16string& name) override;

    // Line i of the question with "%PROFILE_NAME%" replaced by the quoted name.
    std::u16string GetLine(int i) const;
    GUIControl* GetNoButton() const { return noButton; }
    GUIControl* GetYesButton() const { return yesButton; }

private:
    GameFramework::ProfileManagerBase* profiles;
    GUIControl* noButton;
    GUIControl* yesButton;
};

}  // namespace Dewdrop
