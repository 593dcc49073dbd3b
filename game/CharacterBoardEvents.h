#pragma once

#include "game/BoardEvents.h"

namespace Dewdrop {

class Character;

// Hands the board's events to the guide character (praise, level end, dismiss on failure)
// and every event on to the next listener, if any (the level screen's floating texts).
class CharacterBoardEvents : public BoardEvents {
public:
    explicit CharacterBoardEvents(Character* character, BoardEvents* next = nullptr)
        : character(character), next(next) {}

    void SetNext(BoardEvents* value) { next = value; }
    BoardEvents* GetNext() const { return next; }

    void PlaySound(const std::string& name) override;
    void ShowScore(const Cell& cell, int points) override;
    void LevelCompleted(int layersCleaned) override;
    void LevelFailed() override;
    void Praise(int level) override;

private:
    Character* character;
    BoardEvents* next;
};

}  // namespace Dewdrop
