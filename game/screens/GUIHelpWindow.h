#pragma once

#include "framework/GUIHelpWindowBase.h"
#include "game/screens/GUIMenuScreen.h"

namespace Dewdrop {

// How to play and the credits: twelve lines in groups, each group under a heading. Opened
// from a level, it leads back to it.
class GUIHelpWindow : public GUIMenuScreen<GameFramework::GUIHelpWindowBase> {
public:
    static constexpr int kLines = 12;
    static constexpr float kFirstLineY = 250;
    static constexpr int kHeadingFont = 3;

    GUIHelpWindow(VarnelEngine::GUIWindow* parent, VarnelEngine::Engine* engine,
                  GameFramework::SoundBank* soundBank, const GameData* models,
                  GUIMenuWindowManager* manager);
    ~GUIHelpWindow() override;

    void Update() override;
    void Show() override;
    void ShowOverLevel() override;

    // Where line i goes and in which font.
    static float LineY(int i);
    static int LineFont(int i);

    GUIControl* GetButton() const { return button; }

private:
    GUIControl* button = nullptr;
    bool overLevelOrigin = false;
};

}  // namespace Dewdrop
