#pragma once

#include "game/GameLogic.h"

namespace Dewdrop {

// A bot that plays a level through the player's input path: it puts the cursor on a cell's
// screen point and presses "MOUSE1", one click per frame.
class AutoPlayer {
public:
    enum Strategy { Greedy, RandomMove };

    struct Move {
        Cell* from = nullptr;
        Cell* to = nullptr;
        int gain = 0;       // immediate mana
        int destroyed = 0;  // butterflies in the groups it makes
    };

    explicit AutoPlayer(Strategy strategy) : strategy(strategy) {}
    virtual ~AutoPlayer() = default;

    // The input for this frame; call before GameLogic::Update.
    PlayerInput NextInput(const GameLogic& logic, float dt);
    // Legal exchanges in board order: each makes a group of three or more.
    static std::vector<Move> FindMoves(const Board& board);
    // No combination pending and no butterfly on the board moving.
    static bool IsQuiet(const Board& board);
    // Seconds spent waiting on a quiet board without any legal exchange.
    float GetStuckSeconds() const { return stuckSeconds; }

private:
    PlayerInput ClickAt(const GameLogic& logic, const Cell* cell) const;

    Strategy strategy;
    Move pending;
    int phase = 0;  // 0 choose, 1 second click due, 2 waiting for the board to settle
    float stuckSeconds = 0.0f;
};

}  // namespace Dewdrop
