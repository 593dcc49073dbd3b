#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/BoundingBox.h"
#include "engine/math/Vector3.h"
#include "game/BoardFile.h"
#include "game/Bonus.h"
#include "game/Cell.h"
#include "game/Combination.h"

namespace VarnelEngine {
class MessageManager;
}
namespace GameFramework {
class ScoreKeeper;
}

namespace Dewdrop {

class BoardEvents;
class BonusManager;
class Item;
class ItemManager;

// What the player does in this frame: the cell under the cursor (from picking) and "MOUSE1".
struct BoardInput {
    Cell* picked = nullptr;
    bool mouseHeld = false;
    bool mousePressed = false;
};

// One destroyed butterfly or opened cell of a resolution step.
struct DestroyedCell {
    Cell* cell = nullptr;
    bool layerCleaned = false;
    bool cellOpened = false;
    bool webRemoved = false;
    bool itemDestructionFired = false;
    bool combinationDestructionFired = false;
    bool colorDestructionFired = false;
};

// Single-cell model box placed at a cell: centre offset from the cell's centre and half
// height; a butterfly rests on top of it.
struct CellBox {
    VarnelEngine::Vector3 centre{0.0f, 0.0f, 0.0f};
    VarnelEngine::Vector3 halfSize{10.0f, 10.0f, 2.0f};
};

// Counters for tools that judge a level's pace.
struct BoardStats {
    int exchanges = 0;
    int refusedExchanges = 0;
    int resolutionSteps = 0;
    int cascades = 0;
    int regenerations = 0;
};

// The board of one level: cells, the butterflies on them and every rule of play.
class Board {
public:
    static constexpr int kMaxColors = 5;
    // After this many resolution steps in a row without mana, the next one brings a help bonus.
    static constexpr int kHelpBonusSteps = 13;
    enum ScoreEvent : int {
        ButterflyDestroyed = 0,
        LayerCleaned = 1,
        CellOpened = 2,
        WebRemoved = 3,
        ItemDestructionFired = 4,
        CombinationDestructionFired = 5,
        ColorDestructionFired = 6,
    };

    Board(const BoardLayout& layout, int colorCount, GameFramework::ScoreKeeper& scoreKeeper,
          BonusManager& bonusManager, ItemManager& itemManager, BoardEvents* events, bool relaxMode,
          float energyFactor, VarnelEngine::MessageManager* log,
          const CellBox& cellBox = CellBox{});
    virtual ~Board();

    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    void Update(const BoardInput& input, float dt);
    void Resolve();
    void Fill();

    Cell* FindCell(std::int64_t x, std::int64_t y) const;
    Cell* GetNeighbour(const Cell* cell, int direction) const;
    Item* GetItem(const Cell* cell) const;
    void SetItem(const Cell* cell, Item* item);
    void SwapItems(const Cell* a, const Cell* b);
    static bool AreAdjacent(const Cell* a, const Cell* b);
    static void ShuffleColors(std::vector<int>& colors);

    std::vector<std::vector<Cell*>> FindClusters(unsigned minimumSize) const;
    bool IsInCluster(const Cell* cell) const;
    void RegisterCombination(Cell* cell);
    void OrderColors(const Cell* target, std::vector<int>& colors, bool byDistance) const;
    void FindTips();
    void ShowTip(int pair);

    // The cell whose picking box the ray from nearPoint toward farPoint hits first, or none.
    Cell* PickCell(const VarnelEngine::Vector3& nearPoint,
                   const VarnelEngine::Vector3& farPoint) const;
    // Where a butterfly sits on the cell.
    VarnelEngine::Vector3 GetRestingPoint(const Cell* cell) const;
    const CellBox& GetCellBox() const { return cellBox; }
    // Union of the cells' boxes (camera framing, shadow plane height).
    const VarnelEngine::BoundingBox& GetBounds() const { return bounds; }

