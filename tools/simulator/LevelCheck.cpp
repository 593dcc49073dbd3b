// dewdrop-level-check: the level designer's gate. Checks every level of one stage for
// layouts the game cannot play, then lets the greedy bot (and on the first stages the random
// bot) play each from seeds 1..N and fails when a level or the stage leaves its bands for
// win rate and length. Prints the table either way.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/files/FileManager.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"
#include "game/BoardFile.h"
#include "game/LevelManager.h"
#include "game/LevelSimulator.h"

using namespace Dewdrop;

namespace {

// Per stage (the last row serves any later stage): the lowest greedy and random win rates of
// the stage, the bounds of a level's mean exchanges and play seconds when won by the greedy
// bot (0: no bound). A careful player should nearly always win, a careless one still climb
// the first stages, and levels last longer stage by stage.
struct StageBand {
    // Minimum win rates, as fractions of all plays in the stage. A random rate of 0 also turns the
    // random bot off for that stage.
    double greedy, random;
    // Bounds on a level's mean exchanges and play seconds over won greedy plays. Either end may be
    // 0, which the check in main reads as no bound on that side.
    double minExchanges, maxExchanges;
    double minSeconds, maxSeconds;
};
// Indexed by stage minus one and clamped to the last row, so stage 7 uses the fifth row. Only the
// first two rows set a random rate, so the random bot plays only in stages 1 and 2.
const StageBand kBands[] = {
    {0.98, 0.50, 10, 0, 45, 0}, {0.96, 0.10, 0, 0, 0, 0},   {0.92, 0, 0, 0, 0, 0},
    {0.88, 0, 0, 0, 0, 0},      {0.80, 0, 25, 40, 90, 240},
};
// Any level: the greedy bot wins at least this often, and a level is at most a third shorter
// (in exchanges) than the one before it.
const double kMinLevelWinRate = 0.70;
// If the level before averaged 30 exchanges, a level below 30 × (1 − 1/3) = 20 fails.
const double kMaxShortening = 1.0 / 3.0;

// Counts and sums over seeds. PlayLevel turns exchanges and playSeconds into means over wins,
// while energyLeft, mana and allExchanges stay totals over all greedy plays.
struct LevelPlays {
    int wins = 0, randomWins = 0, unfinished = 0;
    double energyLeft = 0, exchanges = 0, playSeconds = 0, mana = 0, allExchanges = 0;
};

// The greedy bot from seeds 1..N (and the random bot when asked); exchanges and play seconds
// are means over the won plays.
LevelPlays PlayLevel(const BoardLayout& layout, const LevelRecord& level, int seeds,
                     bool withRandom) {
    LevelPlays p;
    for (int seed = 1; seed <= seeds; ++seed) {
        // Each seed is passed to both bots, so the greedy and random plays of one seed get the
        // same seed value.
        SimulationResult r = LevelSimulator::Play(layout, level, static_cast<std::uint32_t>(seed),
                                                  AutoPlayer::Greedy, 900.0f);
        p.wins += r.won;
        // Neither won nor out of energy: the bot found no move or time ran out.
        p.unfinished += !r.won && (r.stuck || r.energyLeft > 0);
        p.energyLeft += r.energyLeft;
        p.allExchanges += r.exchanges;
        p.mana += r.mana;
        // Only won plays feed the means, so long lost plays do not make a level look longer.
        if (r.won) {
            p.exchanges += r.exchanges;
            p.playSeconds += r.playSeconds;
        }
        // Only the random bot's win flag is kept; its other results are dropped.
        if (withRandom) {
            p.randomWins += LevelSimulator::Play(layout, level, static_cast<std::uint32_t>(seed),
                                                 AutoPlayer::RandomMove, 900.0f)
                                .won;
        }
    }
    // With no wins the means stay 0, which fails any lower band bound in main.
    if (p.wins > 0) {
        p.exchanges /= p.wins;
        p.playSeconds /= p.wins;
    }
    return p;
}

// Formats a band for messages: Range(25, 40) gives "25-40" and Range(10, 0) gives ">= 10".
std::string Range(double low, double high) {
    char text[64];
    if (high > 0)
        std::snprintf(text, sizeof text, "%.0f-%.0f", low, high);
    else
        std::snprintf(text, sizeof text, ">= %.0f", low);
    return text;
}

using Spot = std::pair<long, long>;

// Six neighbours: the same column two rows up or down, and each adjacent column one row up or
// down. Every neighbour therefore shares the cell's x + y parity.
std::vector<Spot> Around(const CellRecord& c) {
    const long x = c.x, y = c.y;
    return {{x, y + 2}, {x + 1, y + 1}, {x + 1, y - 1}, {x, y - 2}, {x - 1, y - 1}, {x - 1, y + 1}};
}

// True exactly when b is one of Around(a). For example, (3,4) touches (4,5) and (3,6) but not
// (4,4).
bool Adjacent(const Spot& a, const Spot& b) {
    const long dx = a.first - b.first, dy = a.second - b.second;
    return (dx == 0 && (dy == 2 || dy == -2)) || ((dx == 1 || dx == -1) && (dy == 1 || dy == -1));
}

// Designer constraints the game does not forgive; one message per fault.
std::vector<std::string> LayoutProblems(const BoardLayout& layout, const LevelRecord& level) {
    std::vector<std::string> problems;
    // Cells by position. On a duplicate the first record stays in the map and the second is
    // reported, so later lookups see the first.
    std::map<Spot, const CellRecord*> at;
    int layers = 0, open = 0;
    for (const CellRecord& c : layout.cells) {
        if (!at.emplace(Spot(c.x, c.y), &c).second)
            problems.push_back("two cells at " + std::to_string(c.x) + "," + std::to_string(c.y));
        // Every cell must share the first cell's x + y parity, because Around only reaches spots
        // of that parity and a cell of the other parity could never touch the rest.
        if ((c.x + c.y) % 2 != (layout.cells[0].x + layout.cells[0].y) % 2)
            problems.push_back("mixed parity at " + std::to_string(c.x) + "," +
                               std::to_string(c.y));
        if (c.x >= layout.width || c.y >= layout.height)
            problems.push_back("cell outside the board extent");
        // Type must be 1 or 2 and is summed as the cell's layers, which set the level's energy
        // below.
        if (c.type < 1 || c.type > 2)
            problems.push_back("cell type " + std::to_string(c.type));
        layers += c.type;
        open += !c.closed;
    }
    if (level.colorCount < 3 || level.colorCount > 5)
        problems.push_back("colour count " + std::to_string(level.colorCount));
    // Truncated to int: 20 layers with energyFactor 1 give 15.19…, so energy is 15. The table's
    // energy column repeats this formula.
    const int energy = static_cast<int>(layers * 0.7599999904632568 * level.energyFactor);
    if (energy < 1)
        problems.push_back("energy " + std::to_string(energy));
    if (level.progressWeight < 1)
        problems.push_back("progress weight " + std::to_string(level.progressWeight));
    // Open counts every cell that is not closed, blocked cells included.
    if (open < 12)
        problems.push_back("only " + std::to_string(open) + " open cells");

    std::set<Spot> seen;
    for (const CellRecord& c : layout.cells) {
        int neighbours = 0;
        for (const Spot& n : Around(c))
            neighbours += at.count(n) != 0;
        if (neighbours < 2)
            problems.push_back("cell " + std::to_string(c.x) + "," + std::to_string(c.y) +
                               " has fewer than two neighbours");
        // A closed group opens only through a non-closed neighbour.
        if (c.closed && !seen.count(Spot(c.x, c.y))) {
            // Depth-first walk over closed neighbours. Seen is shared by the whole outer loop, so
            // each closed group is walked once and reported at its first cell in layout order.
            std::vector<const CellRecord*> stack{&c};
            seen.insert(Spot(c.x, c.y));
            bool touchesOpen = false;
            while (!stack.empty()) {
                const CellRecord* u = stack.back();
                stack.pop_back();
                for (const Spot& n : Around(*u)) {
                    auto it = at.find(n);
                    if (it == at.end())
                        continue;
                    // One open cell anywhere on the group's edge is enough. Closed cells are
                    // pushed only the first time they are seen.
                    if (!it->second->closed)
                        touchesOpen = true;
                    else if (seen.insert(n).second)
                        stack.push_back(it->second);
                }
            }
            if (!touchesOpen)
                problems.push_back("closed group at " + std::to_string(c.x) + "," +
                                   std::to_string(c.y) + " can never open");
        }
        // A web needs two touching free neighbours to bring its colour in.
        if (c.blocked) {
            // Free means present, not closed and not blocked, so neighbouring webs do not count.
            std::vector<Spot> free;
            for (const Spot& n : Around(c)) {
                auto it = at.find(n);
                if (it != at.end() && !it->second->closed && !it->second->blocked)
                    free.push_back(n);
            }
            // Any touching pair passes. Free neighbours at (x, y+2) and (x+1, y+1) pass; a web
            // with only (x, y+2) and (x, y-2) free is reported.
            bool pair = false;
            for (std::size_t i = 0; i < free.size() && !pair; ++i)
                for (std::size_t j = i + 1; j < free.size() && !pair; ++j)
                    pair = Adjacent(free[i], free[j]);
            if (!pair)
                problems.push_back("web at " + std::to_string(c.x) + "," + std::to_string(c.y) +
                                   " without two touching free neighbours");
        }
    }
    // The board must be one piece.
    std::set<Spot> reached{Spot(layout.cells[0].x, layout.cells[0].y)};
    // Depth-first walk from the first cell that visits only spots present in at. The two sizes
    // match only when every distinct cell is reached, and duplicates were already merged in at.
    std::vector<Spot> stack{*reached.begin()};
    while (!stack.empty()) {
        Spot u = stack.back();
        stack.pop_back();
        // Around takes a CellRecord, so the spot is copied into a scratch record; Around reads
        // only x and y.
        CellRecord probe;
        probe.x = static_cast<std::uint32_t>(u.first);
        probe.y = static_cast<std::uint32_t>(u.second);
        for (const Spot& n : Around(probe))
            if (at.count(n) && reached.insert(n).second)
                stack.push_back(n);
    }
    if (reached.size() != at.size())
        problems.push_back("board is not connected");
    return problems;
}

}  // namespace

