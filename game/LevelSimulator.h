#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "game/AutoPlayer.h"
#include "game/BoardFile.h"
#include "game/LevelRecord.h"

namespace Dewdrop {

// One headless play of a level by the bot, on the real game logic with a fixed frame time.
struct SimulationResult {
    bool won = false;
    bool stuck = false;  // no legal exchange and no regeneration: the bot gave up
    int exchanges = 0;
    int energyLeft = 0;
    int energyMax = 0;
    int score = 0;
    int mana = 0;
    int cascades = 0;
    int bonuses = 0;
    float seconds = 0.0f;      // the game's own time: motions, cascades, level start and end
    float playSeconds = 0.0f;  // and a player's look before each exchange, which the bot skips
};

struct SimulationOptions {
    std::string dataFolder = "Data";
    std::string levels = "all";  // "all" or "stage-level[,...]", counted from 1
    int seeds = 10;
    // Both bots by default: the table follows the first, the stage lines compare them.
    std::vector<AutoPlayer::Strategy> strategies = {AutoPlayer::Greedy, AutoPlayer::RandomMove};
    std::string csvPath;
    float maxSeconds = 3600.0f;
};

class LevelSimulator {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;
    // A player looks for the next exchange and moves the cursor onto two cells; the bot
    // clicks on the frame the board comes to rest.
    static constexpr float kLookSeconds = 2.0f;

    static SimulationResult Play(const BoardLayout& layout, const LevelRecord& level,
                                 std::uint32_t seed, AutoPlayer::Strategy strategy,
                                 float maxSeconds = 3600.0f, float stuckSeconds = 60.0f);

    // Plays every chosen level of the catalogue in the Data folder from seeds 1..N with each
    // strategy, prints the table to out (and with both bots one summary line per stage) and
    // writes the CSV. Returns the plays; cpuSeconds gets the CPU time.
    static int Run(const SimulationOptions& options, std::ostream& out, double& cpuSeconds);
};

}  // namespace Dewdrop
