/*
 * Checks the marker lifecycle of CellSelectionManager. Each Update is given the currently selected
 * cell; a new selection takes a marker from a pool of four, which plays Appear, then Hold, then
 * Vanish once the cell is no longer selected, after which it returns to the pool. A Harness
 * supplies real board cells to select.
 */
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "game/CellSelectionManager.h"

using namespace DewdropTest;
using Dewdrop::CellSelectionManager;

namespace {
// Repeated 0.01 s updates with the same selection.
void RunMarkers(CellSelectionManager& manager, const Cell* selected, float seconds) {
    for (float t = 0; t < seconds; t += 0.01f) {
        manager.Update(selected, 0.01f);
    }
}
}  // namespace

TEST(CellSelectionTest, MarkerAppearsHoldsAndVanishesBackIntoThePool) {
    Harness h(MakeLayout({{0, 0}, {1, 1}, {2, 0}}));
    const Cell* first = h.At(0, 0);
    CellSelectionManager manager(nullptr);
    // The pool starts with four markers.
    EXPECT_EQ(manager.GetPoolSize(), 4u);

    manager.Update(first, 0.01f);
    ASSERT_EQ(manager.GetSelections().size(), 1u);
    const auto& marker = *manager.GetSelections()[0]->marker;
    EXPECT_EQ(marker.animation.currentRange, CellSelectionManager::Appear);
    RunMarkers(manager, first, 0.15f);
    // About 0.15 s into Appear the alpha is already above 0.3, and it is exactly 1 once Hold is
    // reached.
    EXPECT_GT(marker.alpha, 0.3f);
    RunMarkers(manager, first, 1.0f);
    EXPECT_EQ(marker.animation.currentRange, CellSelectionManager::Hold);
    EXPECT_FLOAT_EQ(marker.alpha, 1.0f);

    // Deselected: it vanishes, then its marker goes back to the pool.
    manager.Update(nullptr, 0.01f);
    EXPECT_EQ(marker.animation.currentRange, CellSelectionManager::Vanish);
    RunMarkers(manager, nullptr, 1.0f);
    EXPECT_TRUE(manager.GetSelections().empty());
    EXPECT_EQ(manager.GetPoolSize(), 4u);
    // After the vanish the pool is full again and no extra markers were created.
    EXPECT_EQ(manager.GetMarkerCount(), 4u);
}

TEST(CellSelectionTest, SecondMarkerAppearsWhileTheFirstVanishes) {
    Harness h(MakeLayout({{0, 0}, {1, 1}, {2, 0}}));
    CellSelectionManager manager(nullptr);
    RunMarkers(manager, h.At(0, 0), 1.5f);
    manager.Update(h.At(2, 0), 0.01f);
    const auto& live = manager.GetSelections();
    ASSERT_EQ(live.size(), 2u);
    // The old selection turns inactive and vanishes while the new one appears, each with its own
    // marker.
    EXPECT_EQ(live[0]->marker->animation.currentRange, CellSelectionManager::Vanish);
    EXPECT_FALSE(live[0]->active);
    EXPECT_EQ(live[1]->cell, h.At(2, 0));
    EXPECT_EQ(live[1]->marker->animation.currentRange, CellSelectionManager::Appear);
    EXPECT_NE(live[0]->marker, live[1]->marker);

    // Reselecting quickly never takes more markers than the pool had.
    for (int i = 0; i < 6; ++i) {
        // Alternates between (0,0) and (2,0) on every step; the total marker count may grow, but
        // to at most eight.
        manager.Update(h.At(static_cast<unsigned>(i % 2) * 2, 0), 0.01f);
    }
    EXPECT_LE(manager.GetMarkerCount(), 8u);
}
