// Resolution with refill on a 60-cell board, and the cluster search.
#include "game/Board.h"

#include <benchmark/benchmark.h>

#include "engine/kernel/Random.h"
#include "framework/ScoreKeeper.h"
#include "game/BonusManager.h"
#include "game/Item.h"
#include "game/ItemManager.h"

using namespace Dewdrop;

namespace {

// Builds a 10 × 12 layout where column x fills only the rows of its own parity: rows 0, 2, …, 10
// for even columns and 1, 3, …, 11 for odd ones. That gives six cells per column and 60 in all,
// placed 26 units apart across and 15 units apart down.
BoardLayout Sixty() {
    BoardLayout layout;
    layout.width = 10;
    layout.height = 12;
    for (unsigned x = 0; x < 10; ++x) {
        for (unsigned y = x % 2; y < 12; y += 2) {
            CellRecord r;
            r.type = 2;
            r.x = x;
            r.y = y;
            r.position = {x * 26.0f, y * 15.0f, 0.0f};
            layout.cells.push_back(r);
        }
    }
    return layout;
}

struct Fixture {
    // The members are built in declaration order: score, then bonuses, then items, so bonuses
    // exists before items takes it. The seed is fixed before the board is made so every run deals
    // the same cells, and 300 steps of 1/60 s let five simulated seconds pass before timing
    // starts.
    Fixture() : items(bonuses, 5.5f) {
        VarnelEngine::SetRandomSeed(1);
        for (int i = 0; i < 7; ++i)
            score.RegisterEvent(i, 10);
        board = std::make_unique<Board>(Sixty(), 5, score, bonuses, items, nullptr, true, 1.0f,
                                        nullptr);
        for (int i = 0; i < 300; ++i)
            items.Update(1.0f / 60.0f);
    }
    GameFramework::ScoreKeeper score;
    BonusManager bonuses;
    ItemManager items;
    std::unique_ptr<Board> board;
};

}  // namespace

static void BM_ResolveWithRefill(benchmark::State& state) {
    Fixture f;
    const auto& cells = f.board->GetCells();
    std::size_t next = 0;
    for (auto _ : state) {
        // Settling and registering run with the clock paused, so only Resolve is measured.
        state.PauseTiming();
        // Settle everything, then record a combination through some cell.
        for (int i = 0; i < 200; ++i)
            f.items.Update(1.0f / 60.0f);
        // Walks the cells in order and wraps around: with 60 cells, the 61st iteration uses cell 0
        // again.
        Cell* cell = cells[next++ % cells.size()].get();
        f.board->RegisterCombination(cell);
        state.ResumeTiming();
        f.board->Resolve();
    }
    state.counters["resolves/s"] =
        benchmark::Counter(state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ResolveWithRefill);

static void BM_FindClusters(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        // The cluster size comes from the Arg values below (2 and 3); DoNotOptimize keeps the
        // result from being discarded.
        benchmark::DoNotOptimize(f.board->FindClusters(static_cast<unsigned>(state.range(0))));
    }
}
BENCHMARK(BM_FindClusters)->Arg(2)->Arg(3);

static void BM_IsInCluster(benchmark::State& state) {
    Fixture f;
    const auto& cells = f.board->GetCells();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.board->IsInCluster(cells[next++ % cells.size()].get()));
    }
}
BENCHMARK(BM_IsInCluster);

BENCHMARK_MAIN();
