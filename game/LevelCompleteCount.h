#pragma once

#include <functional>

#include "game/GUIGameLogicProgress.h"

namespace Dewdrop {

// The counting of the level complete screen, free of any drawing: the stage bar filling
// with the level's share, the mana caption counted along, and the energy left turned into
// bonus score.
class LevelCompleteCount {
public:
    static constexpr float kBarSpeed = 0.45f;
    static constexpr float kBonusDelay = 0.5f;
    static constexpr float kRest = 0.0001f;

    // What one frame did, for the sounds and the profile.
    struct Step {
        bool barMoving = false;
        bool bonusRising = false;
        int bonusAdded = 0;
    };

    // stageWeight T, weightUpTo D (this level included), levelWeight w.
    void Start(int stageWeight, int weightUpTo, int levelWeight, int scorePotential,
               bool relaxMode);
    // fadedIn: the window has fully faded in (the bar only fills from then on).
    Step Update(float dt, bool fadedIn);
    // The click on the button: the bar and the bonus jump to their final values.
    Step Finish();
    // The bonus the count ends with for an energy fraction r: what Finish pays.
    static int FinalBonus(int scorePotential, float energyShare, bool relaxMode);

    // Asked once, when the bar starts to fill.
    std::function<void()> onManaDrain;
    // Asked once, when the bonus count starts; answers the energy fraction r the level
    // still showed. Without it the whole energy counts (r = 1).
    std::function<float()> onEnergyDrain;

    float GetBar() const { return bar.GetValue(); }
    float GetBarTarget() const { return bar.GetTarget(); }
    float GetBarSpeed() const { return bar.GetSpeed(); }
    // The part of this level's share already filled (0 to 1).
    float GetFilled() const;
    int GetManaCounted() const;
    int GetManaTotal() const { return 10 * total; }
    bool IsBonusShown() const { return !relax && filledOnce; }
    float GetBonusAlpha() const;
    int GetBonus() const { return bonus; }
    float GetTime() const { return time; }
    bool IsRelaxMode() const { return relax; }

private:
    static constexpr float kEndTime = 1000.0f;  // far beyond any bonus the energy can give

    float Fraction(int weight) const;
    static float ShareOf(float energyShare);
    void TakeEnergy();
    int CountBonus(Step& step);

    GUIGameLogicProgress bar{0.0f};
    int total = 0;
    int upTo = 0;
    int weight = 0;
    int before = 0;
    int potential = 0;
    bool relax = false;
    bool filling = false;
    bool filledOnce = false;
    bool energyTaken = false;
    float energyShare = 0.0f;
    float time = 0.0f;
    int bonus = 0;
};

}  // namespace Dewdrop
