#include <gtest/gtest.h>

#include <sstream>

#include "game/LevelSimulator.h"

using namespace Dewdrop;

namespace {

std::string RunOnce(AutoPlayer::Strategy strategy, const std::string& levels) {
    SimulationOptions options;
    options.dataFolder = std::string(DEWDROP_TEST_DATA) + "/sim/Data";
    options.seeds = 3;
    options.strategy = strategy;
    options.levels = levels;
    std::ostringstream out;
    double cpu = 0.0;
    EXPECT_EQ(LevelSimulator::Run(options, out, cpu), 3 * (levels == "all" ? 3 : 1));
    return out.str();
}

}  // namespace

TEST(LevelSimulator, SameSeedsGiveTheSameTable) {
    for (AutoPlayer::Strategy strategy : {AutoPlayer::Greedy, AutoPlayer::RandomMove}) {
        std::string first = RunOnce(strategy, "all");
        EXPECT_EQ(first, RunOnce(strategy, "all"));
        EXPECT_NE(first.find("1-1    glade_small"), std::string::npos) << first;
        EXPECT_NE(first.find("2-1    brook_ring"), std::string::npos);
        EXPECT_NE(first.find("simulated 9 plays"), std::string::npos);
    }
    std::string one = RunOnce(AutoPlayer::Greedy, "1-2");
    EXPECT_NE(one.find("glade_double"), std::string::npos);
    EXPECT_EQ(one.find("glade_small"), std::string::npos);
}

TEST(LevelSimulator, GreedyBotWinsAnOpenBoard) {
    LevelRecord level;
    level.name = "open";
    level.colorCount = 5;
    level.energyFactor = 1.0f;
    BoardLayout layout;
    layout.width = 6;
    layout.height = 12;
    for (unsigned x = 0; x < 6; ++x) {
        for (unsigned y = x % 2; y < 12; y += 2) {
            CellRecord r;
            r.type = 1;
            r.x = x;
            r.y = y;
            r.position = {x * 26.0f, y * 15.0f, 0.0f};
            layout.cells.push_back(r);
        }
    }
    SimulationResult first = LevelSimulator::Play(layout, level, 17, AutoPlayer::Greedy);
    SimulationResult again = LevelSimulator::Play(layout, level, 17, AutoPlayer::Greedy);
    EXPECT_TRUE(first.won);
    EXPECT_EQ(first.mana, 36);
    EXPECT_EQ(first.exchanges, again.exchanges);
    EXPECT_EQ(first.score, again.score);
    EXPECT_EQ(first.energyMax - first.energyLeft, first.exchanges);
}
