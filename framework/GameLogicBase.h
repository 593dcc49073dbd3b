#pragma once

#include "framework/ScoreKeeper.h"

namespace VarnelEngine {
class MessageManager;
class Timer;
class TimerManager;
}  // namespace VarnelEngine

namespace GameFramework {

class SoundBank;
struct StageRecordBase;
struct LevelRecordBase;

// One level being played, as the flow of screens sees it: a state that the screens set and
// the level reports through, the level's score keeper, its timer and the carried value.
class GameLogicBase {
public:
    enum State : int { Playing = 0, Paused = 1, Won = 2, Lost = 3 };

    // Every service may be null in tests. The level timer starts at 0, paused.
    GameLogicBase(VarnelEngine::MessageManager* log, VarnelEngine::TimerManager* timerManager,
                  SoundBank* soundBank, const StageRecordBase* stage, const LevelRecordBase* level,
                  int carriedValue);
    virtual ~GameLogicBase();

    GameLogicBase(const GameLogicBase&) = delete;
    GameLogicBase& operator=(const GameLogicBase&) = delete;

    virtual void Update() = 0;
    // Raises the state-changed flag when the state differs from the old one.
    virtual void SetState(int value);

    int GetState() const { return state; }
    bool IsStateChanged() const { return stateChanged; }
    void ClearStateChanged() { stateChanged = false; }
    ScoreKeeper& GetScoreKeeper() { return scoreKeeper; }
    const StageRecordBase* GetStage() const { return stage; }
    const LevelRecordBase* GetLevel() const { return level; }
    VarnelEngine::Timer* GetLevelTimer() const { return levelTimer; }
    int GetCarriedValue() const { return carriedValue; }
    void SetCarriedValue(int value) { carriedValue = value; }

protected:
    VarnelEngine::MessageManager* log;
    VarnelEngine::TimerManager* timerManager;
    SoundBank* soundBank;
    VarnelEngine::Timer* levelTimer = nullptr;
    ScoreKeeper scoreKeeper;
    const StageRecordBase* stage;
    const LevelRecordBase* level;
    int carriedValue;
    int reserved = 0;
    int state = Playing;
    bool stateChanged = false;
};

}  // namespace GameFramework
