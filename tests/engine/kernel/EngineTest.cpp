/*
 * Starts and stops the engine against a scratch folder per test and checks what it leaves behind:
 * the window title format, the fallback name, the order in which subsystems are torn down, a
 * single exit line in the log, the fatal start without a display and the choice of home folder.
 * The fixture names the folder after the running test and removes it before and after. It also
 * installs a lifecycle observer that appends every event the engine reports to events, and clears
 * it in TearDown so no later engine calls into a dead fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/kernel/Engine.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"
#include "engine/kernel/StringUtils.h"
#include "engine/kernel/Window.h"
#include "tests/engine/kernel/ScopedEnvironment.h"

using namespace VarnelEngine;
namespace fs = std::filesystem;

namespace {

// Headless with logging on, and the log, configuration and install path all in the test's folder,
// so the log lands at folder/"Dewdrop Test.html".
EngineParameters TestParameters(const fs::path& folder) {
    EngineParameters p;
    p.applicationName = "Dewdrop Test";
    p.version = 100;
    p.logEnabled = true;
    p.logFolder = folder.string();
    p.configFolder = folder.string();
    p.dataFolderName = "Data";
    p.installPath = folder.string();
    p.headless = true;
    return p;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(EngineTitle, ShowsMajorAndTwoDigitMinor) {
    struct Case {
        int version;
        const char* title;
    } cases[] = {{100, "Game 1.00"}, {105, "Game 1.05"}, {1234, "Game 12.34"}, {67, "Game 0.67"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Engine::WindowTitle("Game", c.version), c.title);
    }
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("dewdrop_engine_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        Engine::SetLifecycleObserver([this](std::string_view e) { events.emplace_back(e); });
    }
    void TearDown() override {
        Engine::SetLifecycleObserver(nullptr);
        fs::remove_all(folder);
    }
    fs::path folder;
    std::vector<std::string> events;
};

TEST_F(EngineTest, EmptyNameBecomesTheEngineName) {
    EngineParameters p = TestParameters(folder);
    p.applicationName.clear();
    p.logName.clear();
    // With both names empty the title and the log file take the engine's own name, and the title
    // shows the engine's version, not this 300, which would read 3.00.
    p.version = 300;
    {
        Engine engine(p);
        EXPECT_EQ(engine.GetWindowTitle(), "Varnel Engine 0.67");
    }
    EXPECT_TRUE(fs::exists(folder / "Varnel Engine.html"));
}

TEST_F(EngineTest, DestroysInReverseOrderOfCreation) {
    { Engine engine(TestParameters(folder)); }
    ASSERT_FALSE(events.empty());
    std::vector<std::string> created, destroyed;
    for (const std::string& e : events) {
        (e[0] == '+' ? created : destroyed).push_back(e.substr(1));
    }
    EXPECT_EQ(created.front(), "MessageManager");
    // Destruction is expected to mirror creation exactly, except for the one subsystem moved
    // below.
    std::vector<std::string> expected(created.rbegin(), created.rend());
    // The console goes first; the screen capture follows the controls.
    auto move_after = [&](const std::string& what, const std::string& after) {
        // Moves what to the slot just after after; a subsystem that was never created leaves the
        // order as it is.
        auto w = std::find(expected.begin(), expected.end(), what);
        if (w == expected.end()) {
            return;
        }
        expected.erase(w);
        expected.insert(std::find(expected.begin(), expected.end(), after) + 1, what);
    };
    move_after("ScreenCapture", "Controls");
    EXPECT_EQ(destroyed, expected);
}

TEST_F(EngineTest, QuittingFrameEndsWithExiting) {
    EngineParameters p = TestParameters(folder);
    p.logName = "log";
    {
        Engine engine(p);
        engine.Update();
        engine.EndFrame();
        EXPECT_FALSE(engine.IsQuitting());
        engine.Update();
        // Quit only raises the flag, and EndFrame still closes the frame that was running.
        engine.Quit();
        EXPECT_TRUE(engine.IsQuitting());
        engine.EndFrame();
    }
    std::string log = ReadFile(folder / "log.html");
    EXPECT_NE(log.find("<BR>Exiting...<BR>"), std::string::npos);
    // find and rfind agree only when the exit line occurs exactly once.
    EXPECT_EQ(log.find("Exiting..."), log.rfind("Exiting..."));
}

}  // namespace

TEST_F(EngineTest, WithoutAnyDisplayTheStartIsFatalUnlessADriverWasAskedFor) {
    // With all three variables removed no display can be found, so a windowed start must throw
    // FatalError whose text begins with "No display: " and leave the abort line in the log;
    // ScopedEnvironment restores the variables afterwards.
    ScopedEnvironment environment;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        environment.Set(name, nullptr);
    }
    EXPECT_FALSE(Window::HasDisplay());
    EngineParameters p = TestParameters(folder);
    p.headless = false;
    try {
        Engine engine(p);
        ADD_FAILURE() << "an invisible offscreen window was opened";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.text.rfind("No display: ", 0), 0u) << error.text;
    }
    EXPECT_NE(ReadFile(folder / "Dewdrop Test.html").find("PROGRAM ABORTING: No display: "),
              std::string::npos);
    // An explicit driver is a choice (the test harness's dummy driver), as is --headless.
    environment.Set("SDL_VIDEODRIVER", "dummy");
    EXPECT_TRUE(Window::HasDisplay());
    { Engine engine(p); }
    // Headless needs no display, so the same start succeeds with every variable removed.
    environment.Set("SDL_VIDEODRIVER", nullptr);
    p.headless = true;
    { Engine engine(p); }
}

TEST(HomeFolder, ComesFromHomeElseThePasswordDatabaseAndIsNeverTheRoot) {
    ScopedEnvironment environment;
    environment.Set("HOME", "/home/somebody");
    EXPECT_EQ(GetHomeFolder(), "/home/somebody");
    // Without HOME the value comes from the password database; an empty, root or relative HOME is
    // ignored and gives that same value.
    environment.Set("HOME", nullptr);
    const std::string fromDatabase = GetHomeFolder();
    for (const char* unusable : {"", "/", "relative/home"}) {
        environment.Set("HOME", unusable);
        EXPECT_EQ(GetHomeFolder(), fromDatabase) << unusable;
    }
    EXPECT_NE(fromDatabase, "/");
    // The database value is either empty or an absolute path.
    EXPECT_TRUE(fromDatabase.empty() || fromDatabase[0] == '/') << fromDatabase;
}
