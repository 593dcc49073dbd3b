#pragma once

#include <functional>
#include <string>

#include "framework/GUILevelCompleteWindowBase.h"
#include "game/LevelCompleteCount.h"
#include "game/screens/GUIMenuScreen.h"

namespace GameFramework {
class ProfileManagerBase;
}  // namespace GameFramework

namespace Dewdrop {

class LevelManager;

// Shown over the won level: the stage bar fills with the level's share, the stage's mana is
// counted and the energy left is paid into the profile's total score. Reports Done, or
// ToUpgrade when the level finished its stage.
class GUILevelCompleteWindow : public GUIMenuScreen<GameFramework::GUILevelCompleteWindowBase> {
public:
    static constexpr int kChargeScoreSound = 1;
    static constexpr int kChargeManaSound = 2;
    static constexpr VarnelEngine::GUIPoint kBonusPosition{278, 154};
    // The line saying why the level was won, between the bonus and the button.
    static constexpr VarnelEngine::GUIPoint kGoalPosition{160, 96};
    static constexpr float kGoalWidth = 480;

    // Texts of a finished stage: its name (the title here and on the stage reward) and the
    // line that replaces the level's goal.
    static std::string StageNameKey(unsigned stage);
    static std::string StageLineKey(unsigned stage);

    GUILevelCompleteWindow(VarnelEngine::GUIWindow* parent, VarnelEngine::Engine* engine,
                           GameFramework::SoundBank* soundBank, const GameData* models,
                           GUIMenuWindowManager* manager,
                           GameFramework::ProfileManagerBase* profiles, const LevelManager* levels);
    ~GUILevelCompleteWindow() override;

    void Show() override;
    void Update() override;
    void Hide() override;

    // The energy fraction the level ended with, used when nothing answers onEnergyDrain.
    void SetEnergyShare(float value) { energyShare = value; }
    float GetEnergyShare() const { return energyShare; }
    // Bonus points the won level already put into the profile and saved with it, so that
    // an end of the program during the count loses nothing; the count only shows them.
    void SetPrepaidBonus(int points) { prepaid = points; }

    // The in-game frame: asked once to drain its mana bar as the stage bar fills, and once
    // to drain its energy bar when the bonus count starts (answering the fraction it showed).
    std::function<void()> onManaDrain;
    std::function<float()> onEnergyDrain;
    // The menu background: a finished stage starts its reveal, any other level fades the
    // background back in.
    std::function<void()> onStageReveal;

    const LevelCompleteCount& GetCount() const { return count; }
    bool IsLastOfStage() const { return lastOfStage; }
    GUIControl* GetButton() const { return button; }
    GUIControl* GetPictureA() const { return pictureA; }
    GUIControl* GetPictureB() const { return pictureB; }
    VarnelEngine::GUIWindow* GetBarWindow() const { return barWindow; }
    VarnelEngine::GUIWindow* GetBarTextWindow() const { return barText; }
    VarnelEngine::GUIWindow* GetBonusWindow() const { return bonusText; }
    VarnelEngine::GUIWindow* GetGoalWindow() const { return goalText; }
    // The captions of this frame.
    std::u16string GetManaCaption() const;
    std::u16string GetBonusCaption() const;

private:
    void UseOwnFrame(VarnelEngine::GUIWindow* parent);
    void Loop(int sound, bool on, bool& playing);
    void Pay(int points);
    void Close();
    void ShowBar();

    GameFramework::ProfileManagerBase* profiles;
    const LevelManager* levels;
    LevelCompleteCount count;
    GUIControl* button = nullptr;
    GUIControl* pictureA = nullptr;
    GUIControl* pictureB = nullptr;
    GUIControl* barBackground = nullptr;
    VarnelEngine::GUIWindow* barWindow = nullptr;
    VarnelEngine::GUIWindow* barText = nullptr;
    VarnelEngine::GUIWindow* bonusText = nullptr;
    int prepaid = 0;
    VarnelEngine::GUIWindow* goalText = nullptr;
    bool lastOfStage = false;
    bool closing = false;
    bool manaLoop = false;
    bool scoreLoop = false;
    bool paid = false;
    float energyShare = 1.0f;
};

}  // namespace Dewdrop
