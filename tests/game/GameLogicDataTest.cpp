/*
 * Checks that GameLogicData loads a level's board, environment records and camera values from
 * files written under a temporary Data folder. It covers two ways of loading: a
 * GUIGameLogicLoadingWindow driving the load, and Start() called directly. The fixture runs a
 * headless engine over that folder, so each test writes its files first, then starts the engine
 * and builds the data. Camera files that are missing or hold unusable numbers give all-zero
 * values, and the unusable ones also log a message. A missing environment file throws FatalError
 * from the window's Update, whether or not the board is there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "BoardTestSupport.h"
#include "engine/kernel/Engine.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"
#include "engine/kernel/Timer.h"
#include "engine/render/Model.h"
#include "game/CameraControl.h"
#include "game/GameLogic.h"
#include "game/GameLogicData.h"
#include "game/screens/GUIGameLogicLoadingWindow.h"
#include "tests/engine/kernel/HeadlessEngine.h"

using namespace Dewdrop;
using namespace DewdropTest;
namespace fs = std::filesystem;

namespace {

// Combines gtest with HeadlessEngine, whose folder and engine members the tests use; the level
// record lives here so GameLogicData and GameLogic read the same names.
class LevelDataTest : public ::testing::Test, public EngineTesting::HeadlessEngine {
protected:
    void SetUp() override {
        // Both directories must exist before Write or WriteBoard open files in them, because
        // std::ofstream does not create folders.
        fs::create_directories(folder / "Data" / "boards");
        fs::create_directories(folder / "Data" / "environments" / "glade");
        // The files the tests write follow these names: boards/meadow.blf,
        // boards/meadow_camera.ini and environments/glade.
        level.name = "meadow";
        level.cameraName = "meadow_camera";
        level.environmentName = "glade";
        level.colorCount = 4;
        level.energyFactor = 1.0f;
    }
    void Write(const fs::path& path, const std::string& text) {
        // The path is relative to Data; the temporary stream is flushed and closed at the end of
        // the statement, so the file is complete before the engine reads it.
        std::ofstream(folder / "Data" / path, std::ios::binary) << text;
    }
    void WriteBoard() {
        // Serialises a layout to bytes and writes them in binary under the level's name.
        auto bytes = BoardFile::Write(MakeLayout(Rectangle(4, 8)));
        std::ofstream out(folder / "Data" / "boards" / "meadow.blf", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    VarnelEngine::Engine& Start() { return StartEngine(); }

    LevelRecord level;
};

}  // namespace

TEST_F(LevelDataTest, LoadsBoardEnvironmentAndCameraInTheBackground) {
    WriteBoard();
    // A record count of two, then a name line and a line of three integers for each record; the
    // checks below read fern as randomStart 1 and sky dome as lit 0 and backdrop 1.
    Write("environments/glade/environment.ini", "2\nfern\n1 0 1\nsky dome\n0 1 0\n");
    // Five numbers; camera values 2 and 4 come back as the third and fifth lines, 300 and 1.5.
    Write("boards/meadow_camera.ini", "100\n2\n300\n4\n1.5\n");
    GameLogicData data(&Start(), nullptr, &level);
    GUIGameLogicLoadingWindow window(engine.get());
    // Show only hands the data to the window; the load itself runs inside Update.
    window.Show(&data);
    window.Update();
    EXPECT_EQ(window.GetResult(), GameFramework::WindowResult::Done);
    ASSERT_TRUE(data.IsLoaded());
    EXPECT_EQ(data.GetLayout().cells.size(), 16u);
    ASSERT_EQ(data.GetEnvironment().size(), 2u);
    EXPECT_EQ(data.GetEnvironment()[1].name, "sky dome");
    EXPECT_EQ(data.GetEnvironment()[1].lit, 0);
    EXPECT_EQ(data.GetEnvironment()[1].backdrop, 1);
    EXPECT_EQ(data.GetEnvironment()[0].randomStart, 1);
    // Missing decor files give the model manager's boxes, owned by the holder.
    EXPECT_NE(data.GetEnvironment()[0].model, nullptr);
    // Two models, matching the two environment records.
    EXPECT_EQ(data.GetModels().size(), 2u);
    EXPECT_FLOAT_EQ(data.GetCameraValues()[2], 300.0f);
    EXPECT_FLOAT_EQ(data.GetCameraValues()[4], 1.5f);

    // Done only in the frame in which the load ran.
    window.ClearResult();
    window.Update();
    EXPECT_EQ(window.GetResult(), GameFramework::WindowResult::None);

    // The level is built from the loaded records.
    GameLogic logic(data.GetLayout(), level, false, nullptr, nullptr, engine->messageManager,
                    CellBox{}, 5.0f, engine->timerManager, engine->controls, nullptr, 3);
    EXPECT_EQ(logic.GetBoard().GetCells().size(), 16u);
    EXPECT_EQ(logic.GetState(), GameLogic::Playing);
    ASSERT_NE(logic.GetLevelTimer(), nullptr);
    EXPECT_FALSE(logic.GetLevelTimer()->IsPaused());
    logic.Update();
}

TEST_F(LevelDataTest, AMissingCameraFileGivesZeros) {
    WriteBoard();
    Write("environments/glade/environment.ini", "0\n");
    GameLogicData data(&Start(), nullptr, &level);
    data.Start();
    EXPECT_TRUE(data.IsLoaded());
    // With no camera file the load still completes, and every value equals a value-initialised
    // CameraValues.
    EXPECT_EQ(data.GetCameraValues(), CameraValues{});
}

TEST_F(LevelDataTest, ACameraFileWithoutSensibleNumbersIsLoggedAndGivesZeros) {
    WriteBoard();
    Write("environments/glade/environment.ini", "0\n");
    // 1e38 is finite, yet the test expects it to be rejected just like nan and inf.
    for (const char* bad : {"nan", "1e38", "inf"}) {
        Write("boards/meadow_camera.ini", std::string("100\n2\n") + bad + "\n4\n1.5\n");
        GameLogicData data(&Start(), nullptr, &level);
        data.Start();
        EXPECT_TRUE(data.IsLoaded());
        EXPECT_EQ(data.GetCameraValues(), CameraValues{}) << bad;
        bool logged = false;
        // The log entry must name both the problem and the camera file.
        for (const auto& message : engine->messageManager->GetFrameMessages()) {
            logged |= message.text.find("Incorrect camera value") != std::string::npos &&
                      message.text.find("meadow_camera.ini") != std::string::npos;
        }
        EXPECT_TRUE(logged) << bad;
        // Reading the same file directly through CameraControl shows the same rejection: h1 stays
        // zero.
        CameraFileValues read =
            CameraControl::ReadCameraFile(*engine->fileManager, "meadow_camera", nullptr);
        EXPECT_EQ(read.h1, 0.0f) << bad;
        // Drops the engine so that the next pass's Start() runs with its own fresh frame messages.
        engine.reset();
    }
}

TEST_F(LevelDataTest, AMissingBoardOrEnvironmentIsFatalOnTheMainThread) {
    // No environment file is written on either pass; the first pass also lacks the board.
    for (bool boardPresent : {false, true}) {
        if (boardPresent) {
            WriteBoard();
        }
        Start();
        {
            GameLogicData data(engine.get(), nullptr, &level);
            GUIGameLogicLoadingWindow window(engine.get());
            window.Show(&data);
            // The failure surfaces as an exception from the window's Update on the calling thread,
            // and the data stays unloaded.
            EXPECT_THROW(window.Update(), VarnelEngine::FatalError);
            EXPECT_FALSE(data.IsLoaded());
        }
        engine.reset();
    }
}
