// Synthesises the game's sound effects and music from the recipes in content/audio.
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "tools/audio/AudioGenerator.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: dewdrop_audio [--jobs N] [--quiet] RECIPE_FOLDER OUTPUT_FOLDER "
                 "[RECIPE...]\n"
                 "  writes OUTPUT_FOLDER/audio/<folder>/<name>.ogg for every recipe "
                 "<folder>/<name>.snd or .mus\n");
    // Exit code 2 marks a usage error. Failures during generation return 1.
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // hardware_concurrency may return 0, so the default is at least one job.
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    bool quiet = false;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // --jobs needs a value after it. A value stoul cannot parse leads to the usage message.
        if (arg == "--jobs" && i + 1 < argc) {
            try {
                jobs = static_cast<unsigned>(std::stoul(argv[++i]));
            } catch (const std::exception&) {
                return Usage();
            }
        } else if (arg == "--quiet") {
            quiet = true;
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage();
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() < 2) {
        return Usage();
    }
    // Arguments after the two folders name recipes to build. An empty list is passed on as it is.
    std::vector<std::string> recipes(positional.begin() + 2, positional.end());
    auto started = std::chrono::steady_clock::now();
    try {
        auto files = AudioTool::GenerateAll(positional[0], positional[1], recipes, jobs);
        if (!quiet) {
            double seconds = 0;
            std::size_t bytes = 0;
            for (const auto& f : files) {
                // One row per generated file, then totals over all of them.
                std::printf("%-48s %7.2f s %s %8zu bytes %7.0f ms\n", f.output.c_str(), f.seconds,
                            f.loop ? "loop" : "    ", f.bytes, f.milliseconds);
                seconds += f.seconds;
                bytes += f.bytes;
            }
            double took =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            std::printf("%zu files, %.1f s of audio, %zu bytes, in %.2f s\n", files.size(), seconds,
                        bytes, took);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dewdrop_audio: %s\n", e.what());
        return 1;
    }
    return 0;
}
