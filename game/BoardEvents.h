#pragma once

#include <string>

namespace Dewdrop {

class Cell;

// What the board tells its companions: the sound bank, the guide character and the
// floating texts. The game logic forwards these to the real objects.
class BoardEvents {
public:
    virtual ~BoardEvents() = default;
    virtual void PlaySound(const std::string& name) = 0;
    // A floating "+points" text at the cell.
    virtual void ShowScore(const Cell& cell, int points) = 0;
    // The level was completed in this step with that many layers cleaned.
    virtual void LevelCompleted(int layersCleaned) = 0;
    // The level failed in this step: the character's current line is dismissed.
    virtual void LevelFailed() = 0;
    // Praise level 0..3 chosen after a step that did not complete the level.
    virtual void Praise(int level) = 0;
};

}  // namespace Dewdrop
