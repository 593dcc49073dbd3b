/*
 * Checks a map mark element built on a test GUI over a model world. It covers where the mark's
 * model, shadow and click box land for a mark record's matrix, and which frame each state and
 * hover show. It also checks how a path mark swaps to a second look while current. The fixture
 * owns the world, the GUI manager and an 800 by 600 root window, and each test builds marks with
 * the Box and Mark helpers.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIManager.h"
#include "game/screens/GUIMapElement.h"
#include "tests/engine/render/ModelTestSupport.h"

using namespace VarnelEngine;
using Dewdrop::GUIMapElement;
using Dewdrop::MapMarkRecord;

namespace {

class GUIMapElementTest : public ::testing::Test {
protected:
    // The GUI manager takes the world's cameras, log, files, timers, shaders and models; the
    // arguments passed as null are left empty in these tests.
    GUIMapElementTest()
        : gui(&world.cameras, world.parts.log.get(), world.files.get(), nullptr, &world.timers,
              &world.shaders, &world.models, nullptr, nullptr) {
        root = gui.CreateWindow(WINDOW_VISIBLE, {0, 0}, {800, 600});
    }
    // A flat square model from -half to +half on x and y, owned by the caller; Box(10) spans 20 by
    // 20.
    std::unique_ptr<Model> Box(float half) {
        return std::unique_ptr<Model>(
            world.models.CreateBox({-half, -half, 0}, {half, half, 0}, nullptr, 0));
    }
    // Only matrix slots 3 and 7 are set, and the tests read them back as the mark's x and y.
    static MapMarkRecord Mark(std::uint32_t kind, float x, float y) {
        MapMarkRecord r;
        r.kind = kind;
        r.matrix[3] = x;
        r.matrix[7] = y;
        return r;
    }
    // One frame of the mouse at the point; the button sees press and release in turn.
    static void Mouse(GUIMapElement& e, GUIPoint p, bool held, bool pressed) {
        e.GetButton()->Update(p, held, pressed);
        e.Update();
    }

    Testing::ModelWorld world;
    GUIManager gui;
    GUIWindow* root = nullptr;
};

TEST_F(GUIMapElementTest, TheMarkItsShadowAndItsClickBoxFollowTheMatrix) {
    auto look = Box(10);
    GUIMapElement mark(&gui, Mark(MapMarkRecord::Start, 100, 200), *look, nullptr, root);
    GUIWindow* model = mark.GetModelWindow();
    GUIWindow* shadow = mark.GetShadowWindow();
    EXPECT_FLOAT_EQ(model->position.x, 100);
    EXPECT_FLOAT_EQ(model->position.y, 200);
    // The shadow sits 2 to the right and 2 lower in y than the mark, so 100,200 gives 102,198.
    EXPECT_FLOAT_EQ(shadow->position.x, 102);
    EXPECT_FLOAT_EQ(shadow->position.y, 198);
    EXPECT_LT(shadow->GetOrder(), model->GetOrder());  // drawn behind the mark
    GUIRect click = mark.GetButton()->GetClickArea();
    // The click box is the model's 20 by 20 extent centred on the mark: 100 minus 10 gives 90 and
    // 200 minus 10 gives 190.
    EXPECT_FLOAT_EQ(click.x, 90);
    EXPECT_FLOAT_EQ(click.y, 190);
    EXPECT_FLOAT_EQ(click.width, 20);
    EXPECT_FLOAT_EQ(click.height, 20);

    // A press and release inside the box counts as a click; 120 lies past the box's right edge at
    // 110, so the second press and release does not.
    Mouse(mark, {105, 195}, true, true);
    Mouse(mark, {105, 195}, false, false);
    EXPECT_TRUE(mark.IsClicked());
    Mouse(mark, {120, 195}, true, true);
    Mouse(mark, {120, 195}, false, false);
    EXPECT_FALSE(mark.IsClicked());
}

TEST_F(GUIMapElementTest, StatesAreFramesAndHoverOnlyLightsEnabledMarks) {
    auto look = Box(10);
    GUIMapElement mark(&gui, Mark(MapMarkRecord::CheckPoint, 100, 200), *look, nullptr, root);
    struct Case {
        int state;
        bool enabled;
        int frame;
    };
    // Each row is a state, whether the mark is enabled, and the frame expected while hovered:
    // enabled Ahead and Finished both light to 2, Current to 3, and a disabled mark keeps its
    // state's own frame.
    const Case cases[] = {{GUIMapElement::Ahead, true, 2},     {GUIMapElement::Finished, true, 2},
                          {GUIMapElement::Current, true, 3},   {GUIMapElement::Ahead, false, 0},
                          {GUIMapElement::Finished, false, 1}, {GUIMapElement::Hidden, true, 4}};
    for (const Case& c : cases) {
        mark.SetState(c.state);
        mark.SetEnabled(c.enabled);
        Mouse(mark, {100, 200}, false, false);
        EXPECT_EQ(mark.GetShownFrame(), c.frame) << c.state << " " << c.enabled;
        // Moving the mouse off the mark returns the shown frame to the state value itself.
        Mouse(mark, {300, 300}, false, false);
        EXPECT_EQ(mark.GetShownFrame(), c.state);
    }
    // A disabled mark ignores a press and release inside its box.
    mark.SetEnabled(false);
    Mouse(mark, {100, 200}, true, true);
    Mouse(mark, {100, 200}, false, false);
    EXPECT_FALSE(mark.IsClicked());
}

TEST_F(GUIMapElementTest, APathMarkTakesItsCheckPointLookWhileCurrent) {
    auto path = Box(6);
    auto current = Box(8);
    // The path look and the current look are separate models, so the element holds two model
    // windows and shows only one.
    GUIMapElement mark(&gui, Mark(MapMarkRecord::Path, 50, 60), *path, current.get(), root);
    GUIWindow* normal = mark.GetModelWindow();
    EXPECT_TRUE(normal->IsEffectivelyVisible());
    mark.SetState(GUIMapElement::Current);
    GUIWindow* look = mark.GetModelWindow();
    ASSERT_NE(look, normal);
    EXPECT_TRUE(look->IsEffectivelyVisible());
    EXPECT_FALSE(normal->IsEffectivelyVisible());
    // Alpha 0 hides both the look now shown and the shadow.
    mark.SetAlpha(0);
    EXPECT_FALSE(look->IsEffectivelyVisible());
    EXPECT_FALSE(mark.GetShadowWindow()->IsEffectivelyVisible());
    mark.SetAlpha(1);
    // Leaving Current brings back the path look's window.
    mark.SetState(GUIMapElement::Finished);
    EXPECT_EQ(mark.GetModelWindow(), normal);
    EXPECT_TRUE(normal->IsEffectivelyVisible());
}

}  // namespace
