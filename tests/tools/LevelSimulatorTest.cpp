/*
 * Checks the level simulator against test data with three levels in two stages, using three seeds.
 * Repeated runs print the same table. Stage summary lines appear only when both bots play, and
 * they agree with the per-level rows. A single greedy play on a hand-built board is won and gives
 * the same result each time. RunOnce wraps a full run and checks the number of plays it returns.
 */
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>

#include "game/LevelSimulator.h"

using namespace Dewdrop;

namespace {

// Run returns the number of plays, seeds x strategies x levels. "all" covers the three test
// levels, so both bots on all levels give 3 x 2 x 3 = 18.
std::string RunOnce(std::vector<AutoPlayer::Strategy> strategies, const std::string& levels) {
    SimulationOptions options;
    options.dataFolder = std::string(DEWDROP_TEST_DATA) + "/sim/Data";
    options.seeds = 3;
    options.strategies = strategies;
    options.levels = levels;
    std::ostringstream out;
    double cpu = 0.0;
    EXPECT_EQ(LevelSimulator::Run(options, out, cpu),
              3 * int(strategies.size()) * (levels == "all" ? 3 : 1));
    return out.str();
}

}  // namespace

TEST(LevelSimulator, SameSeedsGiveTheSameTable) {
    for (AutoPlayer::Strategy strategy : {AutoPlayer::Greedy, AutoPlayer::RandomMove}) {
        std::string first = RunOnce({strategy}, "all");
        EXPECT_EQ(first, RunOnce({strategy}, "all"));
        EXPECT_NE(first.find("1-1    glade_small"), std::string::npos) << first;
        EXPECT_NE(first.find("2-1    brook_ring"), std::string::npos);
        EXPECT_NE(first.find("simulated 9 plays"), std::string::npos);
        EXPECT_EQ(first.find("stage 1:"), std::string::npos) << "stage lines need both bots";
    }
    std::string one = RunOnce({AutoPlayer::Greedy}, "1-2");
    EXPECT_NE(one.find("glade_double"), std::string::npos);
    EXPECT_EQ(one.find("glade_small"), std::string::npos);
}

TEST(LevelSimulator, BothBotsGiveOneSummaryLinePerStage) {
    const std::string table = RunOnce({AutoPlayer::Greedy, AutoPlayer::RandomMove}, "all");
    // The stage's greedy rate is the share of its rows' greedy wins, the random rate that of
    // the last column.
    std::map<int, std::pair<int, int>> wins;
    // Each level row gives its stage digit, then the greedy wins out of 3 and, last, the random
    // wins out of 3.
    const std::regex row(R"((\d)-\d+ +\S+ +(\d+)/3 .* (\d+)/3)");
    for (std::sregex_iterator it(table.begin(), table.end(), row), end; it != end; ++it) {
        auto& w = wins[std::stoi((*it)[1])];
        w.first += std::stoi((*it)[2]);
        w.second += std::stoi((*it)[3]);
    }
    ASSERT_EQ(wins.size(), 2u) << table;
    const std::regex line(
        R"(stage (\d): greedy (\d+)% random (\d+)% exchanges median \d+\.\d time median \d+ s)");
    int lines = 0;
    for (std::sregex_iterator it(table.begin(), table.end(), line), end; it != end; ++it) {
        const int stage = std::stoi((*it)[1]);
        const int levels = stage == 1 ? 2 : 1;
        // Percentages are rounded half up in integer arithmetic over levels x 3 plays; stage 1
        // with 4 greedy wins out of 6 gives (400 + 3) / 6 = 67.
        EXPECT_EQ(std::stoi((*it)[2]), (100 * wins[stage].first + levels * 3 / 2) / (levels * 3));
        EXPECT_EQ(std::stoi((*it)[3]), (100 * wins[stage].second + levels * 3 / 2) / (levels * 3));
        ++lines;
    }
    EXPECT_EQ(lines, 2) << table;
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
        // Cells go on every other row, shifted by one per column: 6 per column, 36 in all, spaced
        // 26 across and 15 up.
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
    EXPECT_FLOAT_EQ(first.playSeconds,
                    first.seconds + first.exchanges * LevelSimulator::kLookSeconds);
}
