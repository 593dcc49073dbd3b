/*
 * Checks that mouse picking through a perspective camera selects the cell under the cursor. A 4 by
 * 8 board is built with a fixed seed and run until its items settle. Then, for three cells, each
 * cell's own screen point from GetCellScreenPoint is fed back as a click, so projection and
 * picking through LevelCameraPicking must agree.
 */
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "engine/config/Config.h"
#include "engine/kernel/MessageManager.h"
#include "engine/render/CameraManager.h"
#include "engine/render/RenderSystem_Null.h"
#include "game/GameLogic.h"
#include "game/LevelCameraPicking.h"

using namespace DewdropTest;

TEST(LevelCameraPicking, CursorOverACellPicksItThroughAPerspectiveCamera) {
    VarnelEngine::MessageManager log("", "test", "test", false, false);
    VarnelEngine::Config config("1024x768x32", "test", &log, nullptr, "", false, false, false);
    VarnelEngine::RenderSystem_Null render(nullptr, &log, &config, false);
    VarnelEngine::CameraManager cameras(&log, nullptr, &render);
    VarnelEngine::Camera* camera = cameras.GetDefaultCamera();
    camera->position = {45.0f, 60.0f, 400.0f};  // above the board, looking down
    camera->Update();

    LevelRecord level;
    level.colorCount = 5;
    level.energyFactor = 1.0f;
    VarnelEngine::SetRandomSeed(3);
    GameLogic logic(MakeLayout(Rectangle(4, 8)), level, false, nullptr, nullptr, nullptr);
    LevelCameraPicking picking(cameras, camera);
    logic.SetCamera(&picking);
    // 240 frames of 1/60 s give four seconds of game time before the first click.
    for (int i = 0; i < 240; ++i)
        logic.Update(1.0f / 60.0f, {});  // let the butterflies land

    // Cells far apart: each click moves the selection there.
    for (unsigned index : {0u, 5u, 11u}) {
        const Cell& cell = *logic.GetBoard().GetCells()[index];
        PlayerInput click;
        ASSERT_TRUE(logic.GetCellScreenPoint(cell, click.cursorX, click.cursorY));
        click.mouseHeld = click.mousePressed = true;
        logic.Update(1.0f / 60.0f, click);
        EXPECT_EQ(logic.GetBoard().GetSelectedCell(), &cell) << index;
    }
}