int main(int argc, char** argv) {
    std::string data = "Data";
    // Stage is required and 1-based. Seeds default to 40 plays per bot per level.
    int stage = 0, seeds = 40;
    // Options come in flag-value pairs. Unknown flags are skipped together with their value, and a
    // trailing flag with no value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--data")
            data = argv[i + 1];
        else if (a == "--stage")
            stage = std::atoi(argv[i + 1]);
        else if (a == "--seeds")
            seeds = std::atoi(argv[i + 1]);
    }
    // atoi gives 0 for a non-numeric value, so a bad stage or seed count also ends here.
    if (stage < 1 || seeds < 1) {
        std::cerr << "usage: dewdrop-level-check --data DIR --stage N [--seeds N]\n";
        return 2;
    }
    try {
        VarnelEngine::MessageManager log("", "", "dewdrop-level-check", false, false);
        // A path with a trailing separator normalises to an empty filename, so step up to the
        // folder itself before splitting it into the name and parent that FileManager takes.
        std::filesystem::path folder = std::filesystem::absolute(data).lexically_normal();
        if (!folder.has_filename())
            folder = folder.parent_path();
        VarnelEngine::FileManager files(folder.filename().string(), &log,
                                        folder.parent_path().string());
        LevelManager catalogue(&log, LevelManager::FromFiles(files));
        // Catalogue stages are zero-based.
        const unsigned s = static_cast<unsigned>(stage - 1);
        if (s >= catalogue.GetStageCount()) {
            std::cerr << "no stage " << stage << " in the catalogue\n";
            return 1;
        }
        const StageBand& band = kBands[s < 5 ? s : 4];
        const bool withRandom = band.random > 0;
        const unsigned count = catalogue.GetLevelCount(s);
        int failures = 0, stageWins = 0, stageRandomWins = 0, stagePlays = 0;
        // The level before the first one of this stage, for the length step.
        double previousExchanges = 0;
        // Stage 1 has no level before it, so its first level skips the length step. Otherwise the
        // last level of the previous stage is replayed with the greedy bot only.
        if (s > 0) {
            const LevelRecord& last =
                *catalogue.GetLevelRecord(s - 1, catalogue.GetLevelCount(s - 1) - 1);
            previousExchanges =
                PlayLevel(BoardFile::Load(files, last.name, &log), last, seeds, false).exchanges;
        }
        std::printf(
            "level  board    cells layers colours factor energy  wins   win%%  random  "
            "energy left  exchanges  play s  mana/exch  verdict\n");
        // Times only the level loop; replaying the previous stage's last level is not counted.
        const std::clock_t start = std::clock();
        for (unsigned l = 0; l < count; ++l) {
            const LevelRecord& level = *catalogue.GetLevelRecord(s, l);
            const BoardLayout layout = BoardFile::Load(files, level.name, &log);
            std::vector<std::string> problems = LayoutProblems(layout, level);
            int layers = 0;
            for (const CellRecord& c : layout.cells)
                layers += c.type;
            LevelPlays p;
            // Levels with layout faults are not played. Their p stays zero, so they add no wins
            // but still add seeds plays to the stage totals, which lowers the stage rates.
            if (problems.empty())
                p = PlayLevel(layout, level, seeds, withRandom);
            const double rate = double(p.wins) / seeds;
            stageWins += p.wins;
            stageRandomWins += p.randomWins;
            stagePlays += seeds;
            // A bound of 0 is ignored on its side.
            auto outside = [](double v, double low, double high) {
                return (low > 0 && v < low) || (high > 0 && v > high);
            };
            // The play checks run only on layouts that passed, so a faulty layout lists only its
            // layout messages.
            if (problems.empty()) {
                if (p.unfinished > 0)
                    problems.push_back(std::to_string(p.unfinished) + " plays never ended");
                if (rate < kMinLevelWinRate)
                    problems.push_back("win rate below " +
                                       std::to_string(int(kMinLevelWinRate * 100)) + "%");
                // With no greedy wins the mean is 0 and fails any lower bound.
                if (outside(p.exchanges, band.minExchanges, band.maxExchanges))
                    problems.push_back("mean exchanges outside " +
                                       Range(band.minExchanges, band.maxExchanges));
                if (outside(p.playSeconds, band.minSeconds, band.maxSeconds))
                    problems.push_back("play time outside " +
                                       Range(band.minSeconds, band.maxSeconds) + " s");
                if (previousExchanges > 0 && p.exchanges < previousExchanges * (1 - kMaxShortening))
                    problems.push_back("more than a third shorter than the level before");
            }
            // Carried to the next level even when this one failed. A 0 here (no wins, or not
            // played) makes the next level skip the length step.
            previousExchanges = p.exchanges;
            char line[256];
            // The random column is built only when withRandom is set. Mana per exchange divides
            // total mana by exchanges over all greedy plays, won or not, and is 0 when there were
            // none.
            std::snprintf(line, sizeof line,
                          "%u-%-4u %-8s %5zu %6d %7d %6.2f %6d  %2d/%-2d %5.0f%%  %6s  %11.2f  "
                          "%9.2f  %6.1f  %9.2f  %s",
                          s + 1, l + 1, level.name.c_str(), layout.cells.size(), layers,
                          level.colorCount, level.energyFactor,
                          static_cast<int>(layers * 0.7599999904632568 * level.energyFactor),
                          p.wins, seeds, rate * 100,
                          withRandom
                              ? (std::to_string(p.randomWins) + "/" + std::to_string(seeds)).c_str()
                              : "-",
                          p.energyLeft / seeds, p.exchanges, p.playSeconds,
                          p.allExchanges > 0 ? p.mana / p.allExchanges : 0.0,
                          problems.empty() ? "ok" : "FAIL");
            std::cout << line << "\n";
            for (const std::string& problem : problems)
                std::cout << "       " << level.name << ": " << problem << "\n";
            // Counts failing levels; the stage band check below can add one more.
            failures += !problems.empty();
        }
        // Stage rates pool every seed of every level: 3 levels × 40 seeds with 114 wins gives 95%.
        const double greedyRate = stagePlays ? double(stageWins) / stagePlays : 0;
        const double randomRate = stagePlays ? double(stageRandomWins) / stagePlays : 0;
        std::printf("stage %d: %d of %u levels fail; greedy %.0f%% (band >= %.0f%%)", stage,
                    failures, count, greedyRate * 100, band.greedy * 100);
        if (withRandom)
            std::printf(", random %.0f%% (band >= %.0f%%)", randomRate * 100, band.random * 100);
        std::printf(", %.1f s CPU\n", double(std::clock() - start) / CLOCKS_PER_SEC);
        const bool stageFails =
            greedyRate < band.greedy || (withRandom && randomRate < band.random);
        if (stageFails)
            std::printf("stage %d: win rate below its band\n", stage);
        failures += stageFails;
        // Exits with 1 when any level or the stage band fails, and 0 otherwise.
        return failures ? 1 : 0;
    } catch (const VarnelEngine::FatalError& e) {
        std::cerr << e.text << "\n";
    } catch (const VarnelEngine::FileError& e) {
        std::cerr << e.text << "\n";
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
    }
    // Reached only after one of the handlers above has printed the error.
    return 1;
}
