/*
 * Declares the first-run screen that asks for a player name and turns it into a profile; the three
 * controls it creates are exposed through getters.
 */
#pragma once

#include "framework/GUIWelcomeWindowBase.h"
#include "game/screens/GUIMenuScreen.h"

namespace GameFramework {
class ProfileManagerBase;
}  // namespace GameFramework

namespace Dewdrop {

// Asks a first player for a name and creates the profile.
class GUIWelcomeWindow : public GUIMenuScreen<GameFramework::GUIWelcomeWindowBase> {
public:
    GUIWelcomeWindow(VarnelEngine::GUIWindow* parent, VarnelEngine::Engine* engine,
                     GameFramework::SoundBank* soundBank, const GameData* models,
                     GUIMenuWindowManager* manager, GameFramework::ProfileManagerBase* profiles);

    void Update() override;
    void Show() override;

    GUIControl* GetEditBox() const { return editBox; }
    GUIControl* GetExitButton() const { return exitButton; }
    GUIControl* GetOkButton() const { return okButton; }

private:
    // May be null; the screen then skips every profile call and still finishes.
    GameFramework::ProfileManagerBase* profiles;
    // All three are set in the constructor and are dereferenced without a null check in Show and
    // Update.
    GUIControl* editBox;
    GUIControl* exitButton;
    GUIControl* okButton;
};

}  // namespace Dewdrop
