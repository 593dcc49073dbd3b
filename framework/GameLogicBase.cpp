/*
 * Base of a level's logic. The constructor logs the level being loaded and creates a level timer
 * at zero, paused. The destructor removes that timer from its manager. SetState records whether
 * the state changed since the flag was last cleared.
 */
#include "framework/GameLogicBase.h"

#include <string>

#include "engine/kernel/MessageManager.h"
#include "engine/kernel/Timer.h"
#include "engine/kernel/TimerManager.h"
#include "framework/LevelManagerBase.h"

namespace GameFramework {

GameLogicBase::GameLogicBase(VarnelEngine::MessageManager* log,
                             VarnelEngine::TimerManager* timerManager, SoundBank* soundBank,
                             const StageRecordBase* stage, const LevelRecordBase* level,
                             int carriedValue)
    : log(log),
      timerManager(timerManager),
      soundBank(soundBank),
      stage(stage),
      level(level),
      carriedValue(carriedValue) {
    if (log) {
        log->Message("");
        if (level) {
            // Stage and level are stored zero-based. Stage 0, level 2 logs "Loading level 1-3...".
            log->Message("Loading level " + std::to_string(level->stage + 1) + "-" +
                         std::to_string(level->level + 1) + "...");
        }
    }
    if (timerManager) {
        levelTimer = timerManager->Create(false, 0.0f);
        levelTimer->Reset(0.0f);
        // The level starts frozen; the derived logic resumes it when play begins.
        levelTimer->SetPaused(true);
    }
}

GameLogicBase::~GameLogicBase() {
    // Both are checked because the timer manager may be null, and then no timer was created.
    if (timerManager && levelTimer) {
        timerManager->Remove(levelTimer);
    }
}

void GameLogicBase::SetState(int value) {
    // Setting the same state leaves the flag alone. The flag stays raised until ClearStateChanged,
    // so two changes before a clear read as one.
    if (value != state) {
        stateChanged = true;
    }
    state = value;
}

}  // namespace GameFramework
