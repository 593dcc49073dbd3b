/*
 * Plays levels headless with a bot and reports statistics. Play seeds the random numbers, builds
 * GameLogic with a top-view camera, and feeds the bot's input at the fixed kFrameTime until the
 * level ends, time runs out or the bot is stuck, then reads the result off the board, score keeper
 * and bonus manager. Run finds the data root and catalogue, picks the levels, and plays each with
 * every strategy over seeds 1..N. It sums Totals per level and StageSummary per stage, writes CSV
 * rows and one table line per level, and adds stage lines when there is more than one strategy.
 */
#include "game/LevelSimulator.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>

#include "engine/files/FileManager.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"
#include "engine/kernel/Random.h"
#include "engine/kernel/StringUtils.h"
#include "game/BoardTopViewCamera.h"
#include "game/GameLogic.h"
#include "game/LevelManager.h"

namespace Dewdrop {

namespace {

// Sums over plays, divided later into averages. The won-only sums give the per-win averages.
struct Totals {
    int plays = 0, wins = 0, stuck = 0;
    double energyLeft = 0, score = 0, mana = 0, exchangesAll = 0, cascades = 0, bonuses = 0,
           seconds = 0;
    // Of the won plays only: how long a level lasts when it is won.
    double wonExchanges = 0, wonPlaySeconds = 0;

