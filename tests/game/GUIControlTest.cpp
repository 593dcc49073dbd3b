#include <gtest/gtest.h>

#include <memory>

#include "engine/gui/GUIManager.h"
#include "game/GUIControl.h"
#include "tests/engine/render/ModelTestSupport.h"

using namespace VarnelEngine;

namespace {

class GUIControlTest : public ::testing::Test {
protected:
    GUIControlTest()
        : gui(&world.cameras, world.parts.log.get(), world.files.get(), nullptr, &world.timers,
              &world.shaders, &world.models, nullptr, nullptr) {}
    std::unique_ptr<Model> Box(Vector3 min, Vector3 max) {
        return std::unique_ptr<Model>(world.models.CreateBox(min, max, nullptr, 0));
    }

    Testing::ModelWorld world;
    GUIManager gui;
};

TEST_F(GUIControlTest, ButtonIsPlacedByItsModelsAndClickedOnItsBox) {
    auto placement = Box({100, 200, 0}, {150, 220, 0});
    auto control = Box({10, 5, 0}, {60, 25, 0});
    auto text = Box({15, 8, 0}, {55, 22, 0});
    Dewdrop::GUIControl button(&gui, Dewdrop::GUIControl::Button, *placement, *control, nullptr,
                               text.get(), nullptr);
    GUIWindow* w = button.GetMainWindow();
    EXPECT_FLOAT_EQ(w->position.x, 90);
    EXPECT_FLOAT_EQ(w->position.y, 195);
    ASSERT_TRUE(w->hasSelectionArea);
    EXPECT_FLOAT_EQ(w->selectionArea.width, 50);
    EXPECT_FLOAT_EQ(w->textArea.x, 15);
    EXPECT_FLOAT_EQ(w->textArea.height, 14);
    EXPECT_EQ(button.GetAppearWindow(), nullptr);
    w->SetVisible(true);
    w->Update({125, 210}, false, false);  // placement box centre
    EXPECT_TRUE(w->IsMouseOver());
    button.colour.a = 0;
    button.Update();
    EXPECT_FALSE(w->IsEffectivelyVisible());
}

}  // namespace