    const std::vector<std::unique_ptr<Cell>>& GetCells() const { return cells; }
    const std::vector<Item*>& GetItems() const { return items; }
    const std::vector<Cell*>& GetTips() const { return tips; }
    const std::vector<std::unique_ptr<Combination>>& GetCombinations() const {
        return combinations;
    }
    // Cells whose layer was cleaned in this frame; the mana effect starts from their points.
    const std::vector<const Cell*>& GetManaEffectCells() const { return manaEffectCells; }
    Cell* GetSelectedCell() const { return selectedCell; }
    std::uint32_t GetWidth() const { return width; }
    std::uint32_t GetHeight() const { return height; }
    int GetColorCount() const { return colorCount; }
    int GetDestroyedThisStep() const { return destroyedThisStep; }
    int GetManaNeeded() const { return manaNeeded; }
    int GetManaCollected() const { return manaCollected; }
    int GetEnergyMax() const { return energyMax; }
    int GetEnergyLeft() const { return energyLeft; }
    bool IsLevelComplete() const { return levelComplete; }
    bool IsLevelFailed() const { return levelFailed; }
    int GetScorePotential() const { return scorePotential; }
    bool IsRelaxMode() const { return relaxMode; }
    int GetFruitlessSteps() const { return fruitlessSteps; }
    const BoardStats& GetStats() const { return stats; }

    // The energy a board with that many layers starts with.
    static int ComputeEnergy(int manaNeeded, float energyFactor);
    // Mana of a step that destroyed d butterflies and cleaned j layers.
    static int ComputeManaGain(int destroyed, int layersCleaned);
    // Praise level 0..3 for mana gain g and d destroyed, or -1 for none.
    static int ComputePraiseLevel(int gain, int destroyed);

private:
    struct GrowFrame {
        Cell* cell;
        int direction;
        std::size_t sizeBeforeChild;
    };
    // The neighbour table and the cluster scan order.
    void LinkCells();
    void ComputeBounds();
    void GrowCluster(std::vector<Cell*>& cluster, std::vector<char>& inCluster,
                     std::vector<GrowFrame>& stack, unsigned minimumSize) const;
    bool SameColor(const Cell* a, const Cell* b) const;
    Item* PlaceFitting(Cell* cell, const std::vector<int>& colors);
    void AttemptExchange(Cell* selected, Cell* hovered);

    // A bonus earned by a destroyed combination, given to the butterfly that refills the cell.
    struct PendingBonus {
        Cell* cell;
        BonusKind kind;
    };
    // What one resolution step destroyed and earned, handed from phase to phase.
    struct ResolutionStep {
        std::vector<DestroyedCell> destroyed;
        std::vector<PendingBonus> bonuses;
    };
    // The phases of Resolve, in the order it runs them.
    bool IsSettled(const Combination& combination) const;
    void DestroySettledCombinations(ResolutionStep& step);
    void DestroyCombination(const Combination& combination, ResolutionStep& step);
    void EarnBonus(const Combination& combination, ResolutionStep& step);
    void OpenClosedCells(ResolutionStep& step);
    // The colour of the help bonus due in this step, or -1 when none is due.
    int HelpBonusColor() const;
    void Refill(const ResolutionStep& step, int helpColor);
    void RecordCascades();
    // Mana, energy and the end of the level; returns the step's mana gain.
    int CollectMana(const ResolutionStep& step);
    void AddScores(const ResolutionStep& step);
    void ClearBoardAtLevelEnd();
    void PlayStepSounds(const ResolutionStep& step);

    void Play(const char* sound);
    int Score(int event) const;

    GameFramework::ScoreKeeper& scoreKeeper;
    BonusManager& bonusManager;
    ItemManager& itemManager;
    BoardEvents* events;
    VarnelEngine::MessageManager* log;
    CellBox cellBox;
    VarnelEngine::BoundingBox bounds;

    std::uint32_t width;
    std::uint32_t height;
    int colorCount;
    std::vector<std::unique_ptr<Cell>> cells;
    std::vector<Item*> items;
    // Per cell index, the neighbour in each direction (first in file order), or null.
    std::vector<std::array<Cell*, 6>> neighbours;
    // Existing cells inside the declared extent in x-then-y order: where cluster starts run.
    std::vector<Cell*> scanOrder;

    Cell* selectedCell = nullptr;
    std::vector<std::unique_ptr<Combination>> combinations;
    std::vector<Cell*> tips;
    std::vector<const Cell*> manaEffectCells;
    bool refillToggle = false;
    int destroyedThisStep = 0;
    int manaNeeded = 0;
    int manaCollected = 0;
    int energyMax = 0;
    int energyLeft = 0;
    bool levelComplete = false;
    bool levelFailed = false;
    int scorePotential = 0;
    bool relaxMode;
    int fruitlessSteps = 0;
    BoardStats stats;
};

}  // namespace Dewdrop
