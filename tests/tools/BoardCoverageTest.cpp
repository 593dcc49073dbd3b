#include <gtest/gtest.h>

#include "engine/kernel/Random.h"
#include "game/CameraControl.h"
#include "game/GameLogic.h"
#include "tests/game/BoardTestSupport.h"
#include "tools/content-audit/BoardCoverage.h"

using namespace DewdropTest;
using GameTools::BoardCoverage;

namespace {

LevelRecord Level() {
    LevelRecord level;
    level.name = "strip";
    level.colorCount = 5;
    level.energyFactor = 1.0f;
    return level;
}

}  // namespace

// A long strip fills the playfield's width at one turn and its height at the next, so the
// figures of a single turn differ from the worst of four: the measure must see all four,
// whichever quarter turn the camera picked at random to open at.
TEST(BoardCoverage, WorstOfTheFourTurnsWhateverTheStartTurn) {
    Dewdrop::CellBox box;
    box.halfSize = {15.0f, 13.0f, 2.0f};
    Dewdrop::GameLogic logic(MakeLayout(Rectangle(16, 5)), Level(), false, nullptr, nullptr,
                             nullptr, box);
    const Dewdrop::CameraFileValues values{420.0f, 0.0f, 330.0f, 0.0f, 300.0f};
    const BoardCoverage::Playfield field;
    std::vector<BoardCoverage::Figures> runs;
    // Among these seeds, 26 and 27 draw an even quarter turn for every pass.
    for (std::uint32_t seed = 21; seed <= 28; ++seed) {
        VarnelEngine::SetRandomSeed(seed);
        runs.push_back(BoardCoverage::Measure(logic.GetBoard(), values, field));
    }
    for (const auto& f : runs) {
        EXPECT_NEAR(f.slanted, runs.front().slanted, 0.005f);
        EXPECT_NEAR(f.top, runs.front().top, 0.005f);
        EXPECT_NEAR(f.cellPixels, runs.front().cellPixels, 0.5f);
    }
    // Turned across the playfield, the strip's sixteen cells corner to corner fit its height.
    EXPECT_GE(runs.front().top, BoardCoverage::kMinTop);
    EXPECT_LE(runs.front().cellPixels * 16, field.top - field.bottom);
}
