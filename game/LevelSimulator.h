#pragma once

#include <cstdint>
#include <ostream>
#include <string>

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
    float seconds = 0.0f;
};

struct SimulationOptions {
    std::string dataFolder = "Data";
    std::string levels = "all";  // "all" or "stage-level[,...]", counted from 1
    int seeds = 10;
    AutoPlayer::Strategy strategy = AutoPlayer::Greedy;
    std::string csvPath;
    float maxSeconds = 3600.0f;
};

class LevelSimulator {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    static SimulationResult Play(const BoardLayout& layout, const LevelRecord& level,
                                 std::uint32_t seed, AutoPlayer::Strategy strategy,
                                 float maxSeconds = 3600.0f, float stuckSeconds = 60.0f);

    // Plays every chosen level of the catalogue in the Data folder from seeds 1..N, prints
    // the table to out and writes the CSV. Returns the plays; cpuSeconds gets the CPU time.
    static int Run(const SimulationOptions& options, std::ostream& out, double& cpuSeconds);
};

}  // namespace Dewdrop
