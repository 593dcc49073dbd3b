/*
 * Declares the continue-or-new-game screen, its button accessors and the state that Show fills in
 * and Update draws: the profile manager it reads, the three buttons, the two column windows and
 * the two prepared strings.
 */
#pragma once

#include <cstdint>

#include "framework/GUIContinueGameLogicWindowBase.h"
#include "game/screens/GUIMenuScreen.h"

namespace GameFramework {
class ProfileManagerBase;
}  // namespace GameFramework

namespace Dewdrop {

// Offered when the profile has a game in progress: go on with it or start a new one.
class GUIContinueGameLogicWindow
    : public GUIMenuScreen<GameFramework::GUIContinueGameLogicWindowBase> {
public:
    // Font index for the right-aligned level and score values; the labels use kBodyFont.
    static constexpr int kValueFont = 4;

    GUIContinueGameLogicWindow(VarnelEngine::GUIWindow* parent, VarnelEngine::Engine* engine,
                               GameFramework::SoundBank* soundBank, const GameData* models,
                               GUIMenuWindowManager* manager,
                               GameFramework::ProfileManagerBase* profiles);
    ~GUIContinueGameLogicWindow() override;

    void Update() override;
    void Show() override;

    GUIControl* GetContinueButton() const { return continueButton; }
    GUIControl* GetNewGameButton() const { return newGameButton; }
    GUIControl* GetCancelButton() const { return cancelButton; }

private:
    // May be null; Show then leaves levelText and scoreText empty.
    GameFramework::ProfileManagerBase* profiles;
    GUIControl* continueButton = nullptr;
    GUIControl* newGameButton = nullptr;
    GUIControl* cancelButton = nullptr;
    // Both columns stay null when the window was built without a GUI manager.
    VarnelEngine::GUIWindow* labelColumn = nullptr;
    VarnelEngine::GUIWindow* valueColumn = nullptr;
    // Built from the current profile in Show, such as "1-5" and "1200"; empty until then.
    std::u16string levelText;
    std::u16string scoreText;
};

}  // namespace Dewdrop
