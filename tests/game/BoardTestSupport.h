/*
 * Builds boards for the game tests and drives them frame by frame. MakeLayout turns a list of
 * planned cells into a BoardLayout, and Rectangle produces plans for a filled block of the
 * doubled-row grid. Harness owns a Board together with its score keeper, bonus manager, item pool
 * and a RecordingEvents sink that stores every board callback. A test paints butterfly colours
 * with Paint, steps fixed 1/60 s frames through Frame, Click or Exchange, and reads results
 * through At, ColorAt and the recorded events. The members are declared so that score, bonuses,
 * items and events already exist when the constructor body builds the board from them.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/kernel/Random.h"
#include "framework/ScoreKeeper.h"
#include "game/Board.h"
#include "game/BoardEvents.h"
#include "game/BonusManager.h"
#include "game/Item.h"
#include "game/ItemManager.h"

namespace DewdropTest {

using namespace Dewdrop;

// One planned cell; type, closed and blocked are copied straight into the CellRecord, and the
// defaults give an open, unblocked type 1 cell.
struct CellPlan {
    unsigned x, y;
    int type = 1;
    bool closed = false;
    bool blocked = false;
};

// Width and height are one more than the largest x and y seen, so cells (0,0), (1,1) and (2,0)
// give a 3 by 2 layout; a nonzero width or height argument replaces the derived value, and zero
// keeps it.
inline BoardLayout MakeLayout(const std::vector<CellPlan>& plan, unsigned width = 0,
                              unsigned height = 0) {
    BoardLayout layout;
    for (const CellPlan& s : plan) {
        CellRecord r;
        r.type = s.type;
        r.closed = s.closed;
        r.blocked = s.blocked;
        r.x = s.x;
        r.y = s.y;
        // Cells sit 30 units apart in x and 17 in y, so cell (2,1) lands at (60, 17, 0).
        r.position = {s.x * 30.0f, s.y * 17.0f, 0.0f};
        layout.cells.push_back(r);
        layout.width = std::max(layout.width, s.x + 1);
        layout.height = std::max(layout.height, s.y + 1);
    }
    if (width)
        layout.width = width;
    if (height)
        layout.height = height;
    return layout;
}

// A filled rectangle of the doubled-row grid: columns 0..w-1, rows with x + y even.
inline std::vector<CellPlan> Rectangle(unsigned w, unsigned h, int type = 1) {
    std::vector<CellPlan> plan;
    for (unsigned x = 0; x < w; ++x) {
        // Starting each column at x % 2 and stepping by two keeps x + y even: w = 3, h = 3 gives
        // (0,0), (0,2), (1,1), (2,0), (2,2).
        for (unsigned y = x % 2; y < h; y += 2)
            plan.push_back({x, y, type});
    }
    return plan;
}

// Stores each board callback in order for later assertions; completedLayers stays -1 until
// LevelCompleted is called.
class RecordingEvents : public BoardEvents {
public:
    void PlaySound(const std::string& name) override { sounds.push_back(name); }
    void ShowScore(const Cell& cell, int points) override {
        // Each entry pairs the index of the scoring cell with the points shown.
        scores.push_back({static_cast<int>(cell.GetIndex()), points});
    }
    void LevelCompleted(int layers) override { completedLayers = layers; }
    void LevelFailed() override { failed = true; }
    void Praise(int level) override { praises.push_back(level); }
    // True if the sound was played at least once, anywhere in the recorded order.
    bool Heard(const std::string& name) const {
        return std::find(sounds.begin(), sounds.end(), name) != sounds.end();
    }

    std::vector<std::string> sounds;
    std::vector<std::pair<int, int>> scores;
    std::vector<int> praises;
    int completedLayers = -1;
    bool failed = false;
};

inline void RegisterScoreEvents(GameFramework::ScoreKeeper& keeper) {
    // Event ids 0 to 6 get these point values in order; the loop count must match the seven
    // entries.
    const int points[7] = {10, 100, 200, 150, 250, 500, 1000};
    for (int i = 0; i < 7; ++i)
        keeper.RegisterEvent(i, points[i]);
}

// A board with all its companions; colours can be painted for exact situations.
struct Harness {
    // The random seed is set before the board is built, so any random draws made while
    // constructing it repeat for the same seed; the item pool is built from bonuses, which is
    // declared earlier and therefore already constructed.
    explicit Harness(const BoardLayout& layout, int colors = 5, bool relax = false,
                     float energyFactor = 1.0f, std::uint32_t seed = 1)
        : items(bonuses, 5.5f) {
        VarnelEngine::SetRandomSeed(seed);
        RegisterScoreEvents(score);
        board = std::make_unique<Board>(layout, colors, score, bonuses, items, &events, relax,
                                        energyFactor, nullptr);
    }

    // colors[i] for cell i; -1 leaves the cell without a butterfly.
    void Paint(const std::vector<int>& colors) {
        // Cells are matched to colours by their order in GetCells; only the first colors.size()
        // cells are repainted and the rest keep their butterflies.
        for (std::size_t i = 0; i < colors.size(); ++i) {
            Cell* cell = board->GetCells()[i].get();
            // The old butterfly is sent away and the cell cleared first, so a cell never holds two
            // items and a -1 leaves it empty.
            if (Item* old = board->GetItem(cell))
                old->FlyAway();
            board->SetItem(cell, nullptr);
            if (colors[i] < 0)
                continue;
            Item* item = items.Take(colors[i]);
            board->SetItem(cell, item);
            item->Appear(board->GetRestingPoint(cell));
            // A blocked cell gets its butterfly webbed, so painting reproduces the blocked state
            // along with the colour.
            if (cell->IsBlocked())
                item->SetWebbed(true);
        }
        // The pool is settled before FindTips so the board searches the finished colours, with
        // every butterfly at its resting point.
        Settle();
        board->FindTips();
    }
    // Advances only the item pool, not the board or bonuses; the default 4 s is 240 steps of kDt.
    void Settle(float seconds = 4.0f) {
        for (float t = 0; t < seconds; t += kDt)
            items.Update(kDt);
    }
    // The board sees the input first, then items and bonuses move by the same step.
    void Frame(const BoardInput& input = {}) {
        board->Update(input, kDt);
        items.Update(kDt);
        bonuses.Update(kDt);
    }
    // Runs frames until no combination is pending (or the time runs out).
    void RunUntilQuiet(float seconds = 10.0f) {
        // The check follows the frame, so at least one frame always runs; the default 10 s allows
        // up to 600 frames.
        for (float t = 0; t < seconds; t += kDt) {
            Frame();
            if (board->GetCombinations().empty())
                break;
        }
    }
    Cell* At(unsigned x, unsigned y) const { return board->FindCell(x, y); }
    // Gives -1 for a cell without a butterfly.
    int ColorAt(unsigned x, unsigned y) const {
        Item* item = board->GetItem(At(x, y));
        return item ? item->GetColor() : -1;
    }
    // One frame with the mouse pressed and held over the cell.
    void Click(Cell* cell) {
        BoardInput input;
        input.picked = cell;
        input.mousePressed = true;
        input.mouseHeld = true;
        Frame(input);
    }
    // Two clicks on consecutive frames with no frame between them.
    void Exchange(Cell* a, Cell* b) {
        Click(a);
        Click(b);
    }

    static constexpr float kDt = 1.0f / 60.0f;
    GameFramework::ScoreKeeper score;
    BonusManager bonuses;
    ItemManager items;
    RecordingEvents events;
    std::unique_ptr<Board> board;
};

}  // namespace DewdropTest
