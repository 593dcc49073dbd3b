/*
 * Declares the relax-mode offer: Show fills lineCount from the text, Update draws that many lines,
 * and a Yes sets relaxMode on the current profile.
 */
#pragma once

#include "framework/GUIRelaxWindowBase.h"
#include "game/screens/GUIMenuScreen.h"

namespace GameFramework {
class ProfileManagerBase;
}  // namespace GameFramework

namespace Dewdrop {

// Offers relax mode (levels without a time limit) after a lost game.
class GUIRelaxWindow : public GUIMenuScreen<GameFramework::GUIRelaxWindowBase> {
public:
    GUIRelaxWindow(VarnelEngine::GUIWindow* parent, VarnelEngine::Engine* engine,
                   GameFramework::SoundBank* soundBank, const GameData* models,
                   GUIMenuWindowManager* manager, GameFramework::ProfileManagerBase* profiles);
    ~GUIRelaxWindow() override;

    void Update() override;
    void Show() override;

    GUIControl* GetYesButton() const { return yesButton; }
    GUIControl* GetNoButton() const { return noButton; }
    int GetLineCount() const { return lineCount; }

private:
    // Used to find the current profile when Yes is clicked; if null, Yes only returns to the menu.
    GameFramework::ProfileManagerBase* profiles;
    GUIControl* yesButton = nullptr;
    GUIControl* noButton = nullptr;
    // Zero until the first Show, so an Update before it draws no body text.
    int lineCount = 0;
};

}  // namespace Dewdrop