    void Add(const SimulationResult& r) {
        ++plays;
        // bool adds as 0 or 1.
        wins += r.won;
        stuck += r.stuck;
        energyLeft += r.energyLeft;
        score += r.score;
        mana += r.mana;
        exchangesAll += r.exchanges;
        cascades += r.cascades;
        bonuses += r.bonuses;
        seconds += r.seconds;
        if (r.won) {
            wonExchanges += r.exchanges;
            wonPlaySeconds += r.playSeconds;
        }
    }
};

// The greedy bot's won plays and both bots' wins over the levels of one stage.
struct StageSummary {
    // Slot 0 counts the greedy bot and slot 1 any other strategy.
    int plays[2] = {0, 0}, wins[2] = {0, 0};
    std::vector<double> exchanges, playSeconds;
};

// Takes a copy, so sorting leaves the caller's data alone. Empty gives 0. Example: {3, 1, 2, 10}
// sorts to 1, 2, 3, 10 and gives (2+3)/2 = 2.5.
double Median(std::vector<double> values) {
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int Percent(int part, int whole) {
    // Rounds to the nearest percent: 2 of 3 gives 66.67 + 0.5, which truncates to 67. A whole of 0
    // gives 0.
    return whole > 0 ? static_cast<int>(100.0 * part / whole + 0.5) : 0;
}

std::string Fixed(double value, int decimals) {
    char buffer[64];
    // The precision is passed as an argument through "%.*f".
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

}  // namespace

SimulationResult LevelSimulator::Play(const BoardLayout& layout, const LevelRecord& level,
                                      std::uint32_t seed, AutoPlayer::Strategy strategy,
                                      float maxSeconds, float stuckSeconds) {
    // Seeding before the logic is built starts each play with the same engine random sequence for
    // the same seed.
    VarnelEngine::SetRandomSeed(seed);
    GameLogic logic(layout, level, false, nullptr, nullptr, nullptr);
    BoardTopViewCamera camera(logic.GetBoard());
    logic.SetCamera(&camera);
    AutoPlayer bot(strategy);
    SimulationResult result;
    int frames = 0;
    // Example: 3600 s / (1/60 s) = 216000 frames.
    const int maxFrames = static_cast<int>(maxSeconds / kFrameTime);
    while (logic.GetState() == GameLogic::Playing && frames < maxFrames) {
        logic.Update(kFrameTime, bot.NextInput(logic, kFrameTime));
        ++frames;
        // Leaving as stuck keeps the state as it is, so won below stays false unless the level was
        // complete.
        if (bot.GetStuckSeconds() > stuckSeconds) {
            result.stuck = true;
            break;
        }
    }
    const Board& board = logic.GetBoard();
    result.won = logic.GetState() == GameLogic::Complete;
    result.exchanges = board.GetStats().exchanges;
    result.energyLeft = board.GetEnergyLeft();
    result.energyMax = board.GetEnergyMax();
    result.score = logic.GetScoreKeeper().GetScore();
    result.mana = board.GetManaCollected();
    result.cascades = board.GetStats().cascades;
    const BonusManager& bonuses = logic.GetBonusManager();
    result.bonuses = bonuses.GetCreatedCount(ItemDestruction) +
                     bonuses.GetCreatedCount(CombinationDestruction) +
                     bonuses.GetCreatedCount(ColorDestruction);
    result.seconds = frames * kFrameTime;
    // Adds kLookSeconds per exchange: 40 exchanges over 120 s of game time give 200 s.
    result.playSeconds = result.seconds + result.exchanges * kLookSeconds;
    return result;
}

int LevelSimulator::Run(const SimulationOptions& options, std::ostream& out, double& cpuSeconds) {
    VarnelEngine::MessageManager log("", "", "dewdrop-sim", false, false);
    // The Data folder's parent is the installation root; packs in the Data folder count.
    std::string folder = options.dataFolder;
    // Strips trailing separators but keeps a lone "/" or "\".
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) {
        folder.pop_back();
    }
    std::size_t slash = folder.find_last_of("/\\");
    // Example: "games/dew/Data/" gives root "games/dew" and dataName "Data". A bare "Data" gives
    // root ".", and "/Data" leaves root empty, which becomes "/".
    std::string root = slash == std::string::npos ? "." : folder.substr(0, slash);
    std::string dataName = slash == std::string::npos ? folder : folder.substr(slash + 1);
    if (root.empty())
        root = "/";
    root = std::filesystem::absolute(root).lexically_normal().string();
    VarnelEngine::FileManager files(dataName, &log, root);
    LevelManager catalogue(&log, LevelManager::FromFiles(files));

    std::vector<std::pair<unsigned, unsigned>> chosen;
    if (options.levels == "all") {
        for (unsigned s = 0; s < catalogue.GetStageCount(); ++s) {
            for (unsigned l = 0; l < catalogue.GetLevelCount(s); ++l)
                chosen.push_back({s, l});
        }
    } else {
        std::stringstream list(options.levels);
        std::string item;
        while (std::getline(list, item, ',')) {
            unsigned s = 0, l = 0;
            // Entries are "stage-level", counted from 1, and stored 0-based. Malformed entries,
            // zeros and levels missing from the catalogue throw.
            if (std::sscanf(item.c_str(), "%u-%u", &s, &l) != 2 || s == 0 || l == 0 ||
                !catalogue.GetLevelRecord(s - 1, l - 1)) {
                throw std::runtime_error("no level " + item + " in the catalogue");
            }
            chosen.push_back({s - 1, l - 1});
        }
    }

    if (options.strategies.empty())
        throw std::runtime_error("no strategy to play with");
    const bool both = options.strategies.size() > 1;
    std::ofstream csv;
    if (!options.csvPath.empty()) {
        // Binary mode keeps the "\n" line endings as written.
        csv.open(options.csvPath, std::ios::binary);
        csv << "level,board,strategy,seed,won,stuck,exchanges,energy_left,energy_max,score,mana,"
               "cascades,bonuses,seconds,play_seconds\n";
    }
    out << "level  board                 wins/plays  exchanges  energy left  score     mana/exch"
           "  cascades  bonuses  play s";
    out << (both ? "  random\n" : "\n");
    std::clock_t start = std::clock();
    int plays = 0;
    Totals all;
    std::map<unsigned, StageSummary> stages;
    for (auto [s, l] : chosen) {
        const LevelRecord& level = *catalogue.GetLevelRecord(s, l);
        BoardLayout layout = BoardFile::Load(files, level.name, &log);
        std::vector<Totals> totals(options.strategies.size());
        StageSummary& stage = stages[s];
        for (std::size_t k = 0; k < options.strategies.size(); ++k) {
            const AutoPlayer::Strategy strategy = options.strategies[k];
            for (int seed = 1; seed <= options.seeds; ++seed) {
                // Uses Play's default stuckSeconds.
                SimulationResult r = Play(layout, level, static_cast<std::uint32_t>(seed), strategy,
                                          options.maxSeconds);
                totals[k].Add(r);
                // Any strategy other than Greedy goes to slot 1.
                const int bot = strategy == AutoPlayer::Greedy ? 0 : 1;
                ++stage.plays[bot];
                stage.wins[bot] += r.won;
                if (bot == 0 && r.won) {
                    stage.exchanges.push_back(r.exchanges);
                    stage.playSeconds.push_back(r.playSeconds);
                }
                // The stream tests false when no CSV path was given or opening failed, and then no
                // rows are written.
                if (csv) {
                    csv << s + 1 << "-" << l + 1 << "," << level.name << ","
                        << (strategy == AutoPlayer::Greedy ? "greedy" : "random") << "," << seed
                        << "," << r.won << "," << r.stuck << "," << r.exchanges << ","
                        << r.energyLeft << "," << r.energyMax << "," << r.score << "," << r.mana
                        << "," << r.cascades << "," << r.bonuses << "," << Fixed(r.seconds, 3)
                        << "," << Fixed(r.playSeconds, 3) << "\n";
                }
            }
            plays += totals[k].plays;
            all.seconds += totals[k].seconds;
        }
        // The table line shows the first strategy only.
        const Totals& t = totals.front();
        char line[256];
        std::string id = std::to_string(s + 1) + "-" + std::to_string(l + 1);
        std::string winsPlays = std::to_string(t.wins) + "/" + std::to_string(t.plays);
        // Dividing by at least 1 avoids dividing by zero. With no wins the won-only sums are 0, so
        // those columns print 0.
        const double n = t.plays, won = std::max(1, t.wins);
        std::snprintf(
            line, sizeof line, "%-6s %-21s %-11s %9.2f  %11.2f  %8.0f  %9.2f  %8.2f  %7.2f  %6.1f",
            id.c_str(), level.name.c_str(), winsPlays.c_str(), t.wonExchanges / won,
            t.energyLeft / n, t.score / n, t.exchangesAll > 0 ? t.mana / t.exchangesAll : 0.0,
            t.cascades / n, t.bonuses / n, t.wonPlaySeconds / won);
        out << line;
        // With more than one strategy only the second one's wins/plays are appended.
        if (both)
            out << "  " << totals[1].wins << "/" << totals[1].plays;
        for (const Totals& other : totals) {
            if (other.stuck)
                out << "  (stuck " << other.stuck << ")";
        }
        out << "\n";
    }
    if (both) {
        // std::map walks the stages in ascending order; the 0-based key is printed plus 1.
        for (const auto& [s, stage] : stages) {
            char line[160];
            std::snprintf(line, sizeof line,
                          "stage %u: greedy %d%% random %d%% exchanges median %.1f time median "
                          "%.0f s\n",
                          s + 1, Percent(stage.wins[0], stage.plays[0]),
                          Percent(stage.wins[1], stage.plays[1]), Median(stage.exchanges),
                          Median(stage.playSeconds));
            out << line;
        }
    }
    // std::clock measures processor time, not wall time.
    cpuSeconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    out << "simulated " << plays << " plays, " << Fixed(all.seconds, 1) << " s of play\n";
    // The count covers every strategy and seed.
    return plays;
}

}  // namespace Dewdrop
