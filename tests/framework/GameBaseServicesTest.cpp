/*
 * Starts a headless game in a fresh temporary folder for each test and checks services that
 * GameBase sets up. These are the optional console, the controls' sounds, the debug commands'
 * output in the console and the log, input after a display mode change, an unwritable user folder
 * and the default user folder. ServicesGame runs Init in its constructor, so each test gets a
 * started game and reaches the engine, the console and the log file through it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/config/Config.h"
#include "engine/config/Console.h"
#include "engine/config/Controls.h"
#include "engine/gui/GUIManager.h"
#include "engine/kernel/Engine.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"
#include "engine/kernel/StringUtils.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/TextureManager.h"
#include "framework/GameBase.h"
#include "tests/engine/kernel/ScopedEnvironment.h"

using namespace GameFramework;
namespace fs = std::filesystem;

namespace {

class ServicesGame : public GameBase {
public:
    explicit ServicesGame(const LaunchOptions& options) : GameBase("Services", "Maker", options) {
        Init();
    }
    VarnelEngine::Engine* GetEngine() const { return engine; }
    VarnelEngine::Console* GetConsole() const { return console; }
    // Reads the whole message file back, so a test can look for lines the game logged.
    std::string LogText() const {
        std::ifstream in(VarnelEngine::ToSystemPath(messageManager->GetPath()), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

std::string ConsoleText(const VarnelEngine::Console& console) {
    std::string text;
    for (const auto& line : console.GetLines()) {
        text.append(line.text.begin(), line.text.end());  // the figures are ASCII
        // A newline is added only where a console line ends its text, so a line wrapped into
        // several console lines joins back together.
        text += line.endsText ? "\n" : "";
    }
    return text;
}

class GameBaseServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is named after the running test and wiped first, so each test starts with an
        // empty folder that serves as both the user and the install path.
        folder = fs::temp_directory_path() /
                 ("dewdrop_services_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        options.userFolder = options.installPath = folder.string();
        options.headless = true;
        options.noMessageBox = true;
        options.frames = 1000000;  // unattended: no focus to lose
        // A start needs at least one font; its missing files are only logged.
        fs::create_directories(folder / "Data" / "ui" / "fonts");
        std::ofstream(folder / "Data" / "ui" / "fonts" / "en.ini")
            << "1\n0\nui\\fonts\\f.fnt\nf.jpg\nf_alpha.jpg\n16\n4\n0\n0\n0\n";
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
    LaunchOptions options;
};

TEST_F(GameBaseServicesTest, TheConsoleExistsOnlyWhenAskedFor) {
    {
        ServicesGame game(options);
        EXPECT_EQ(game.GetEngine()->console, nullptr);
        EXPECT_EQ(game.GetConsole(), nullptr);
    }
    options.console = true;
    ServicesGame game(options);
    ASSERT_NE(game.GetConsole(), nullptr);
    EXPECT_EQ(game.GetConsole(), game.GetEngine()->console);
    // The title line begins with the game name passed to GameBase.
    EXPECT_EQ(game.GetConsole()->GetTitleLine().substr(0, 8), u"Services");
    EXPECT_EQ(game.GetConsole()->GetState(), VarnelEngine::Console::Closed);
}

TEST_F(GameBaseServicesTest, ControlsSoundsAreRegisteredByEventId) {
    ServicesGame game(options);
    if (!game.GetEngine()->soundManager) {
        GTEST_SKIP() << "no sound device here (OpenAL's null backend gives one: "
                        "ALSOFT_DRIVERS=null)";
    }
    const auto& sounds = game.GetEngine()->guiManager->GetSoundManager()->GetSounds();
    std::set<int> ids;
    for (const auto& [id, instances] : sounds) {
        ids.insert(id);
        // Event 0 has two sounds and every other event has one; ids 0 to 12 must all be present.
        EXPECT_EQ(instances.size(), id == 0 ? 2u : 1u) << "event " << id;
    }
    EXPECT_EQ(ids, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST_F(GameBaseServicesTest, DebugCommandsPrintTheirFiguresToTheConsoleAndTheLog) {
    options.console = true;
    ServicesGame game(options);
    VarnelEngine::Console& console = *game.GetConsole();
    // Two pictures that are not there: 64 x 64 checkerboards of 4 bytes a pixel, one with
    // its mip-map chain.
    auto* textures = game.GetEngine()->shaderManager->GetTextureManager();
    textures->Load("ui\\first.jpg", "", 0);
    textures->Load("ui\\second.jpg", "", VarnelEngine::TextureManager::kMipMapped);
    for (const char* command :
         {"d_get_used_video_memory_size", "d_get_manages_occupation", "d_get_loaded_textures"}) {
        console.SetInput(std::u16string(command, command + std::strlen(command)));
        console.ExecuteInput();
    }
    game.Frame();
    game.Frame();  // the console shows the messages of the frame before

    const double megabytes = textures->TotalVideoBytes() / 1048576.0;
    char memory[64];
    // Built with the same format as the expected line, from the manager's byte total in megabytes:
    // 1048576 bytes give 1.00 Mb.
    std::snprintf(memory, sizeof memory, "Video Memory Used: %.2f Mb", megabytes);
    // The console's own background comes first in the manager's order.
    const std::size_t count = textures->GetTextures().size();
    ASSERT_EQ(count, 3u);
    std::vector<std::string> expected = {
        memory,
        "Shader users count: ",
        "Shaders count: ",
        "Textures count: " + std::to_string(count),
        "Models count: ",
        "Sounds count: ",
        "Texture 1: diffuse_data\\ui\\first.jpg",
        "Texture 2: diffuse_data\\ui\\second.jpg_with_mip_mapping"};
    // The console wraps long lines to its width; the figures are read across the breaks.
    std::string shown = ConsoleText(console);
    std::erase(shown, '\n');
    const std::string logged = game.LogText();
    for (const std::string& line : expected) {
        EXPECT_NE(shown.find(line), std::string::npos) << line << " not in the console:\n" << shown;
        EXPECT_NE(logged.find(line), std::string::npos) << line << " not in the log";
    }
    EXPECT_GT(megabytes, 0.0);
    EXPECT_EQ(shown.find("Unknown command"), std::string::npos);

    // Each command answers once per firing.
    const std::size_t lines = console.GetLines().size();
    // Two more frames with no input must add no console lines.
    game.Frame();
    game.Frame();
    EXPECT_EQ(console.GetLines().size(), lines);
}

TEST_F(GameBaseServicesTest, AKeyHeldAcrossADisplayResetDoesNotAct) {
    ServicesGame game(options);
    VarnelEngine::Engine& engine = *game.GetEngine();
    VarnelEngine::Controls& controls = *engine.controls;
    game.Frame();
    controls.SetKeyState("ENTER", true);
    controls.SetKeyState("MOUSE1", true);
    game.Frame();
    // The press is registered before the mode change, so the checks below show the block rather
    // than a key that never went down.
    ASSERT_TRUE(controls.IsKeyDown("MOUSE1"));

    // Alt+Enter, the options and the level's window-mode button all end here.
    const bool fullscreen = engine.config->GetBool("v_fullscreen");
    // The value is set to the opposite of its current one, so it changes whichever way the
    // configuration started.
    engine.config->Execute(std::string("v_fullscreen ") + (fullscreen ? "0" : "1"));
    engine.config->SetReady("g_update_video_mode", false);
    for (int frame = 0; frame < 3; ++frame) {
        game.Frame();
        EXPECT_FALSE(controls.IsKeyDown("MOUSE1")) << "frame " << frame;
        EXPECT_FALSE(controls.IsAnyKeyActive()) << "frame " << frame;
    }

    // Released, the block ends; the next press acts.
    controls.SetKeyState("ENTER", false);
    controls.SetKeyState("MOUSE1", false);
    // One frame after both keys are released, inputBlocked is cleared and a fresh press counts
    // again.
    game.Frame();
    EXPECT_FALSE(controls.inputBlocked);
    controls.SetKeyState("MOUSE1", true);
    EXPECT_TRUE(controls.WasKeyPressed("MOUSE1"));
}

TEST_F(GameBaseServicesTest, AnUnwritableUserFolderIsSaidOnceAndTheGameGoesOn) {
    fs::create_directories(folder);
    const fs::path user = folder / "user";
    // A regular file takes the folder's path, so the user folder cannot be made there.
    std::ofstream(user) << "a file where the folder should be";
    options.userFolder = user.string();
    ::testing::internal::CaptureStderr();
    {
        // The game is closed inside this scope so any shutdown output is captured too; it must
        // still start.
        ServicesGame game(options);
        EXPECT_NE(game.GetEngine(), nullptr);
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    const std::string said = "The user folder \"" + user.string() + "\" cannot be written";
    const auto first = err.find(said);
    EXPECT_NE(first, std::string::npos) << err;
    EXPECT_EQ(err.find(said, first + 1), std::string::npos) << "said more than once: " << err;
    // The file is left in place rather than replaced by a folder.
    EXPECT_TRUE(fs::is_regular_file(user));
}

TEST_F(GameBaseServicesTest, TheDefaultUserFolderNeedsAHomeAndNeverTheRoot) {
    ScopedEnvironment environment;
    environment.Set("XDG_DATA_HOME", nullptr);
    environment.Set("HOME", "/home/ann");
    // The path joins HOME's .local/share with the maker and title, separated by backslashes.
    EXPECT_EQ(GameBase::DefaultUserFolder("Maker", "Title"),
              "/home/ann/.local/share\\Maker\\Title");
    environment.Set("XDG_DATA_HOME", "relative/data");  // not absolute: ignored
    EXPECT_EQ(GameBase::DefaultUserFolder("Maker", "Title"),
              "/home/ann/.local/share\\Maker\\Title");
    // Without HOME the password database answers; it is never the filesystem's root.
    environment.Set("HOME", nullptr);
    // The expected result depends on what the system reports for the home folder: an empty answer
    // means a FatalError, and otherwise the path uses the same layout under it.
    const std::string home = VarnelEngine::GetHomeFolder();
    if (home.empty()) {
        EXPECT_THROW(GameBase::DefaultUserFolder("Maker", "Title"), VarnelEngine::FatalError);
    } else {
        EXPECT_EQ(GameBase::DefaultUserFolder("Maker", "Title"),
                  home + "/.local/share\\Maker\\Title");
    }
}

}  // namespace
