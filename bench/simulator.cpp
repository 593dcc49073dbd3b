// The level simulator on a fixed set of levels and seeds: levels played per second.
#include <benchmark/benchmark.h>

#include "game/LevelSimulator.h"

using namespace Dewdrop;

namespace {

BoardLayout Rectangle(unsigned w, unsigned h, int type) {
    BoardLayout layout;
    layout.width = w;
    layout.height = h;
    for (unsigned x = 0; x < w; ++x) {
        for (unsigned y = x % 2; y < h; y += 2) {
            CellRecord r;
            r.type = type;
            r.x = x;
            r.y = y;
            r.position = {x * 26.0f, y * 15.0f, 0.0f};
            layout.cells.push_back(r);
        }
    }
    return layout;
}

}  // namespace

static void BM_SimulateLevels(benchmark::State& state) {
    const BoardLayout boards[] = {Rectangle(6, 12, 1), Rectangle(8, 14, 2), Rectangle(10, 12, 1)};
    LevelRecord level;
    level.colorCount = 5;
    level.energyFactor = 1.0f;
    // Arg 0 runs the Greedy player and Arg 1 runs RandomMove.
    auto strategy = state.range(0) == 0 ? AutoPlayer::Greedy : AutoPlayer::RandomMove;
    std::int64_t levels = 0;
    for (auto _ : state) {
        for (const BoardLayout& board : boards) {
            // Three boards times four seeds give 12 plays per timed iteration.
            for (std::uint32_t seed = 1; seed <= 4; ++seed) {
                benchmark::DoNotOptimize(LevelSimulator::Play(board, level, seed, strategy));
                ++levels;
            }
        }
    }
    // kIsRate divides the play count by the elapsed time, which reports levels per second.
    state.counters["levels/s"] =
        benchmark::Counter(static_cast<double>(levels), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimulateLevels)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
