/*
 * Declares the exit question with its two buttons and the quitting flag that, once "YES" is
 * clicked, makes Update wait for the window to go before reporting Quit.
 */
#pragma once

#include "framework/GUIExitWindowBase.h"
#include "game/screens/GUIMenuScreen.h"

namespace Dewdrop {

// Asks whether to quit; "YES" quits once the window has faded away.
class GUIExitWindow : public GUIMenuScreen<GameFramework::GUIExitWindowBase> {
public:
    GUIExitWindow(VarnelEngine::GUIWindow* parent, VarnelEngine::Engine* engine,
                  GameFramework::SoundBank* soundBank, const GameData* models,
                  GUIMenuWindowManager* manager);

    void Update() override;
    void Show(GameFramework::ExitOrigin origin) override;

    GUIControl* GetNoButton() const { return noButton; }
    GUIControl* GetYesButton() const { return yesButton; }

private:
    GUIControl* noButton;
    GUIControl* yesButton;
    // Set by "YES" and cleared by Show; while set, Update draws nothing and only checks whether it
    // may report Quit.
    bool quitting = false;
};

}  // namespace Dewdrop
