// dewdrop-sim: plays levels headless with a bot to judge whether they are playable.
#include <cstdio>
#include <iostream>
#include <stdexcept>

#include "engine/kernel/Error.h"
#include "game/LevelSimulator.h"

namespace {

// Fills options from the arguments after the program name and stops at the first problem, leaving
// its message in error. Options not given keep whatever SimulationOptions starts with.
bool ParseOptions(const std::vector<std::string>& args, Dewdrop::SimulationOptions& options,
                  std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the value of flag a and moves i past it, so the loop resumes
        // at the following flag.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = "missing value after " + a;
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--data") {
            if (!value(options.dataFolder))
                return false;
        } else if (a == "--levels") {
            if (!value(options.levels))
                return false;
        } else if (a == "--seeds") {
            if (!value(v))
                return false;
            // atoi yields 0 for text that is not a number, and the check below rejects that.
            options.seeds = std::atoi(v.c_str());
            if (options.seeds < 1) {
                error = "--seeds needs a positive number";
                return false;
            }
        } else if (a == "--strategy") {
            if (!value(v))
                return false;
            if (v == "greedy") {
                // Replaces the strategy list with the one bot named.
                options.strategies = {Dewdrop::AutoPlayer::Greedy};
            } else if (v == "random") {
                options.strategies = {Dewdrop::AutoPlayer::RandomMove};
            } else {
                error = "unknown strategy " + v + " (greedy or random)";
                return false;
            }
        } else if (a == "--csv") {
            if (!value(options.csvPath))
                return false;
        } else if (a == "--max-seconds") {
            if (!value(v))
                return false;
            // Parsed with atof, so text that is not a number gives 0.
            options.maxSeconds = static_cast<float>(std::atof(v.c_str()));
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Dewdrop::SimulationOptions options;
    std::string error;
    std::vector<std::string> args(argv + 1, argv + argc);
    // Help is looked for before any parsing, so it wins even next to an unknown option.
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h") {
            std::cout << "usage: dewdrop-sim [--data DIR] [--levels stage-level[,..]|all] "
                         "[--seeds N] [--strategy greedy|random] [--csv FILE] [--max-seconds S]\n";
            return 0;
        }
    }
    if (!ParseOptions(args, options, error)) {
        std::cerr << "dewdrop-sim: " << error << "\n";
        return 2;
    }
    try {
        double cpu = 0.0;
        int plays = Dewdrop::LevelSimulator::Run(options, std::cout, cpu);
        // Run's return value is divided by the CPU seconds it writes into cpu: 120 over 0.5 s
        // prints 240.0. A zero time prints 0 instead of dividing.
        std::printf("throughput: %.1f levels per CPU second (%.3f s CPU)\n",
                    cpu > 0.0 ? plays / cpu : 0.0, cpu);
    } catch (const VarnelEngine::FatalError& e) {
        std::cerr << "dewdrop-sim: " << e.text << "\n";
        return 1;
    } catch (const VarnelEngine::FileError& e) {
        std::cerr << "dewdrop-sim: " << e.text << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "dewdrop-sim: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
