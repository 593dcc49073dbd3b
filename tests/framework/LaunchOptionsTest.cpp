/*
 * Checks LaunchOptions::Parse, which turns command-line words into optional fields and reports
 * problems through its error string. The tests cover each option that takes a value, the flags,
 * values out of range or unparsable, path options resolved against the current folder, and
 * ShowMessageBoxes. ShowMessageBoxes is true with no arguments and false with the first test's
 * full set.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/LaunchOptions.h"

using GameFramework::LaunchOptions;

TEST(LaunchOptions, ParsesEveryOption) {
    std::string error;
    LaunchOptions o = LaunchOptions::Parse({"--install-path",
                                            "/opt/g",
                                            "--user-folder",
                                            "/tmp/u",
                                            "--language",
                                            "de",
                                            "--windowed",
                                            "--seed",
                                            "42",
                                            "--fixed-frame-time",
                                            "0.02",
                                            "--frames",
                                            "3",
                                            "--autoplay",
                                            "--autoplay-strategy",
                                            "random",
                                            "--screenshot-every",
                                            "10",
                                            "--no-message-box",
                                            "--headless",
                                            "--console",
                                            "--start-level",
                                            "2-3"},
                                           error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(*o.installPath, "/opt/g");
    EXPECT_EQ(*o.userFolder, "/tmp/u");
    EXPECT_EQ(*o.language, "de");
    EXPECT_TRUE(o.windowed && o.autoplay && o.noMessageBox && o.headless && o.console);
    EXPECT_EQ(*o.seed, 42u);
    EXPECT_FLOAT_EQ(*o.fixedFrameTime, 0.02f);
    EXPECT_EQ(*o.frames, 3);
    EXPECT_EQ(*o.screenshotEvery, 10);
    EXPECT_EQ(*o.autoplayStrategy, "random");
    EXPECT_FALSE(o.ShowMessageBoxes());
    // Shown as on screen, kept from 0.
    EXPECT_EQ(o.startLevel->stage, 1u);
    EXPECT_EQ(o.startLevel->level, 2u);
}

TEST(LaunchOptions, RejectsBadArguments) {
    // Each list holds one fault: an unknown option, a missing or non-numeric value, zero where a
    // count or time must be positive, a negative seed, nan or inf, trailing characters, a stage of
    // 0 or a level with no dash, an unknown or missing strategy, and a bare word that is not an
    // option.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},
        {"--frames"},
        {"--frames", "x"},
        {"--frames", "0"},
        {"--seed", "-1"},
        {"--fixed-frame-time", "0"},
        {"--fixed-frame-time", "nan"},
        {"--screenshot-every", "5x"},
        {"--start-level", "0-1"},
        {"--start-level", "3"},
        {"--start-level", "1-x"},
        {"--autoplay-strategy", "lazy"},
        {"--autoplay-strategy"},
        {"--load-delay", "-1"},
        {"--load-delay", "inf"},
        {"game.exe"},
    };
    for (const auto& args : bad) {
        std::string error;
        LaunchOptions::Parse(args, error);
        // args[0] names the failing case in the message.
        EXPECT_NE(error, "") << args[0];
    }
    std::string error;
    // With no arguments, message boxes are shown, the console stays off, and no error is reported.
    EXPECT_TRUE(LaunchOptions::Parse({}, error).ShowMessageBoxes());
    EXPECT_FALSE(LaunchOptions::Parse({}, error).console);
    EXPECT_EQ(error, "");
}

TEST(LaunchOptions, RecordAndReplayTakeAFile) {
    std::string error;
    LaunchOptions o =
        LaunchOptions::Parse({"--record", "/tmp/a b.txt", "--replay", "r.txt"}, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(*o.recordFile, "/tmp/a b.txt");
    // The relative replay path is resolved against the current folder, while the absolute record
    // path is kept as given, space included.
    EXPECT_EQ(*o.replayFile, (std::filesystem::current_path() / "r.txt").string());
    EXPECT_TRUE(o.ShowMessageBoxes());
    // --replay with no file after it is an error.
    LaunchOptions::Parse({"--replay"}, error);
    EXPECT_NE(error, "");
}

TEST(LaunchOptions, RelativePathsAreTakenFromTheCurrentFolder) {
    const std::filesystem::path here = std::filesystem::current_path();
    std::string error;
    LaunchOptions o = LaunchOptions::Parse({"--install-path", "inst", "--user-folder", "../u",
                                            "--record", "./rec/a.txt", "--replay", "/abs/r.txt"},
                                           error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(*o.installPath, (here / "inst").string());
    EXPECT_EQ(*o.userFolder, (here.parent_path() / "u").string());
    EXPECT_EQ(*o.recordFile, (here / "rec/a.txt").string());
    EXPECT_EQ(*o.replayFile, "/abs/r.txt");
    // An empty user folder stays empty rather than becoming the current folder.
    EXPECT_EQ(*LaunchOptions::Parse({"--user-folder", ""}, error).userFolder, "");
}
