/*
 * Finds the legal exchanges on a board by trying each adjacent pair of movable cells with
 * different colours as if swapped, then flood-filling the same-colour groups through both ends. It
 * turns a chosen exchange into click input. NextInput runs a three-phase cycle: it picks a move
 * and clicks its first cell, clicks the second cell on the next call, then returns empty input
 * until IsQuiet reports the board settled. The board is only read here; the exchange happens when
 * the game processes those clicks.
 */
#include "game/AutoPlayer.h"

#include <vector>

#include "engine/kernel/Random.h"
#include "game/Item.h"

namespace Dewdrop {

namespace {

// The same-colour group through start, with the colours of a and b exchanged.
void GroupAfterSwap(const Board& board, const Cell* start, const Cell* a, const Cell* b,
                    std::vector<const Cell*>& group) {
    // Reads colours as if a and b had been exchanged, so the board is never modified; a cell
    // without an item gives -1, which matches no colour.
    auto colorOf = [&](const Cell* c) {
        const Cell* source = c == a ? b : c == b ? a : c;
        const Item* item = board.GetItem(source);
        return item ? item->GetColor() : -1;
    };
    group.clear();
    int color = colorOf(start);
    if (color < 0)
        return;
    std::vector<char> seen(board.GetCells().size(), 0);
    group.push_back(start);
    seen[start->GetIndex()] = 1;
    for (std::size_t i = 0; i < group.size(); ++i) {
        for (int d = 0; d < 6; ++d) {
            const Cell* n = board.GetNeighbour(group[i], d);
            if (n && !seen[n->GetIndex()] && colorOf(n) == color) {
                seen[n->GetIndex()] = 1;
                group.push_back(n);
            }
        }
    }
}

bool Movable(const Board& board, const Cell* cell) {
    const Item* item = board.GetItem(cell);
    return item && !item->IsBusy() && !cell->IsBlocked();
}

}  // namespace

std::vector<AutoPlayer::Move> AutoPlayer::FindMoves(const Board& board) {
    std::vector<Move> moves;
    std::vector<const Cell*> group;
    for (const auto& cell : board.GetCells()) {
        Cell* s = cell.get();
        if (!Movable(board, s))
            continue;
        for (int d = 0; d < 6; ++d) {
            Cell* h = board.GetNeighbour(s, d);
            // Only the neighbour with the higher index is taken, so each unordered pair is tried
            // once.
            if (!h || h->GetIndex() < s->GetIndex() || !Movable(board, h))
                continue;
            // An exchange of equal colours changes nothing, and Board::Update never attempts one.
            if (board.GetItem(s)->GetColor() == board.GetItem(h)->GetColor())
                continue;
            int destroyed = 0, layers = 0;
            // After the swap the two ends hold different colours, so their groups cannot share a
            // cell and nothing is counted twice.
            for (const Cell* end : {s, h}) {
                GroupAfterSwap(board, end, s, h, group);
                if (group.size() < 3)
                    continue;
                destroyed += static_cast<int>(group.size());
                for (const Cell* c : group) {
                    // Example: a new group of three with two layered cells gives destroyed 3,
                    // layers 2 and a gain of 2.
                    if (c->GetType() != Empty && !c->IsBlocked())
                        ++layers;
                }
            }
            if (destroyed == 0)
                continue;
            moves.push_back({s, h, Board::ComputeManaGain(destroyed, layers), destroyed});
        }
    }
    return moves;
}

bool AutoPlayer::IsQuiet(const Board& board) {
    if (!board.GetCombinations().empty())
        return false;
    for (const Item* item : board.GetItems()) {
        if (item && (item->IsBusy() || !item->IsSettled()))
            return false;
    }
    return true;
}

PlayerInput AutoPlayer::ClickAt(const GameLogic& logic, const Cell* cell) const {
    PlayerInput input;
    logic.GetCellScreenPoint(*cell, input.cursorX, input.cursorY);
    // With both flags set, Board::Update treats the click as a fresh press, which can select,
    // exchange or reselect.
    input.mouseHeld = true;
    input.mousePressed = true;
    return input;
}

PlayerInput AutoPlayer::NextInput(const GameLogic& logic, float dt) {
    const Board& board = logic.GetBoard();
    if (phase == 1) {
        phase = 2;
        return ClickAt(logic, pending.to);
    }
    // After the second click, waits until the exchange and the combinations it made have finished.
    if (phase == 2 && !IsQuiet(board))
        return {};
    phase = 0;
    if (logic.GetState() != GameLogic::Playing || !IsQuiet(board) || board.IsLevelComplete() ||
        board.IsLevelFailed()) {
        return {};
    }
    std::vector<Move> moves = FindMoves(board);
    // Nothing here resets stuckSeconds, so it sums every quiet frame that had no move.
    if (moves.empty()) {
        stuckSeconds += dt;
        return {};
    }
    // Highest gain wins, ties go to more butterflies destroyed, and full ties keep the earliest
    // move in board order.
    if (strategy == Greedy) {
        pending = moves.front();
        for (const Move& m : moves) {
            if (m.gain > pending.gain ||
                (m.gain == pending.gain && m.destroyed > pending.destroyed)) {
                pending = m;
            }
        }
    } else {
        pending = moves[VarnelEngine::RandomBelow(static_cast<int>(moves.size()))];
    }
    phase = 1;
    return ClickAt(logic, pending.from);
}

}  // namespace Dewdrop
