/*
 * Runs GameLoaderBase::Run end to end in headless mode with a game that counts its frames and can
 * be made to fail. Each test checks the exit status, the frame count, whether the game was
 * destroyed, and the HTML log the engine leaves behind. Every test gets its own temporary folder,
 * used as both install path and user folder. That folder is seeded with a one-entry font table so
 * start-up can reach the game. The test, the loader and the game share one Probe by reference, so
 * the test can still read what happened after Run has deleted the game.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/kernel/Engine.h"
#include "engine/kernel/MessageManager.h"
#include "framework/GameBase.h"
#include "framework/GameLoaderBase.h"

using namespace GameFramework;
namespace fs = std::filesystem;

namespace {

struct Probe {
    int frames = 0;
    // Makes the game's constructor call Fatal once Init has run. The tests expect this to end Run
    // with status 1 and to leave the abort in both stderr and the log.
    bool failInInit = false;
    // Makes the constructor throw an int, which the loader can only report as an unhandled
    // exception.
    bool throwOther = false;
    // Set by the game's destructor, so it still reads true after the loader has deleted the game.
    bool destroyed = false;
    int closeAfterFrame = 0;  // a close request arrives after this frame
};

class ProbeGame : public GameBase {
public:
    ProbeGame(const LaunchOptions& options, Probe& probe)
        : GameBase("Probe", "Maker", options), probe(probe) {
        // Init runs before the failure switches, so a failure happens with the engine already up.
        // That is why the fatal tests can find the abort message in the log file.
        Init();
        if (probe.failInInit) {
            messageManager->Fatal("Failed to create window");
        }
        if (probe.throwOther) {
            throw 42;
        }
    }
    ~ProbeGame() override { probe.destroyed = true; }
    void Frame() override {
        ++probe.frames;
        GameBase::Frame();
        // The quit event is pushed after the frame has run. The close test expects the loader to
        // run one more frame before it sees the event: with closeAfterFrame 2, frames ends at 3.
        if (probe.frames == probe.closeAfterFrame) {
            SDL_Event close{};
            close.type = SDL_QUIT;
            SDL_PushEvent(&close);
        }
    }
    Probe& probe;
};

class ProbeLoader : public GameLoaderBase {
public:
    ProbeLoader(const LaunchOptions& options, Probe& probe)
        : GameLoaderBase("", options), probe(probe) {}
    // The game is built from the loader's own options, so whatever the fixture set before
    // constructing the loader reaches the game.
    void CreateGame() override { game = new ProbeGame(options, probe); }
    Probe& probe;
};

class GameLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name makes the folder unique per test. The folder is wiped first so leftovers
        // from an earlier run cannot change the result.
        folder = fs::temp_directory_path() /
                 ("dewdrop_loader_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        options.userFolder = folder.string();
        options.installPath = folder.string();
        // With no window and no message box, failures reach only stderr and the log, and the tests
        // capture both.
        options.headless = true;
        options.noMessageBox = true;
        WriteFontTable(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    // One font entry is enough for a start; its missing files are logged, not fatal.
    static void WriteFontTable(const fs::path& install) {
        fs::create_directories(install / "Data" / "ui" / "fonts");
        std::ofstream(install / "Data" / "ui" / "fonts" / "en.ini")
            << "1\n0\nui\\fonts\\f.fnt\nf.jpg\nf_alpha.jpg\n16\n4\n0\n0\n0\n";
    }
    std::string Log() const {
        // The log is named after the title given to GameBase, so "Probe" gives Probe.html in the
        // user folder.
        std::ifstream in(folder / "Probe.html", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path folder;
    LaunchOptions options;
    Probe probe;
};

TEST_F(GameLoaderTest, RunsTheRequestedFramesThenExitsCleanly) {
    options.frames = 3;
    ProbeLoader loader(options, probe);
    loader.Run();
    EXPECT_EQ(loader.GetExitStatus(), 0);
    EXPECT_EQ(probe.frames, 3);
    EXPECT_TRUE(probe.destroyed);
    std::string log = Log();
    EXPECT_NE(log.find("Exiting..."), std::string::npos);
    // The closing tags are written only when the engine shuts down, so they show that the run
    // ended through teardown.
    EXPECT_TRUE(log.ends_with("</BODY></HTML>"));
}

TEST_F(GameLoaderTest, CloseRequestBetweenFramesStillGetsItsFrame) {
    options.frames = 100;
    probe.closeAfterFrame = 2;
    ProbeLoader loader(options, probe);
    loader.Run();
    EXPECT_EQ(loader.GetExitStatus(), 0);
    // The quit pushed after frame 2 still lets frame 3 run, far below the 100 frames requested.
    EXPECT_EQ(probe.frames, 3);
    EXPECT_NE(Log().find("Exiting..."), std::string::npos);
}

TEST_F(GameLoaderTest, FatalErrorInStartUpTearsDownAndReports) {
    probe.failInInit = true;
    ProbeLoader loader(options, probe);
    ::testing::internal::CaptureStderr();
    loader.Run();
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(loader.GetExitStatus(), 1);
    EXPECT_NE(err.find("Fatal Error: Failed to create window\n"), std::string::npos) << err;
    EXPECT_EQ(probe.frames, 0);
    std::string log = Log();
    EXPECT_NE(log.find("PROGRAM ABORTING: Failed to create window<BR>"), std::string::npos);
    EXPECT_TRUE(log.ends_with("</BODY></HTML>")) << "the engine was not torn down";
}

TEST_F(GameLoaderTest, NoFontAtAllIsFatalWithTheTableNamed) {
    // Removing the whole fonts folder leaves no table to read. The fatal message must still name
    // the table's path, in lower case with backslashes.
    fs::remove_all(folder / "Data" / "ui" / "fonts");
    options.frames = 3;
    ProbeLoader loader(options, probe);
    ::testing::internal::CaptureStderr();
    loader.Run();
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(loader.GetExitStatus(), 1);
    EXPECT_EQ(probe.frames, 0);
    const std::string message =
        "No font could be loaded from \"data\\ui\\fonts\\en.ini\" file: the game cannot show "
        "any text";
    EXPECT_NE(err.find("Fatal Error: " + message), std::string::npos) << err;
    EXPECT_NE(Log().find("PROGRAM ABORTING: " + message), std::string::npos);
}

TEST_F(GameLoaderTest, OtherExceptionsReportUnhandled) {
    probe.throwOther = true;
    ProbeLoader loader(options, probe);
    ::testing::internal::CaptureStderr();
    loader.Run();
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Fatal Error: Unhandled exception!\n"), std::string::npos) << err;
    EXPECT_EQ(loader.GetExitStatus(), 1);
    EXPECT_TRUE(Log().ends_with("</BODY></HTML>"));
}

}  // namespace
