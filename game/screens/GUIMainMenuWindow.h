#pragma once

#include <array>

#include "framework/GUIMainMenuWindowBase.h"
#include "game/screens/GUIMenuScreen.h"

namespace GameFramework {
class ProfileManagerBase;
}  // namespace GameFramework

namespace Dewdrop {

// Seven buttons that fly in one after the other; the title greets the current profile.
class GUIMainMenuWindow : public GUIMenuScreen<GameFramework::GUIMainMenuWindowBase> {
public:
    static constexpr int kButtonCount = 7;
    static constexpr float kButtonAppearSpeed = 42;
    static constexpr int kNormalFont = 7;
    static constexpr int kHighlightedFont = 8;
    static constexpr int kPushedFont = 9;

    GUIMainMenuWindow(VarnelEngine::GUIWindow* parent, VarnelEngine::Engine* engine,
                      GameFramework::SoundBank* soundBank, const GameData* models,
                      GUIMenuWindowManager* manager, GameFramework::ProfileManagerBase* profiles);
    ~GUIMainMenuWindow() override;

    void Update() override;
    void Show() override;

    // Top to bottom: start, high scores, options, profiles, show place, credits, exit.
    GUIControl* GetButton(int i) const { return buttons[std::size_t(i)]; }

private:
    GameFramework::ProfileManagerBase* profiles;
    std::array<GUIControl*, kButtonCount> buttons{};
};

}  // namespace Dewdrop
