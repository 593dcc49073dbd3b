/*
 * Tests GUIFocusRing, which moves a keyboard or pad focus among buttons: Order sorts one window's
 * buttons into reading order and drops those that cannot take the focus, Step moves an index with
 * wraparound, and Update turns a step, accept, back or mouse movement into the focused or pressed
 * button. The fixture builds one window with three buttons created out of reading order and feeds
 * every frame the same button list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIFocusRing.h"

using namespace VarnelEngine;

namespace {

std::unique_ptr<GUIButton> MakeButton(GUIWindow* parent, float x, float y) {
    // No log, fonts, texts or sounds are given; these tests use only position, size, parent and
    // state.
    return std::make_unique<GUIButton>(nullptr, nullptr, nullptr, nullptr, WINDOW_VISIBLE,
                                       GUIPoint{x, y}, GUIPoint{100, 30}, parent);
}

class FocusRingTest : public ::testing::Test {
protected:
    FocusRingTest()
        : root(nullptr, nullptr, nullptr, WINDOW_VISIBLE, {100, 100}, {600, 400}, nullptr) {
        // A row of two below a single button, created out of reading order.
        right = MakeButton(&root, 300, 50);
        // Here the larger y reads first: top at y 200 comes before the row at y 50 and 55.
        top = MakeButton(&root, 150, 200);
        left = MakeButton(&root, 20, 55);  // a little off the row, still in it
        // Kept in creation order, so Order has to do the sorting.
        all = {right.get(), top.get(), left.get()};
    }
    GUIButton* Frame(NavStep step = NavStep::None, bool accept = false, bool back = false,
                     bool mouseMoved = false) {
        // Returns the button pressed in this frame, by accept or back, or nullptr.
        return ring.Update(all, {step, accept, back, mouseMoved});
    }

    GUIWindow root;
    std::unique_ptr<GUIButton> right, top, left;
    std::vector<GUIButton*> all;
    GUIFocusRing ring;
};

}  // namespace

TEST_F(FocusRingTest, ReadingOrderLeavesOutWhatCannotTakeTheFocus) {
    EXPECT_EQ(GUIFocusRing::Order(&root, all),
              (std::vector<GUIButton*>{top.get(), left.get(), right.get()}));
    GUIWindow elsewhere(nullptr, nullptr, nullptr, WINDOW_VISIBLE, {0, 0}, {10, 10}, nullptr);
    auto stranger = MakeButton(&elsewhere, 0, 0);
    std::vector<GUIButton*> more = all;
    more.push_back(stranger.get());
    more.push_back(nullptr);
    top->SetEnabled(false);
    right->SetVisible(false);
    // A button of another window, a null entry, a disabled button and a hidden one are all
    // dropped.
    EXPECT_EQ(GUIFocusRing::Order(&root, more), (std::vector<GUIButton*>{left.get()}));
    EXPECT_TRUE(GUIFocusRing::Order(nullptr, more).empty());
}

TEST(FocusRingStep, WrapsAtBothEnds) {
    struct Case {
        int index, count;
        NavStep step;
        int expected;
    };
    const Case cases[] = {
        {0, 3, NavStep::Down, 1}, {2, 3, NavStep::Down, 0},  {2, 3, NavStep::Right, 0},
        {0, 3, NavStep::Up, 2},   {0, 3, NavStep::Left, 2},  {1, 3, NavStep::None, 1},
        {0, 1, NavStep::Down, 0}, {-1, 3, NavStep::Down, 0}, {0, 0, NavStep::Down, -1},
    };
    // Down and Right add one, Up and Left take one, wrapping at both ends; an index of -1 steps to
    // 0 and an empty ring gives -1.
    for (const Case& c : cases) {
        EXPECT_EQ(GUIFocusRing::Step(c.index, c.count, c.step), c.expected)
            << c.index << " of " << c.count << " step " << int(c.step);
    }
}

TEST_F(FocusRingTest, FirstInputShowsTheRingThenStepsPressAndBackWork) {
    // The second argument is the button that back presses, the third the preferred one, here none.
    ring.SetScope(&root, right.get(), nullptr);
    EXPECT_EQ(Frame(), nullptr);
    EXPECT_FALSE(ring.IsShown());
    EXPECT_FALSE(top->focused);  // nothing shows for mouse players

    EXPECT_EQ(Frame(NavStep::Down), nullptr);  // only shows where it rests
    EXPECT_EQ(ring.GetFocused(), top.get());
    EXPECT_TRUE(top->focused);
    // Two more steps go from top to left to right.
    Frame(NavStep::Down);
    Frame(NavStep::Down);
    EXPECT_EQ(ring.GetFocused(), right.get());
    EXPECT_FALSE(top->focused);
    Frame(NavStep::Right);
    EXPECT_EQ(ring.GetFocused(), top.get());  // wrapped
    EXPECT_EQ(Frame(NavStep::None, true), top.get());

    Frame(NavStep::None, false, false, true);  // the mouse moves: hidden, focus kept
    EXPECT_EQ(ring.GetFocused(), nullptr);
    EXPECT_EQ(Frame(NavStep::None, false, true), right.get());  // back works hidden too
    EXPECT_TRUE(ring.IsShown());

    // A button taken away loses the focus safely.
    Frame(NavStep::Down);
    // Forget drops the ring's hold on the button before it is hidden.
    ring.Forget(right.get());
    right->SetVisible(false);
    EXPECT_EQ(Frame(NavStep::None, false, true), nullptr);  // no back button any more
    // Once the scope is released, steps and accept do nothing and no focus remains.
    ring.ReleaseScope(&root);
    EXPECT_EQ(Frame(NavStep::Down, true), nullptr);
    EXPECT_EQ(ring.GetFocused(), nullptr);
}

TEST_F(FocusRingTest, PreferredButtonTakesTheFocusOnceEnabledUntilThePlayerSteers) {
    right->SetEnabled(false);  // an OK waiting for a name
    ring.SetScope(&root, nullptr, right.get());
    // The preferred button is disabled, so the first input settles on top, first in reading order.
    Frame(NavStep::None, true);
    EXPECT_EQ(ring.GetFocused(), top.get());
    right->SetEnabled(true);
    Frame();
    // Once enabled, the preferred button takes the focus with no input.
    EXPECT_EQ(ring.GetFocused(), right.get());
    Frame(NavStep::Up);
    // Up from right, index 2, lands on left, index 1.
    EXPECT_EQ(ring.GetFocused(), left.get());
    Frame();
    EXPECT_EQ(ring.GetFocused(), left.get());  // steered: it stays
    // Another window starts over at its own preferred button.
    GUIWindow other(nullptr, nullptr, nullptr, WINDOW_VISIBLE, {0, 0}, {800, 600}, nullptr);
    auto ok = MakeButton(&other, 10, 10);
    all.push_back(ok.get());
    // The new scope's preferred button gets the focus on its first frame.
    ring.SetScope(&other, nullptr, ok.get());
    Frame();
    EXPECT_EQ(ring.GetFocused(), ok.get());
}

TEST(FocusRingButton, ActivationClicksOnceUnlessDisabled) {
    GUIButton b(nullptr, nullptr, nullptr, nullptr, WINDOW_VISIBLE, {0, 0}, {10, 10}, nullptr);
    // Activate clicks on the next Update even with the cursor far outside.
    b.Activate();
    b.Update({500, 500}, false, false);
    EXPECT_TRUE(b.clicked);
    b.Update({500, 500}, false, false);
    EXPECT_FALSE(b.clicked);
    b.focused = true;
    b.Update({500, 500}, false, false);
    // Setting focused shows as Highlighted without the cursor over the button.
    EXPECT_EQ(b.GetState(), GUIButton::Highlighted);
    b.SetEnabled(false);
    b.Activate();
    b.Update({500, 500}, false, false);
    EXPECT_FALSE(b.clicked);
    b.SetEnabled(true);
    b.Update({500, 500}, false, false);
    EXPECT_FALSE(b.clicked);  // an activation while disabled is not kept
}
