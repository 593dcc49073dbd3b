#pragma once

#include <functional>
#include <string>

#include "engine/gui/GUIWindow.h"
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
    // The restored place in its frame, right of the guide and above its bubble, so nothing
    // of it is hidden; the stage's picture is drawn at one texel per pixel at 1024 x 768.
    static constexpr const char* kFrameModel = "ui\\menus\\models\\upgrade\\frame.mlf";
    static constexpr const char* kPictureModel = "ui\\menus\\models\\controls\\upgrade.mlf";
    static constexpr VarnelEngine::GUIPoint kPictureAt{280, 200};
    static constexpr VarnelEngine::GUIPoint kPictureScale{1.25f, 1.25f};
    static constexpr float kFadeTime = 0.4f;

    GUIUpgradeWindow(VarnelEngine::GUIWindow* parent, VarnelEngine::Engine* engine,
                     GUIMenuWindowManager* manager);
    ~GUIUpgradeWindow() override;

    void Open(GameFramework::UpgradeOrigin value) override;
    // The finished stage, whose place and name the window shows; set before Open.
    void SetStage(int value) { stage = value; }
    int GetStage() const { return stage; }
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
    VarnelEngine::GUIWindow* GetPicture() const { return picture; }
    float GetPictureAlpha() const { return pictureAlpha; }

private:
    void Finish();
    void Leave();
    void ShowPlace(float alpha);
    bool AfterStage() const { return origin == GameFramework::UpgradeOrigin::AfterLevel; }

    VarnelEngine::Engine* engine;
    GUIMenuWindowManager* manager;
    VarnelEngine::GUIWindow* layer = nullptr;
    VarnelEngine::GUIWindow* frame = nullptr;
    VarnelEngine::GUIWindow* picture = nullptr;
    int stage = 0;
    float shownTime = 0;
    float pictureAlpha = 0;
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
