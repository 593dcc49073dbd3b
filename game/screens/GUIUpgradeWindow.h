#pragma once

#include <functional>

#include "framework/GUIUpgradeWindowBase.h"

namespace VarnelEngine {
class Engine;
class GUIWindow;
}  // namespace VarnelEngine

namespace Dewdrop {

class GUIMenuWindowManager;

// The place the player restores, with the guide character talking about the finished stage.
// A click after the first second closes it; it reports ToMainMenu when opened from the main
// menu and ToStageComplete after a level.
class GUIUpgradeWindow : public GameFramework::GUIUpgradeWindowBase {
public:
    static constexpr float kClickDelay = 1.0f;
    static constexpr float kHintDelay = 2.5f;
    static constexpr float kHintY = 24;

    GUIUpgradeWindow(VarnelEngine::GUIWindow* parent, VarnelEngine::Engine* engine,
                     GUIMenuWindowManager* manager);
    ~GUIUpgradeWindow() override;

    void Open(GameFramework::UpgradeOrigin value) override;
    void Update() override;
    void Hide() override;

    // Whether the guide character is speaking; the time stands still meanwhile.
    std::function<bool()> isCharacterSpeaking;
    // Once per opening, when the player leaves (or the window is hidden): the guide must stop
    // talking and go, so that no line of this place stays over the next screen.
    std::function<void()> onLeave;

    float GetTime() const { return time; }
    float GetHintAlpha() const { return hintAlpha; }
    bool IsUp() const { return up; }
    bool IsClosing() const { return closing; }
    VarnelEngine::GUIWindow* GetLayer() const { return layer; }

private:
    void Finish();
    void Leave();

    VarnelEngine::Engine* engine;
    GUIMenuWindowManager* manager;
    VarnelEngine::GUIWindow* layer = nullptr;
    bool waiting = false;
    bool up = false;
    bool closing = false;
    bool left = true;  // nothing to leave before the first opening
    float time = 0;
    float closeTime = 0;
    float hintAlpha = 0;
    float hintAtClose = 0;
};

}  // namespace Dewdrop
