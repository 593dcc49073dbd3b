#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/config/Console.h"
#include "engine/gui/GUIManager.h"
#include "engine/kernel/Engine.h"
#include "framework/GameBase.h"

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

}  // namespace
