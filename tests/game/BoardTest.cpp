/*
 * Exercises the colour-matching board through the harness: neighbours, bounds, construction
 * counts, cluster search, exchanges, bonuses, scoring, tips, regeneration, level end and picking.
 * Each test builds a layout with MakeLayout and colours its items with Painter or Harness::Paint.
 * It then acts through Click, Exchange, RegisterCombination or Frame, and reads back the board,
 * score keeper, bonus manager and heard events.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>

#include "BoardTestSupport.h"
#include "engine/kernel/MessageManager.h"

using namespace DewdropTest;

namespace {

// Background colours 0..2 with no two neighbours alike; 3 and 4 are free for test groups.
int Background(unsigned, unsigned y) {
    // Neighbours differ in y by 1 or 2, so y % 3 always differs between them.
    return static_cast<int>(y % 3);
}

struct Painter {
    explicit Painter(Harness& h) : h(h) {}
    // Records a colour for one cell and returns the painter so calls can chain; a later Set for
    // the same cell replaces the earlier one.
    Painter& Set(unsigned x, unsigned y, int color) {
        overrides[{x, y}] = color;
        return *this;
    }
    // Builds one colour per cell in the board's cell order and paints them all at once: the
    // override if there is one, else the background, and -1 for closed cells.
    void Apply() {
        std::vector<int> colors;
        for (const auto& cell : h.board->GetCells()) {
            auto it = overrides.find({cell->GetX(), cell->GetY()});
            int c = it != overrides.end() ? it->second : Background(cell->GetX(), cell->GetY());
            colors.push_back(cell->IsClosed() ? -1 : c);
        }
        h.Paint(colors);
    }
    Harness& h;
    std::map<std::pair<unsigned, unsigned>, int> overrides;
};

// Counts items on the board whose bonus has the given kind; empty slots are null and skipped.
int BonusesOnBoard(const Harness& h, BonusKind kind) {
    int n = 0;
    for (Item* item : h.board->GetItems()) {
        if (item && item->GetBonus() && item->GetBonus()->GetKind() == kind)
            ++n;
    }
    return n;
}

}  // namespace

TEST(Board, NeighboursFollowTheDirectionTableAndStopAtEdges) {
    Harness h(MakeLayout(Rectangle(4, 8)));
    struct Case {
        unsigned x, y;
        int direction;
        int nx, ny;  // -1: none
    } cases[] = {
        {0, 2, 0, 0, 4},   {0, 2, 1, 1, 3},   {0, 2, 2, 1, 1},   {0, 2, 3, 0, 0},
        {0, 2, 4, -1, -1}, {0, 2, 5, -1, -1}, {1, 1, 3, -1, -1}, {1, 1, 2, 2, 0},
        {1, 1, 4, 0, 0},   {3, 7, 0, -1, -1}, {3, 7, 1, -1, -1}, {2, 0, 2, -1, -1},
    };
    // From (0,2), direction 0 gives (0,4), 1 gives (1,3), 2 gives (1,1) and 3 gives (0,0).
    // Directions 4 and 5 step to x - 1 and find nothing from column 0, while from (1,1) direction
    // 4 reaches (0,0).
    for (const Case& c : cases) {
        Cell* n = h.board->GetNeighbour(h.At(c.x, c.y), c.direction);
        if (c.nx < 0) {
            EXPECT_EQ(n, nullptr) << c.x << "," << c.y << " d" << c.direction;
        } else {
            ASSERT_NE(n, nullptr) << c.x << "," << c.y << " d" << c.direction;
            EXPECT_EQ(n->GetX(), unsigned(c.nx));
            EXPECT_EQ(n->GetY(), unsigned(c.ny));
        }
    }
}

TEST(Board, BoundsCoverEveryCellBox) {
    Harness h(MakeLayout(Rectangle(4, 8)));
    const auto& b = h.board->GetBounds();
    // Centres run to x 3 and y 7 at 30 and 17 world units per step, and each box reaches 10 beyond
    // its centre in x and y and up to z 2.
    EXPECT_FLOAT_EQ(b.worldMin.x, -10.0f);
    EXPECT_FLOAT_EQ(b.worldMax.x, 3 * 30.0f + 10.0f);
    EXPECT_FLOAT_EQ(b.worldMax.y, 7 * 17.0f + 10.0f);
    EXPECT_FLOAT_EQ(b.worldMax.z, 2.0f);
}

TEST(Board, DuplicateCoordinatesFindTheFirstRecord) {
    Harness h(MakeLayout({{0, 0}, {1, 1}, {0, 0}, {0, 2}}));
    // The third record repeats (0,0), and FindCell still returns the first, index 0.
    EXPECT_EQ(h.board->FindCell(0, 0)->GetIndex(), 0u);
}

TEST(Board, EnergyAndManaFormulas) {
    // ComputeEnergy takes a count and a factor: 25 gives 18, 100 gives 75, and a factor of 0 gives
    // 0.
    EXPECT_EQ(Board::ComputeEnergy(25, 1.0f), 18);
    EXPECT_EQ(Board::ComputeEnergy(100, 1.0f), 75);
    EXPECT_EQ(Board::ComputeEnergy(10, 0.0f), 0);
    struct {
        int destroyed, layers, gain;
    } cases[] = {{3, 3, 3},   {5, 4, 5}, {7, 10, 16}, {12, 10, 16},
                 {4, 20, 23}, {6, 0, 0}, {2, 2, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(Board::ComputeManaGain(c.destroyed, c.layers), c.gain)
            << c.destroyed << " destroyed, " << c.layers << " layers";
    }
    std::vector<CellPlan> singles;
    // 25 cells three rows apart, none of them neighbours: mana needed is 25 and energy max equals
    // ComputeEnergy(25, 1.0f) = 18.
    for (unsigned i = 0; i < 25; ++i)
        singles.push_back({i * 3, (i * 3) % 2});
    Harness h(MakeLayout(singles));
    EXPECT_EQ(h.board->GetManaNeeded(), 25);
    EXPECT_EQ(h.board->GetEnergyMax(), 18);
}

TEST(Board, ConstructionCountsManaAndScorePotential) {
    // The third values 2, 1, 1 and 0 add up to the mana needed, 4.
    Harness h(MakeLayout({{0, 0, 2}, {0, 2, 1, true}, {1, 1, 1, false, true}, {1, 3, 0}}));
    EXPECT_EQ(h.board->GetManaNeeded(), 4);
    // 2 x 100 + 100 + 200 (closed) + 100 + 150 (web)
    EXPECT_EQ(h.board->GetScorePotential(), 750);
    // The closed cell holds no item, while the webbed cell's item carries the web.
    EXPECT_EQ(h.board->GetItem(h.At(0, 2)), nullptr);
    EXPECT_TRUE(h.board->GetItem(h.At(1, 1))->IsWebbed());
    EXPECT_TRUE(h.events.Heard("level_begin"));
}

TEST(Board, ColorCountIsClamped) {
    for (int requested : {0, 9}) {
        GameFramework::ScoreKeeper score;
        BonusManager bonuses;
        ItemManager items(bonuses, 5.0f);
        VarnelEngine::MessageManager log("", "", "test", false, false);
        // Requests of 0 and 9 are clamped to 1 and 5 colours, and each logs one message.
        Board board(MakeLayout(Rectangle(3, 6)), requested, score, bonuses, items, nullptr, false,
                    1.0f, &log);
        EXPECT_EQ(board.GetColorCount(), requested == 0 ? 1 : 5);
        EXPECT_EQ(log.GetFrameMessages().size(), 1u);
    }
}

TEST(Board, VAndTriangleGroupsAreClusters) {
    Harness h(MakeLayout(Rectangle(4, 8)));
    Painter(h).Set(0, 2, 3).Set(1, 3, 3).Set(2, 2, 3).Apply();  // V through (1,3)
    EXPECT_TRUE(h.board->IsInCluster(h.At(0, 2)));
    EXPECT_TRUE(h.board->IsInCluster(h.At(2, 2)));
    // (0,4) keeps its background colour 1.
    EXPECT_FALSE(h.board->IsInCluster(h.At(0, 4)));
    // A fresh Painter has no overrides, so (2,2) returns to its background and drops out of the
    // cluster.
    Painter(h).Set(0, 2, 4).Set(1, 3, 4).Set(0, 4, 4).Apply();  // triangle
    EXPECT_TRUE(h.board->IsInCluster(h.At(0, 4)));
    EXPECT_FALSE(h.board->IsInCluster(h.At(2, 2)));
}

TEST(Board, ClusterSearchAgreesWithConnectedGroups) {
    // The reported clusters through a cell cover its whole connected same-colour group.
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        Harness h(MakeLayout(Rectangle(6, 12)), 3, false, 1.0f, seed);
        std::vector<int> colors;
        for (std::size_t i = 0; i < h.board->GetCells().size(); ++i) {
            // Random colours from the seeded generator give each seed a different board.
            colors.push_back(VarnelEngine::RandomBelow(3));
        }
        h.Paint(colors);
        auto clusters = h.board->FindClusters(3);
        for (const auto& cell : h.board->GetCells()) {
            bool reported = false;
            for (const auto& cluster : clusters) {
                if (std::find(cluster.begin(), cluster.end(), cell.get()) != cluster.end()) {
                    reported = true;
                }
            }
            EXPECT_EQ(reported, h.board->IsInCluster(cell.get())) << "seed " << seed;
        }
    }
}

TEST(Board, HugeDeclaredExtentDoesNotSlowTheSearch) {
    // A 4 by 8 layout declared as 2,000,000,000 by 2,000,000,000.
    Harness h(MakeLayout(Rectangle(4, 8), 2000000000u, 2000000000u));
    auto start = std::chrono::steady_clock::now();
    h.board->FindClusters(2);
    // Generous: looping over the declared extent would take many minutes.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(Board, SameColourClickMovesTheSelection) {
    Harness h(MakeLayout(Rectangle(4, 8)));
    Painter(h).Set(2, 4, 3).Set(2, 2, 3).Set(0, 2, 3).Apply();  // (0,2) makes a tip
    h.Click(h.At(2, 4));
    EXPECT_EQ(h.board->GetSelectedCell(), h.At(2, 4));
    h.Click(h.At(2, 2));
    EXPECT_EQ(h.board->GetSelectedCell(), h.At(2, 2));
    // Clicking a second cell of the selected colour moves the selection; no exchange is tried or
    // refused.
    EXPECT_EQ(h.ColorAt(2, 4), 3);
    EXPECT_EQ(h.board->GetStats().exchanges + h.board->GetStats().refusedExchanges, 0);
}

TEST(Board, DragOverANonAdjacentCellKeepsTheSelection) {
    Harness h(MakeLayout(Rectangle(4, 8)));
    Painter(h).Set(2, 4, 3).Set(2, 2, 3).Set(0, 2, 3).Apply();
    h.Click(h.At(0, 0));
    BoardInput drag;
    // (3,7) is not next to (0,0), so dragging onto it with the button held leaves the selection in
    // place.
    drag.picked = h.At(3, 7);
    drag.mouseHeld = true;
    h.Frame(drag);
    EXPECT_EQ(h.board->GetSelectedCell(), h.At(0, 0));
}

TEST(Board, ExchangeStandingForTheSecondCellOnly) {
    Harness h(MakeLayout(Rectangle(4, 8)));
    // After the swap only (1,5) forms a group: it takes colour 3 beside (0,4) and (0,6), which
    // neighbour each other, while (2,4) takes colour 4 with no colour-4 neighbour.
    Painter(h).Set(2, 4, 3).Set(1, 5, 4).Set(0, 4, 3).Set(0, 6, 3).Apply();
    int energy = h.board->GetEnergyLeft();
    h.Exchange(h.At(2, 4), h.At(1, 5));
    ASSERT_EQ(h.board->GetCombinations().size(), 1u);
    const auto& cells = h.board->GetCombinations()[0]->cells;
    EXPECT_EQ(cells.size(), 3u);
    EXPECT_NE(std::find(cells.begin(), cells.end(), h.At(1, 5)), cells.end());
    EXPECT_EQ(h.ColorAt(1, 5), 3);
    // An accepted exchange costs one energy and clears the selection.
    EXPECT_EQ(h.board->GetEnergyLeft(), energy - 1);
    EXPECT_EQ(h.board->GetSelectedCell(), nullptr);
    EXPECT_TRUE(h.events.Heard("swap"));
}

TEST(Board, ExchangeMakingTwoCombinations) {
    Harness h(MakeLayout(Rectangle(4, 8)));
    Painter(h)
        .Set(2, 4, 3)
        .Set(1, 5, 4)
        .Set(0, 4, 3)
        .Set(0, 6, 3)
        .Set(3, 3, 4)
        .Set(3, 5, 4)
        .Apply();
    // Now (2,4) taking colour 4 also meets (3,3) and (3,5), so both exchanged cells form groups,
    // and the first cell's group is listed first.
    h.Exchange(h.At(2, 4), h.At(1, 5));
    ASSERT_EQ(h.board->GetCombinations().size(), 2u);
    EXPECT_EQ(h.board->GetCombinations()[0]->cells.front(), h.At(2, 4));
    // Runs frames until the step that destroys the cells.
    while (h.board->GetDestroyedThisStep() == 0)
        h.Frame();
    EXPECT_EQ(h.board->GetManaCollected(), 8);  // (1 + 0.45) x 6
    EXPECT_EQ(h.score.GetScore(), 6 * 110);
}

TEST(Board, RefusedExchangeIsTakenBack) {
    Harness h(MakeLayout(Rectangle(4, 8)));
    // Neither swapped colour meets a matching neighbour, so the exchange is undone: colours
    // restored, no energy spent, selection cleared and the moved item hopping.
    Painter(h).Set(2, 4, 3).Set(1, 5, 4).Set(0, 0, 3).Set(0, 2, 3).Apply();
    int energy = h.board->GetEnergyLeft();
    h.Exchange(h.At(2, 4), h.At(1, 5));
    EXPECT_EQ(h.ColorAt(2, 4), 3);
    EXPECT_EQ(h.ColorAt(1, 5), 4);
    EXPECT_EQ(h.board->GetEnergyLeft(), energy);
    EXPECT_TRUE(h.board->GetCombinations().empty());
    EXPECT_EQ(h.board->GetSelectedCell(), nullptr);
    EXPECT_TRUE(h.events.Heard("bad_swap"));
    EXPECT_EQ(h.board->GetItem(h.At(1, 5))->GetMotion(), Item::Hop);
}

TEST(Board, EnergyInRelaxModeAndAtZero) {
    struct {
        bool relax;
        float factor;
        int expectedDrop;
    } cases[] = {{true, 1.0f, 0}, {false, 0.0f, 0}, {false, 1.0f, 1}};
    for (const auto& c : cases) {
        Harness h(MakeLayout(Rectangle(4, 8)), 5, c.relax, c.factor);
        Painter(h).Set(2, 4, 3).Set(1, 5, 4).Set(0, 4, 3).Set(0, 6, 3).Apply();
        int before = h.board->GetEnergyLeft();
        h.Exchange(h.At(2, 4), h.At(1, 5));
        EXPECT_EQ(h.board->GetCombinations().size(), 1u);
        EXPECT_EQ(before - h.board->GetEnergyLeft(), c.expectedDrop) << c.relax << c.factor;
    }
}

TEST(Board, ResolutionWaitsForTheExchangeMotion) {
    Harness h(MakeLayout(Rectangle(4, 8)));
    Painter(h).Set(2, 4, 3).Set(1, 5, 4).Set(0, 4, 3).Set(0, 6, 3).Apply();
    h.Exchange(h.At(2, 4), h.At(1, 5));
    int frames = 0;
    // 600 frames caps the loop in case the combination never resolves.
    while (!h.board->GetCombinations().empty() && frames < 600) {
        h.Frame();
        ++frames;
    }
    // lift (1/3 s), cross, turn (1/3 s): well over half a second, well under two.
    EXPECT_GT(frames, 40);
    EXPECT_LT(frames, 120);
}

TEST(Board, BonusesEarnedByClusterSize) {
    // A chain of cells of one colour; the first k form the cluster.
    const std::pair<unsigned, unsigned> chain[] = {{0, 0}, {0, 2}, {0, 4}, {0, 6}, {1, 7}, {2, 6}};
    struct {
        int size;
        int item, combination;
    } cases[] = {{3, 0, 0}, {4, 1, 0}, {5, 0, 1}, {6, 0, 0}};
    for (const auto& c : cases) {
        Harness h(MakeLayout(Rectangle(4, 8)));
        Painter p(h);
        for (int i = 0; i < c.size; ++i)
            p.Set(chain[i].first, chain[i].second, 3);
        p.Apply();
        // Registering from (0,0) gathers the painted chain, each cell of which neighbours the one
        // before, and one Frame destroys exactly those cells.
        h.board->RegisterCombination(h.At(0, 0));
        EXPECT_EQ(h.board->GetCombinations()[0]->size, unsigned(c.size));
        h.Frame();
        EXPECT_EQ(h.board->GetDestroyedThisStep(), c.size);
        EXPECT_EQ(h.bonuses.GetCreatedCount(ItemDestruction), c.item) << c.size;
        EXPECT_EQ(h.bonuses.GetCreatedCount(CombinationDestruction), c.combination) << c.size;
        EXPECT_EQ(BonusesOnBoard(h, ItemDestruction), c.item);
        EXPECT_EQ(BonusesOnBoard(h, CombinationDestruction), c.combination);
    }
}

TEST(Board, TwoFiredBonusesEarnAColourBonusUnlessOneWasColour) {
    for (BonusKind second : {ItemDestruction, ColorDestruction}) {
        Harness h(MakeLayout(Rectangle(4, 8)));
        // The three colour-3 cells hold two bonuses, so the combination counts 2 and its cells
        // spread beyond the three in the group.
        Painter(h).Set(1, 3, 3).Set(1, 5, 3).Set(2, 6, 3).Apply();
        h.board->GetItem(h.At(1, 3))->SetBonus(h.bonuses.Create(ItemDestruction));
        h.board->GetItem(h.At(2, 6))->SetBonus(h.bonuses.Create(second));
        h.board->RegisterCombination(h.At(1, 3));
        const Combination& comb = *h.board->GetCombinations()[0];
        EXPECT_EQ(comb.size, 3u);
        EXPECT_EQ(comb.bonusCount, 2u);
        EXPECT_GT(comb.cells.size(), 3u);
        h.Frame();
        // Two fired bonuses create a colour bonus. When the second is itself a colour bonus, the
        // only colour bonus created is the one the test made.
        int colourMade = second == ItemDestruction ? 1 : 0;
        EXPECT_EQ(h.bonuses.GetCreatedCount(ColorDestruction),
                  colourMade + (second == ColorDestruction));
        EXPECT_TRUE(h.events.Heard("bonus_item_destruction"));
        EXPECT_EQ(h.events.Heard("bonus_color_destruction"), second == ColorDestruction);
    }
}

TEST(Board, ColourBonusTakesWebbedButterfliesWithoutCleaningTheirLayer) {
    auto plan = Rectangle(4, 8);
    for (auto& s : plan) {
        if (s.x == 3 && s.y == 7)
            s.blocked = true;
    }
    Harness h(MakeLayout(plan));
    // (3,7) is webbed and does not touch the group, but the colour bonus at (0,2) pulls it in
    // because it has colour 3.
    Painter(h).Set(0, 0, 3).Set(0, 2, 3).Set(1, 3, 3).Set(3, 7, 3).Apply();
    h.board->GetItem(h.At(0, 2))->SetBonus(h.bonuses.Create(ColorDestruction));
    h.board->RegisterCombination(h.At(0, 0));
    const auto& cells = h.board->GetCombinations()[0]->cells;
    EXPECT_NE(std::find(cells.begin(), cells.end(), h.At(3, 7)), cells.end());
    h.Frame();
    // The web is removed but (3,7) keeps its Single layer, while (0,0) is cleaned to Empty.
    EXPECT_FALSE(h.At(3, 7)->IsBlocked());
    EXPECT_EQ(h.At(3, 7)->GetType(), Single);
    EXPECT_EQ(h.At(0, 0)->GetType(), Empty);
    // 3 layers cleaned (110 each, one with the 1000 bonus) and one web (10 + 150).
    EXPECT_EQ(h.score.GetScore(), 3 * 110 + 1000 + 160);
}

TEST(Board, ItemBonusNextToAClosedCellDropsIt) {
    auto plan = Rectangle(4, 8);
    for (auto& s : plan) {
        if (s.x == 0 && s.y == 4)
            s.closed = true;
    }
    Harness h(MakeLayout(plan));
    Painter(h).Set(1, 3, 3).Set(1, 5, 3).Set(2, 6, 3).Apply();
    h.board->GetItem(h.At(1, 5))->SetBonus(h.bonuses.Create(ItemDestruction));
    h.board->RegisterCombination(h.At(1, 3));
    const auto& cells = h.board->GetCombinations()[0]->cells;
    // The closed (0,4) neighbours the bonus at (1,5) but stays out of the area, while the other
    // neighbours (0,6) and (1,7) are in it, with every item busy.
    EXPECT_EQ(std::find(cells.begin(), cells.end(), h.At(0, 4)), cells.end());
    EXPECT_NE(std::find(cells.begin(), cells.end(), h.At(0, 6)), cells.end());
    EXPECT_NE(std::find(cells.begin(), cells.end(), h.At(1, 7)), cells.end());
    for (Cell* c : cells)
        EXPECT_TRUE(h.board->GetItem(c)->IsBusy());
}

TEST(Board, CombinationBonusSurroundsTheItemBonusArea) {
    Harness h(MakeLayout(Rectangle(6, 12)));
    Painter(h).Set(2, 2, 3).Set(2, 4, 3).Set(2, 6, 3).Apply();
    h.board->GetItem(h.At(2, 2))->SetBonus(h.bonuses.Create(ItemDestruction));
    h.board->GetItem(h.At(2, 6))->SetBonus(h.bonuses.Create(CombinationDestruction));
    h.board->RegisterCombination(h.At(2, 2));
    const auto& cells = h.board->GetCombinations()[0]->cells;
    // (2,0) is only reached through the neighbours of the item bonus's area cell (1,1).
    EXPECT_NE(std::find(cells.begin(), cells.end(), h.At(1, 1)), cells.end());
    EXPECT_NE(std::find(cells.begin(), cells.end(), h.At(0, 0)), cells.end());
    EXPECT_EQ(h.board->GetCombinations()[0]->combinationDestructionCount, 1u);
}

TEST(Board, ClosedCellOpensScoresAndRefillsInTheSameStep) {
    // The closed (0,0) borders the colour-3 group (0,2), (1,1), (1,3); the three two-layer cells
    // painted 0, 1 and 2 neighbour each other and so form no group.
    Harness h(
        MakeLayout({{0, 0, 1, true}, {0, 2}, {1, 1}, {1, 3}, {2, 2, 2}, {2, 4, 2}, {3, 3, 2}}));
    Painter(h)
        .Set(0, 2, 3)
        .Set(1, 1, 3)
        .Set(1, 3, 3)
        .Set(2, 2, 0)
        .Set(2, 4, 1)
        .Set(3, 3, 2)
        .Apply();
    h.board->RegisterCombination(h.At(0, 2));
    h.Frame();
    EXPECT_FALSE(h.At(0, 0)->IsClosed());
    EXPECT_NE(h.board->GetItem(h.At(0, 0)), nullptr);
    // The score events include the pair {0, 210}, and the group's three cleaned layers give the 3
    // mana.
    auto opened =
        std::find(h.events.scores.begin(), h.events.scores.end(), std::pair<int, int>{0, 210});
    EXPECT_NE(opened, h.events.scores.end());
    EXPECT_EQ(h.board->GetManaCollected(), 3);
}

TEST(Board, DoubleLayerWithItemBonusScores360) {
    // Every cell has two layers; (2,2), (2,4) and (1,5) get three different colours, so only the
    // colour-3 triangle at (0,0), (0,2), (1,1) forms a group.
    Harness h(MakeLayout({{0, 0, 2}, {0, 2, 2}, {1, 1, 2}, {2, 2, 2}, {2, 4, 2}, {1, 5, 2}}));
    Painter(h)
        .Set(0, 0, 3)
        .Set(0, 2, 3)
        .Set(1, 1, 3)
        .Set(2, 2, 0)
        .Set(2, 4, 1)
        .Set(1, 5, 2)
        .Apply();
    h.board->GetItem(h.At(0, 0))->SetBonus(h.bonuses.Create(ItemDestruction));
    h.board->RegisterCombination(h.At(0, 0));
    h.Frame();
    ASSERT_FALSE(h.events.scores.empty());
    EXPECT_EQ(h.events.scores[0], (std::pair<int, int>{0, 360}));
    // One of the two layers of (0,0) is cleaned, which leaves it Single.
    EXPECT_EQ(h.At(0, 0)->GetType(), Single);
}

TEST(Board, HelpBonusAfterThirteenFruitlessSteps) {
    // Cleaned cells give no mana: columns 0 and 1 are Empty, column 2 keeps its layers.
    std::vector<CellPlan> plan;
    for (unsigned y = 0; y < 12; y += 2)
        plan.push_back({0, y, 0});
    for (unsigned y = 1; y < 12; y += 2)
        plan.push_back({1, y, 0});
    for (unsigned y = 0; y < 12; y += 2)
        plan.push_back({2, y, 1});
    Harness h(MakeLayout(plan), 5, true);
    int helpStep = -1;
    for (int step = 0; step < 16 && helpStep < 0; ++step) {
        // Colour 4 is the most frequent one on uncleaned cells; the group is on Empty cells.
        Painter(h)
            .Set(2, 0, 4)
            .Set(2, 4, 4)
            .Set(2, 8, 4)
            .Set(0, 0, 3)
            .Set(1, 1, 3)
            .Set(0, 2, 3)
            .Apply();
        ASSERT_TRUE(h.board->GetCombinations().empty());
        int before = h.bonuses.GetCreatedCount(ColorDestruction);
        // The fruitless-step counter matches the loop index: each resolved step with no mana adds
        // one.
        EXPECT_EQ(h.board->GetFruitlessSteps(), step);
        h.board->RegisterCombination(h.At(0, 0));
        h.Frame();
        if (h.bonuses.GetCreatedCount(ColorDestruction) > before)
            helpStep = step;
    }
    EXPECT_EQ(helpStep, 13);
    int withBonus = 0;
    for (Item* item : h.board->GetItems()) {
        if (item && item->GetBonus()) {
            ++withBonus;
            EXPECT_EQ(item->GetColor(), 4);
        }
    }
    EXPECT_EQ(withBonus, 1);
}

TEST(Board, TipsComeInPairs) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        Harness h(MakeLayout(Rectangle(6, 12)), 4, false, 1.0f, seed);
        // Tips are stored as pairs of cells, the first of each pair holding an item, and every
        // seeded board has at least one pair.
        EXPECT_EQ(h.board->GetTips().size() % 2, 0u);
        EXPECT_FALSE(h.board->GetTips().empty()) << seed;
        for (std::size_t i = 0; i + 1 < h.board->GetTips().size(); i += 2) {
            EXPECT_NE(h.board->GetItem(h.board->GetTips()[i]), nullptr);
        }
    }
}

TEST(Board, TipRowsFindTheExchange) {
    Harness h(MakeLayout(Rectangle(4, 8)));
    // Pair (0,2)-(0,4); (2,4) has the colour and (1,3)/(1,5) lie between (row 3 from (0,4)).
    Painter(h).Set(0, 2, 3).Set(0, 4, 3).Set(2, 4, 3).Apply();
    const auto& tips = h.board->GetTips();
    bool found = false;
    for (std::size_t i = 0; i + 1 < tips.size(); i += 2) {
        // The expected pair moves the item of (2,4) to (1,3), which neighbours both (0,2) and
        // (0,4).
        if (tips[i] == h.At(2, 4) && tips[i + 1] == h.At(1, 3))
            found = true;
    }
    EXPECT_TRUE(found);
}

TEST(Board, TipsThroughClosedOrWebbedCellsAreNoMoves) {
    // The only pair's exchanges all run through (1,3) and (1,5): the board has no move and
    // must regenerate instead of waiting for one.
    for (bool webbed : {false, true}) {
        std::vector<CellPlan> plan = Rectangle(4, 8);
        for (CellPlan& c : plan) {
            if (c.x == 1 && c.y == 3)
                c.closed = true;
            if (c.x == 1 && c.y == 5)
                (webbed ? c.blocked : c.closed) = true;
        }
        Harness h(MakeLayout(plan));
        Painter(h).Set(0, 2, 3).Set(0, 4, 3).Set(2, 4, 3).Apply();
        EXPECT_TRUE(h.board->GetTips().empty()) << webbed;
        h.Frame();
        // With no tips, the next frame regenerates the board once.
        EXPECT_EQ(h.board->GetStats().regenerations, 1) << webbed;
    }
}

TEST(Board, OnlyClosedCellsRegenerateEveryFrame) {
    Harness h(MakeLayout({{0, 0, 1, true}, {0, 2, 1, true}, {1, 1, 1, true}}));
    EXPECT_TRUE(h.board->GetTips().empty());
    for (int i = 0; i < 3; ++i)
        h.Frame();
    EXPECT_EQ(h.board->GetStats().regenerations, 3);
    // Three closed cells never give a tip, so each of the three frames regenerates; regenerating
    // creates no items beyond the pool of 5.
    EXPECT_EQ(h.items.GetTotalCount(), 5u);  // the pre-created pool only
}

TEST(Board, CompletionWinsOverFailureInTheSameStep) {
    Harness h(MakeLayout({{0, 0}, {0, 2}, {1, 1}, {2, 2, 0}, {2, 4, 0}, {1, 5, 0}}), 5, false,
              1.0f);
    Painter(h)
        .Set(0, 0, 3)
        .Set(0, 2, 3)
        .Set(1, 1, 3)
        .Set(2, 2, 0)
        .Set(2, 4, 1)
        .Set(1, 5, 2)
        .Apply();
    // Clearing the group's three layers collects all 3 mana. The step then reports completion
    // rather than failure, and every item leaves the board.
    ASSERT_EQ(h.board->GetEnergyMax(), 2);
    h.board->RegisterCombination(h.At(0, 0));
    h.Frame();
    EXPECT_TRUE(h.board->IsLevelComplete());
    EXPECT_EQ(h.board->GetManaCollected(), 3);
    EXPECT_TRUE(h.events.Heard("level_end"));
    EXPECT_EQ(h.events.completedLayers, 3);
    for (Item* item : h.board->GetItems())
        EXPECT_EQ(item, nullptr);
    // Everything flies away within 2.2 s; then nothing is left active.
    h.Settle(2.5f);
    EXPECT_FALSE(h.items.AnyActive());
}

TEST(Board, PickingTakesTheNearestBoxOnTheRay) {
    Harness h(MakeLayout(Rectangle(4, 8)));
    Cell* target = h.At(2, 4);
    VarnelEngine::Vector3 c = target->GetCentre();
    // A vertical ray just off the target's centre hits only the target, and one far outside the
    // bounds hits nothing.
    EXPECT_EQ(h.board->PickCell(c + VarnelEngine::Vector3(1, 1, 100),
                                c + VarnelEngine::Vector3(1, 1, -100)),
              target);
    EXPECT_EQ(h.board->PickCell({-500, -500, 100}, {-500, -500, -100}), nullptr);
    // A slanted ray through two boxes picks the one it enters first.
    Cell* other = h.At(3, 5);
    VarnelEngine::Vector3 o = other->GetCentre();
    // The rays start beyond one box of the pair and end in the other, so each enters the nearer
    // box first.
    EXPECT_EQ(h.board->PickCell(c - (o - c) * 0.5f, o), target);
    EXPECT_EQ(h.board->PickCell(o + (o - c) * 0.5f, c), other);
}

TEST(Board, FailedLevelIsNotRegenerated) {
    // One colour: every refill cascades, so the failing step finds no tips; the emptied board
    // must stay empty so that the level can end.
    Harness h(MakeLayout({{0, 0, 2}, {0, 2, 2}, {1, 1, 2}}), 1, false, 0.0f);
    h.Settle();
    h.board->RegisterCombination(h.At(0, 0));
    h.Frame();
    ASSERT_TRUE(h.board->IsLevelFailed());
    EXPECT_TRUE(h.events.failed);
    EXPECT_TRUE(h.events.Heard("level_failed"));
    EXPECT_TRUE(h.board->GetTips().empty());
    // 180 more frames pass with no regeneration, after which no item is still active.
    for (int i = 0; i < 180; ++i)
        h.Frame();
    EXPECT_EQ(h.board->GetStats().regenerations, 0);
    EXPECT_FALSE(h.items.AnyActive());
}
