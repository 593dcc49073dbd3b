/*
 * Turns the argument vector into a LaunchOptions in one left-to-right pass. The first bad argument
 * writes the error text and stops the pass. Options read before that point stay set, and the path
 * conversion still runs, so callers must test the error text and not the returned options.
 * Relative path options are then resolved against the current folder.
 */
#include "framework/LaunchOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/kernel/StringUtils.h"

namespace GameFramework {

namespace {
// The whole text must be consumed: "12" parses, but "12x", "" and "+5" fail, and so does a value
// outside long's range. "-3" parses, so callers reject negatives themselves.
bool ParseLong(const std::string& text, long& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// A path typed at a shell means the current folder, as for any command-line tool; paths in
// the registry files stay relative to the executable. Without a current folder the path is
// kept as given.
void FromWorkingFolder(std::optional<std::string>& path) {
    // Unset, empty and absolute paths are returned untouched.
    if (!path || path->empty() || VarnelEngine::IsAbsolutePath(*path)) {
        return;
    }
    std::error_code error;
    // If the current folder cannot be read, the error code is set instead of throwing, and the
    // path stays relative.
    const std::filesystem::path base = std::filesystem::current_path(error);
    if (!error) {
        *path = (base / *path).lexically_normal().string();
    }
}
}  // namespace

const char* LaunchOptions::Usage() {
    return "usage: dewdrop [--install-path DIR] [--user-folder DIR] [--language CODE] "
           "[--windowed] [--seed N] [--fixed-frame-time SECONDS] [--frames N] "
           "[--no-message-box] [--autoplay] [--autoplay-strategy greedy|random|controller] "
           "[--screenshot-every N] [--headless] "
           "[--start-level S-L] [--console] "
           "[--record FILE] [--replay FILE] [--load-delay SECONDS]";
}

LaunchOptions LaunchOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    LaunchOptions options;
    error.clear();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the following argument as the value and advances i, so the loop does not read it
        // again. The value is taken even when it looks like an option: "--language --windowed"
        // sets the language to "--windowed". When no argument follows, this sets "missing value
        // for" plus the option name.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = "missing value for " + arg;
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        long number = 0;
        if (arg == "--autoplay-strategy") {
            if (!value(text)) {
                break;
            }
            if (text != "greedy" && text != "random" && text != "controller") {
                error = "unknown strategy for " + arg + ": " + text;
                break;
            }
            options.autoplayStrategy = text;
        } else if (arg == "--install-path" || arg == "--user-folder" || arg == "--language") {
            if (!value(text)) {
                break;
            }
            if (arg == "--install-path") {
                options.installPath = text;
            } else if (arg == "--user-folder") {
                options.userFolder = text;
            } else {
                options.language = text;
            }
        } else if (arg == "--windowed") {
            options.windowed = true;
        } else if (arg == "--no-message-box") {
            options.noMessageBox = true;
        } else if (arg == "--autoplay") {
            options.autoplay = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--console") {
            options.console = true;
        } else if (arg == "--seed" || arg == "--frames" || arg == "--screenshot-every") {
            if (!value(text)) {
                break;
            }
            // A seed of 0 is accepted, but --frames and --screenshot-every need at least 1;
            // negatives are always rejected.
            if (!ParseLong(text, number) || number < 0 || (arg != "--seed" && number == 0)) {
                error = "bad number for " + arg + ": " + text;
                break;
            }
            if (arg == "--seed") {
                options.seed = static_cast<std::uint32_t>(number);
            } else if (arg == "--frames") {
                options.frames = number;
            } else {
                options.screenshotEvery = number;
            }
        } else if (arg == "--start-level") {
            if (!value(text)) {
                break;
            }
            // The text is split at the first dash: "2-3" gives stage 1 and level 2, counted from
            // 0. "0-1", "2-", "-1" and "2-3-4" are rejected, because each part must parse fully
            // and be at least 1.
            const std::size_t dash = text.find('-');
            long stage = 0, level = 0;
            if (dash == std::string::npos || !ParseLong(text.substr(0, dash), stage) ||
                !ParseLong(text.substr(dash + 1), level) || stage < 1 || level < 1) {
                error = "bad level for " + arg + ": " + text;
                break;
            }
            options.startLevel =
                StartLevel{static_cast<unsigned>(stage - 1), static_cast<unsigned>(level - 1)};
        } else if (arg == "--fixed-frame-time") {
            if (!value(text)) {
                break;
            }
            char* end = nullptr;
            // The whole text must be a finite number above zero: "0.02" passes; "0", "inf", "nan"
            // and "0.5s" fail.
            float seconds = std::strtof(text.c_str(), &end);
            if (end == text.c_str() || *end != '\0' || !std::isfinite(seconds) || seconds <= 0) {
                error = "bad number for " + arg + ": " + text;
                break;
            }
            options.fixedFrameTime = seconds;
        } else if (arg == "--load-delay") {
            if (!value(text)) {
                break;
            }
            char* end = nullptr;
            float seconds = std::strtof(text.c_str(), &end);
            // The accepted range is 0 to 60 seconds, both ends included, so zero turns the delay
            // off.
            if (end == text.c_str() || *end != '\0' || !std::isfinite(seconds) || seconds < 0 ||
                seconds > 60) {
                error = "bad number for " + arg + ": " + text;
                break;
            }
            options.loadDelay = seconds;
        } else if (arg == "--record" || arg == "--replay") {
            if (!value(text)) {
                break;
            }
            (arg == "--record" ? options.recordFile : options.replayFile) = text;
        } else {
            // Positional arguments are not accepted either; any text not listed in Usage stops the
            // parse.
            error = "unknown option " + arg;
            break;
        }
    }
    // This also runs after an error, on whatever paths were set before it.
    for (auto* path :
         {&options.installPath, &options.userFolder, &options.recordFile, &options.replayFile}) {
        FromWorkingFolder(*path);
    }
    return options;
}

}  // namespace GameFramework
