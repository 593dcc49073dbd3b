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

// A vertical bar laid out like the profile list's: the track 20 wide and 100 high at the
// origin of its model space, the thumb travelling between y 20 and y 80.
struct VerticalBarModels {
    std::unique_ptr<Model> track, thumb, thumbMin, thumbMax, increase, decrease, up, down, left,
        right, placement;
    Dewdrop::GUIControl::ScrollModels Set() const {
        return {track.get(),    thumb.get(), thumbMin.get(), thumbMax.get(), increase.get(),
                decrease.get(), left.get(),  right.get(),    up.get(),       down.get()};
    }
};

TEST_F(GUIControlTest, VerticalScrollBarIsAssembledFromItsModels) {
    VerticalBarModels m;
    m.track = Box({0, 0, 0}, {20, 100, 0});
    m.thumb = Box({2, 0, 0}, {18, 10, 0});
    m.thumbMin = Box({2, 20, 0}, {18, 21, 0});
    m.thumbMax = Box({2, 79, 0}, {18, 80, 0});
    m.increase = Box({2, 85, 0}, {18, 95, 0});  // top marker
    m.decrease = Box({2, 5, 0}, {18, 15, 0});   // bottom marker
    m.up = Box({100, 100, 0}, {116, 110, 0});
    m.down = Box({200, 200, 0}, {216, 210, 0});
    m.left = Box({0, 0, 0}, {1, 1, 0});
    m.right = Box({0, 0, 0}, {1, 1, 0});
    m.placement = Box({300, 200, 0}, {320, 300, 0});
    Dewdrop::GUIControl bar(&gui, Dewdrop::GUIControl::VerticalScroll, *m.placement, m.Set(),
                            nullptr);
    GUIScroll* scroll = bar.GetScroll();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(bar.GetMainWindow(), scroll);
    EXPECT_FALSE(scroll->drawModel);
    EXPECT_FLOAT_EQ(scroll->position.x, 300);
    EXPECT_FLOAT_EQ(scroll->position.y, 200);
    // Track from (0, 20) up to 80 − 10 (the thumb's height); the list starts at the top.
    scroll->inverted = true;
    scroll->positions = 3;
    scroll->value = 0;
    EXPECT_FLOAT_EQ(scroll->GetThumbPosition().y, 200 + 20 + 50);
    scroll->value = 2;
    EXPECT_FLOAT_EQ(scroll->GetThumbPosition().y, 200 + 20);

    // The down arrow sits on the bottom marker and moves the list down (value up).
    GUIButton* down = scroll->GetIncreaseButton();
    EXPECT_FLOAT_EQ(down->position.x, 2 - 200);
    EXPECT_FLOAT_EQ(down->position.y, 5 - 200);
    world.SetFrameTime(0.02f);
    scroll->value = 0;
    bar.colour.a = 1;
    bar.Appear();
    bar.Update();
    GUIPoint downCentre{300 + 10, 200 + 10};
    scroll->Update(downCentre, true, true);
    EXPECT_EQ(scroll->value, 1u);
    scroll->Update(downCentre, false, false);
    GUIPoint upCentre{300 + 10, 200 + 90};
    scroll->Update(upCentre, true, true);
    EXPECT_EQ(scroll->value, 0u);
    scroll->Update(upCentre, false, false);

    // A press anywhere on the travel grabs the thumb: the top of the travel is the first row.
    scroll->Update({310, 279}, true, true);
    EXPECT_TRUE(scroll->IsThumbPressed());
    EXPECT_EQ(scroll->value, 0u);
    scroll->Update({310, 221}, true, false);
    EXPECT_EQ(scroll->value, 2u);
    // Dragged, the thumb's centre stays under the cursor.
    scroll->Update({310, 250}, true, false);
    EXPECT_EQ(scroll->value, 1u);
    EXPECT_FLOAT_EQ(scroll->GetThumbPosition().y + 5, 250);
    scroll->Update({310, 221}, false, false);

    // Nothing to scroll: the bar stays hidden whatever its colour.
    bar.SetHidden(true);
    bar.Update();
    EXPECT_FALSE(scroll->IsEffectivelyVisible());
}

}  // namespace
