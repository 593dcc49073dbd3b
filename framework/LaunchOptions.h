#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace GameFramework {

// Command-line options. They stand in for what the registry and the user's environment
// give on other platforms, and serve unattended runs.
struct LaunchOptions {
    std::optional<std::string> installPath;
    std::optional<std::string> userFolder;
    std::optional<std::string> language;
    bool windowed = false;
    std::optional<std::uint32_t> seed;
    std::optional<float> fixedFrameTime;
    std::optional<long> frames;  // fire "exit" after this many frames
    bool noMessageBox = false;   // never block on a message box (implied by --frames)
    bool autoplay = false;
    // How the bot chooses its exchanges: "greedy" (the default) or "random", which spends
    // the energy on any legal exchange and so loses the harder levels.
    std::optional<std::string> autoplayStrategy;
    std::optional<long> screenshotEvery;
    bool headless = false;  // null render backend, no window on screen
    // Test hook: skip the menus and start this level (stage, level from 0) for a fresh
    // profile. Given as "S-L" counted from 1, as the level's caption shows it.
    struct StartLevel {
        unsigned stage = 0;
        unsigned level = 0;
    };
    std::optional<StartLevel> startLevel;
    bool console = false;                   // create the developer console
    std::optional<std::string> recordFile;  // write the run's input events here
    std::optional<std::string> replayFile;  // feed the input events of this file
    // Test hook: every level load takes at least this long, so its loading window is seen.
    std::optional<float> loadDelay;

    // Empty error text when the arguments are valid. Relative paths are made absolute from
    // the current folder.
    static LaunchOptions Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
    bool ShowMessageBoxes() const { return !noMessageBox && !frames; }
};

}  // namespace GameFramework
