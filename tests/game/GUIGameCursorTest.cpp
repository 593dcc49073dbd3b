/*
 * Drives a GUIGameCursor inside a headless engine. The fixture starts the engine with a fixed 1/60
 * s step, gives the GUI camera an 800 by 600 screen and builds the cursor from the engine's
 * services. MoveMouse pushes a move through AutoPlayDriver, drains the window's events and updates
 * the engine, so the position is read as it would be in a frame. The test checks where the trail
 * and click emitters sit relative to the cursor, and that hiding the cursor stops both.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/config/Controls.h"
#include "engine/gui/GUIManager.h"
#include "engine/kernel/Engine.h"
#include "engine/kernel/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/AutoPlayDriver.h"
#include "game/screens/GUIGameCursor.h"
#include "tests/engine/kernel/HeadlessEngine.h"

using namespace Dewdrop;
namespace fs = std::filesystem;

namespace {

class GameCursorTest : public ::testing::Test, public EngineTesting::HeadlessEngine {
protected:
    void SetUp() override {
        StartEngine(1.0f / 60.0f);
        engine->guiManager->GetCamera()->width = 800.0f;
        engine->guiManager->GetCamera()->height = 600.0f;
        cursor = std::make_unique<GUIGameCursor>(
            engine->messageManager, engine->window, engine->config, engine->guiManager,
            engine->controls, engine->fileManager, engine->particleSystemManager);
    }
    void TearDown() override {
        // The cursor goes first because it was built from the engine's objects.
        cursor.reset();
        engine.reset();
    }
    // The mouse goes to a GUI point and the engine reads it, as in a frame.
    void MoveMouse(float x, float y) {
        AutoPlayDriver(engine->window, engine->controls, engine->guiManager).MoveCursorTo(x, y);
        // Every pending event is drained before the engine update reads the mouse.
        while (engine->window->ProcessOneEvent()) {
        }
        engine->Update();
    }

    std::unique_ptr<GUIGameCursor> cursor;
};

}  // namespace

TEST_F(GameCursorTest, TrailFollowsBelowRightAndAClickBurstsAtTheHotSpot) {
    ASSERT_NE(cursor->GetTrail(), nullptr);
    ASSERT_NE(cursor->GetClick(), nullptr);
    cursor->Show(true);
    MoveMouse(300.0f, 200.0f);
    ASSERT_TRUE(cursor->Update());
    const VarnelEngine::GUIPoint at = cursor->GetGuiCursor()->position;
    EXPECT_NEAR(at.x, 300.0f, 1.5f);
    EXPECT_NEAR(at.y, 200.0f, 1.5f);
    EXPECT_TRUE(cursor->GetTrail()->IsEmitting());
    // The trail is offset 12 units right and 18 units down from the cursor.
    EXPECT_FLOAT_EQ(cursor->GetTrail()->emitterPosition.x, at.x + 12.0f);
    EXPECT_FLOAT_EQ(cursor->GetTrail()->emitterPosition.y, at.y - 18.0f);
    EXPECT_FALSE(cursor->GetClick()->IsEmitting());

    // The button is pressed straight through the controls, and EndFrame closes the frame so the
    // press does not carry over.
    engine->controls->SetKeyState("MOUSE1", true);
    cursor->Update();
    EXPECT_TRUE(cursor->GetClick()->IsEmitting());
    EXPECT_FLOAT_EQ(cursor->GetClick()->emitterPosition.x, at.x);
    EXPECT_FLOAT_EQ(cursor->GetClick()->emitterPosition.y, at.y);
    engine->controls->EndFrame();

    // Hidden (the level is loading), the cursor leaves no trail.
    cursor->Show(false);
    // Update returns false while hidden, and neither emitter keeps emitting.
    EXPECT_FALSE(cursor->Update());
    EXPECT_FALSE(cursor->GetTrail()->IsEmitting());
    EXPECT_FALSE(cursor->GetClick()->IsEmitting());
}
