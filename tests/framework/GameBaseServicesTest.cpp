#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/config/Console.h"
#include "engine/gui/GUIManager.h"
#include "engine/kernel/Engine.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/StringUtils.h"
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
};

class GameBaseServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("dewdrop_services_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        options.userFolder = options.installPath = folder.string();
        options.headless = true;
        options.noMessageBox = true;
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
        EXPECT_EQ(instances.size(), id == 0 ? 2u : 1u) << "event " << id;
    }
    EXPECT_EQ(ids, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST_F(GameBaseServicesTest, AnUnwritableUserFolderIsSaidOnceAndTheGameGoesOn) {
    fs::create_directories(folder);
    const fs::path user = folder / "user";
    std::ofstream(user) << "a file where the folder should be";
    options.userFolder = user.string();
    ::testing::internal::CaptureStderr();
    {
        ServicesGame game(options);
        EXPECT_NE(game.GetEngine(), nullptr);
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    const std::string said = "The user folder \"" + user.string() + "\" cannot be written";
    const auto first = err.find(said);
    EXPECT_NE(first, std::string::npos) << err;
    EXPECT_EQ(err.find(said, first + 1), std::string::npos) << "said more than once: " << err;
    EXPECT_TRUE(fs::is_regular_file(user));
}

TEST_F(GameBaseServicesTest, TheDefaultUserFolderNeedsAHomeAndNeverTheRoot) {
    ScopedEnvironment environment;
    environment.Set("XDG_DATA_HOME", nullptr);
    environment.Set("HOME", "/home/ann");
    EXPECT_EQ(GameBase::DefaultUserFolder("Maker", "Title"),
              "/home/ann/.local/share\\Maker\\Title");
    environment.Set("XDG_DATA_HOME", "relative/data");  // not absolute: ignored
    EXPECT_EQ(GameBase::DefaultUserFolder("Maker", "Title"),
              "/home/ann/.local/share\\Maker\\Title");
    // Without HOME the password database answers; it is never the filesystem's root.
    environment.Set("HOME", nullptr);
    const std::string home = VarnelEngine::GetHomeFolder();
    if (home.empty()) {
        EXPECT_THROW(GameBase::DefaultUserFolder("Maker", "Title"), VarnelEngine::FatalError);
    } else {
        EXPECT_EQ(GameBase::DefaultUserFolder("Maker", "Title"),
                  home + "/.local/share\\Maker\\Title");
    }
}

}  // namespace
