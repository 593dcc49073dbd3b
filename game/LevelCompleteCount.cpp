/*
 * Start places the bar at the stages' share before this level. Once the window has faded in,
 * Update drains mana once and sends the bar toward the share including this level. After that,
 * Update waits kBonusDelay, asks once for the energy share and raises the bonus each frame toward
 * EnergyBonusAt at the elapsed time. Finish jumps straight to the end state. Relax mode stops
 * before any bonus.
 */
#include "game/LevelCompleteCount.h"

#include <algorithm>
#include <cmath>

#include "game/GameLogic.h"

namespace Dewdrop {

float LevelCompleteCount::Fraction(int value) const {
    // A stage without weight counts as full.
    return total > 0 ? static_cast<float>(value) / static_cast<float>(total) : 1.0f;
}

void LevelCompleteCount::Start(int stageWeight, int weightUpTo, int levelWeight, int scorePotential,
                               bool relaxMode) {
    total = std::max(stageWeight, 0);
    // The clamps keep 0 <= weight <= upTo <= total: T 10, D 6 and w 2 start the bar at 0.4 with a
    // target of 0.6.
    upTo = std::clamp(weightUpTo, 0, total);
    weight = std::clamp(levelWeight, 0, upTo);
    before = upTo - weight;
    potential = scorePotential;
    relax = relaxMode;
    bar.Set(Fraction(before));
    // The speed scales with the level's share: 0.45 x 2 / 10 gives 0.09.
    bar.SetSpeed(total > 0 ? kBarSpeed * static_cast<float>(weight) / total : 0.0f);
    filling = false;
    filledOnce = false;
    energyTaken = false;
    energyShare = 0.0f;
    time = 0.0f;
    bonus = 0;
}

float LevelCompleteCount::GetFilled() const {
    if (total <= 0 || weight <= 0) {
        return 1.0f;  // an empty share is filled from the start
    }
    const float share = static_cast<float>(weight) / total;
    // With a bar at 0.5, a start of 0.4 and a share of 0.2, the level is half filled.
    return std::clamp((bar.GetValue() - Fraction(before)) / share, 0.0f, 1.0f);
}

int LevelCompleteCount::GetManaCounted() const {
    // kRest makes a nearly full bar count fully: 40 + int(20 x (0.9999 + 0.0001)) = 60.
    return 10 * before + static_cast<int>(10.0f * weight * (GetFilled() + kRest));
}

float LevelCompleteCount::GetBonusAlpha() const {
    return std::clamp((time - kBonusDelay) / 0.5f, 0.0f, 1.0f);
}

void LevelCompleteCount::TakeEnergy() {
    if (energyTaken) {
        return;
    }
    energyTaken = true;
    // A NaN or infinite answer becomes 0; other answers are clamped to 0 to 1.
    energyShare = ShareOf(onEnergyDrain ? onEnergyDrain() : 1.0f);
}

float LevelCompleteCount::ShareOf(float energyShare) {
    return std::isfinite(energyShare) ? std::clamp(energyShare, 0.0f, 1.0f) : 0.0f;
}

int LevelCompleteCount::FinalBonus(int scorePotential, float energyShare, bool relaxMode) {
    return relaxMode ? 0 : GameLogic::EnergyBonusAt(scorePotential, kEndTime, ShareOf(energyShare));
}

int LevelCompleteCount::CountBonus(Step& step) {
    const int value = energyTaken ? GameLogic::EnergyBonusAt(potential, time, energyShare) : 0;
    // Only increases are added, so the shown bonus never drops.
    const int added = std::max(value - bonus, 0);
    bonus += added;
    step.bonusAdded += added;
    step.bonusRising = added > 0;
    return added;
}

LevelCompleteCount::Step LevelCompleteCount::Update(float dt, bool fadedIn) {
    Step step;
    if (fadedIn && !filling) {
        filling = true;
        if (onManaDrain) {
            onManaDrain();
        }
        bar.SetTarget(Fraction(upTo));
    }
    step.barMoving = bar.Update(dt) > kRest;
    // kRest gives a small tolerance, and filledOnce stays set once reached.
    if (filling && GetFilled() >= 1.0f - kRest) {
        filledOnce = true;
    }
    if (relax || !filledOnce) {
        return step;
    }
    time += dt;
    if (time >= kBonusDelay) {
        TakeEnergy();
    }
    CountBonus(step);
    return step;
}

LevelCompleteCount::Step LevelCompleteCount::Finish() {
    Step step;
    if (!filling) {
        filling = true;
        if (onManaDrain) {
            onManaDrain();
        }
    }
    bar.Set(Fraction(upTo));
    filledOnce = true;
    if (relax) {
        return step;
    }
    TakeEnergy();
    // Pushing the time to kEndTime makes the result match FinalBonus for the same share.
    time = std::max(time, kEndTime);
    CountBonus(step);
    // The final jump is not reported as a rising count.
    step.bonusRising = false;
    return step;
}

}  // namespace Dewdrop
