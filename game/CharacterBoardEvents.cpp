/*
 * Passes each board event along a chain: level completion, level failure and praise are first
 * given to the guide character, when one is set, and then every event, including sounds and
 * scores, goes on to the next listener when one is set.
 */
#include "game/CharacterBoardEvents.h"

#include "game/Character.h"

namespace Dewdrop {

void CharacterBoardEvents::PlaySound(const std::string& name) {
    if (next) {
        next->PlaySound(name);
    }
}

void CharacterBoardEvents::ShowScore(const Cell& cell, int points) {
    if (next) {
        next->ShowScore(cell, points);
    }
}

// The character's level end runs before the next listener hears of the completion, and a null
// character or null next listener is simply skipped.
void CharacterBoardEvents::LevelCompleted(int layersCleaned) {
    if (character) {
        character->LevelEnd();
    }
    if (next) {
        next->LevelCompleted(layersCleaned);
    }
}

void CharacterBoardEvents::LevelFailed() {
    if (character) {
        character->Dismiss();
    }
    if (next) {
        next->LevelFailed();
    }
}

void CharacterBoardEvents::Praise(int level) {
    if (character) {
        character->SetPraise(level);
    }
    if (next) {
        next->Praise(level);
    }
}

}  // namespace Dewdrop
