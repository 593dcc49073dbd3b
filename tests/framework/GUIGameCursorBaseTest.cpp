/*
 * Drives the game cursor wrapper through configuration frames, checking that turning
 * ui_custom_cursor off swaps the drawn cursor for the system one only while the cursor is shown.
 */
#include <gtest/gtest.h>

#include "engine/config/Config.h"
#include "engine/config/Controls.h"
#include "engine/gui/GUIManager.h"
#include "framework/GUIGameCursorBase.h"
#include "tests/engine/gui/GUITestSupport.h"

using namespace GUITest;

namespace {

class GameCursorTest : public ::testing::Test, public GUIFixture {
protected:
    // Members are built in declaration order, and this list relies on it: controls reads config,
    // the manager reads controls, and the cursor reads all three, so reordering the fields would
    // hand them unbuilt objects.
    GameCursorTest()
        : config("1024x768x32", "test", &log, &files, folder.path, false, false, false),
          controls(&config, timers.get(), &log, nullptr),
          gui(nullptr, &log, &files, nullptr, timers.get(), nullptr, nullptr, &controls, nullptr),
          cursor(&log, nullptr, &config, &gui, &controls, &files) {
        drawn = gui.CreateCursor(nullptr, 40);
        cursor.AddCursor(drawn);
        cursor.SelectCursor(0);
    }
    // One frame of the configuration with the cursor's update.
    bool Frame() {
        config.Update();
        bool shown = cursor.Update();
        config.EndFrame();
        return shown;
    }

    Config config;
    Controls controls;
    GUIManager gui;
    GameFramework::GUIGameCursorBase cursor;
    GUICursor* drawn = nullptr;
};

TEST_F(GameCursorTest, SwitchingModesWhileShown) {
    EXPECT_TRUE(cursor.IsCustomActive());
    EXPECT_FALSE(controls.cursorVisible);
    EXPECT_FALSE(Frame());
    cursor.Show(true);
    EXPECT_TRUE(drawn->visible);
    EXPECT_TRUE(Frame());
    config.SetValue("ui_custom_cursor", "0");
    EXPECT_TRUE(Frame());
    EXPECT_FALSE(cursor.IsCustomActive());
    EXPECT_FALSE(drawn->visible);
    EXPECT_TRUE(controls.cursorVisible);
}

TEST_F(GameCursorTest, ChangeWhileHiddenDoesNotSwitch) {
    cursor.Show(false);
    // While hidden, the change is not applied: after the cursor is shown again, the custom cursor
    // is still active.
    config.SetValue("ui_custom_cursor", "0");
    EXPECT_FALSE(Frame());
    cursor.Show(true);
    EXPECT_TRUE(Frame());
    EXPECT_TRUE(cursor.IsCustomActive());
    EXPECT_TRUE(drawn->visible);
    // An index with no registered cursor leaves the current one drawn.
    cursor.SelectCursor(5);  // never registered
    EXPECT_TRUE(drawn->visible);
}

}  // namespace
