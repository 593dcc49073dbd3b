/*
 * Checks the game's asset loading under a headless engine. A loading window drives GameData
 * through its load, every slot is filled even when files are missing, and shader users are
 * released with the data. The background list is parsed, and the level screen's root windows are
 * built. SetUp creates the background folder before starting the engine, and WriteList writes that
 * folder's list file for each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/gui/GUIWindow.h"
#include "engine/kernel/Engine.h"
#include "engine/kernel/Error.h"
#include "engine/render/ShaderManager.h"
#include "game/GameData.h"
#include "game/screens/GUIGameLoadingWindow.h"
#include "tests/engine/kernel/HeadlessEngine.h"

using namespace Dewdrop;
namespace fs = std::filesystem;

namespace {

class GameDataTest : public ::testing::Test, public EngineTesting::HeadlessEngine {
protected:
    void SetUp() override {
        fs::create_directories(folder / "Data" / "ui" / "menus" / "background");
        StartEngine();
    }
    void WriteList(const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before any load reads it.
        std::ofstream(folder / "Data" / "ui" / "menus" / "background" / "background.ini") << text;
    }
};

}  // namespace

TEST_F(GameDataTest, EveryAssetLoadsEvenWithoutContentAndIsReleased) {
    WriteList("0\n");
    // Taken before the data exists, so the count after the scope shows whether every shader the
    // data took was given back.
    const unsigned usersBefore = engine->shaderManager->GetUserCount();
    {
        GameData data(engine.get());
        GUIGameLoadingWindow window(engine.get());
        // The load runs in Update, not Show; one Update finishes it and reports Done.
        window.Show(&data);
        window.Update();
        EXPECT_EQ(window.GetResult(), GameFramework::WindowResult::Done);
        ASSERT_TRUE(data.IsLoaded());
        EXPECT_TRUE(data.backgroundModels.empty());
        // Missing files give the managers' defaults, never holes.
        EXPECT_NE(data.characterModel, nullptr);
        EXPECT_NE(data.characterShader, nullptr);
        EXPECT_NE(data.cellShaders[5], nullptr);
        EXPECT_EQ(data.butterflyShaders.size(), 5u);
        EXPECT_NE(data.guiParticles[4], nullptr);
        EXPECT_EQ(data.menuModels.size(), GameData::MenuModelList().size());
        // The menu model table is fixed, and entry 112 pins lookup by name to that same slot.
        ASSERT_EQ(GameData::MenuModelList().size(), 118u);
        EXPECT_EQ(GameData::MenuModelList()[112].name, "models\\game_logic\\energy_text_area.mlf");
        EXPECT_EQ(data.GetMenuModel("models\\game_logic\\energy_text_area.mlf"),
                  data.menuModels[112]);
        EXPECT_EQ(data.GetMenuModel("models\\nothing.mlf"), nullptr);
        // The model list is the fixed groups summed here plus one entry for each menu model.
        EXPECT_EQ(data.GetModels().size(), 5u + 6u + 6u + 1u + 1u + 3u + data.menuModels.size());
        EXPECT_EQ(data.GetShaders().size(), 17u);
        EXPECT_EQ(data.GetParticleSystems().size(), 9u);
        EXPECT_GE(engine->shaderManager->GetUserCount(), usersBefore + 17u);

        // Once the result is cleared, a further Update reports nothing, so the load does not run
        // twice.
        window.ClearResult();
        window.Update();
        EXPECT_EQ(window.GetResult(), GameFramework::WindowResult::None);
    }
    // The data and the window are destroyed at the end of the scope, which must bring the shader
    // user count back to where it began.
    EXPECT_EQ(engine->shaderManager->GetUserCount(), usersBefore);
}

TEST_F(GameDataTest, DecorationEntriesConsumeTheirNumbers) {
    // The content tools write CR LF line ends.
    for (const char* list :
         {"3\nhill 0 0\nvine 1 2\nmeadow 0 1\n", "3\r\nhill 0 0\r\nvine 1 2\r\nmeadow 0 1\r\n"}) {
        WriteList(list);
        GameData data(engine.get());
        // Hill and meadow are kept as entries 0 and 2, with second numbers 0 and 1; vine gives no
        // model, yet its numbers are still read, so meadow's line parses in step.
        data.LoadBackgroundList();
        EXPECT_EQ(data.backgroundModels.size(), 2u);
        EXPECT_EQ(data.backgroundEntries, (std::vector<int>{0, 2}));
        EXPECT_EQ(data.backgroundFromStage, (std::vector<int>{0, 1}));
    }
}

TEST_F(GameDataTest, TheLevelScreenGetsItsRootWindowsAtTheBack) {
    WriteList("0\n");
    GameData data(engine.get());
    data.Load();
    ASSERT_NE(data.screenRoot, nullptr);
    ASSERT_NE(data.screenParent, nullptr);
    EXPECT_EQ(data.screenParent->GetParent(), data.screenRoot);
    // The parent window sits under the root at order 100, and the root carries the back-layer
    // flag.
    EXPECT_EQ(data.screenParent->GetOrder(), 100);
    EXPECT_TRUE(data.screenRoot->GetFlags() & VarnelEngine::WINDOW_LAYER_BACK);
    EXPECT_TRUE(data.screenParent->IsEffectivelyVisible());
}

TEST_F(GameDataTest, AMissingBackgroundListIsFatal) {
    GameData data(engine.get());
    GUIGameLoadingWindow window(engine.get());
    window.Show(&data);
    // With no list file written, the load fails inside the window's Update with a fatal error.
    EXPECT_THROW(window.Update(), VarnelEngine::FatalError);
}
