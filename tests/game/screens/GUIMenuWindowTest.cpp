/*
 * Tests how menu windows take turns on the manager's single slot and on the fixture's background
 * title panel. TestWindow opens up the protected show, hide and update steps of GUIMenuWindow.
 * Each test builds two such windows and updates both every frame. It then checks which one is
 * shown, its alpha as it fades in at 4 per second and out at 8, the manager's slotFree flag, and
 * the panel raises and lowers counted on the fixture's background.
 */
#include <gtest/gtest.h>

#include "game/GUIControl.h"
#include "game/screens/GUIMenuWindow.h"
#include "tests/game/screens/MenuTestSupport.h"

namespace Dewdrop {
namespace {

// Each instance sets a title and one small slot button; the first test checks the button's queued
// text.
class TestWindow : public GUIMenuWindow {
public:
    TestWindow(int kind, VarnelEngine::GUIWindow* parent, VarnelEngine::Engine* engine,
               GUIMenuWindowManager* manager)
        : GUIMenuWindow(kind, parent, engine, nullptr, nullptr, manager) {
        SetTitleText(u"Title");
        ok = CreateSmallSlotButton(1, "OK");
    }
    // With over set, the window asks to appear over the level and must get the title panel raised
    // first.
    void Show(bool over = false) { RequestShow(over); }
    // With release set, the window also gives the panel back after hiding.
    void Hide(bool release = false) {
        HideMenu();
        if (release) {
            ReleasePanel();
        }
    }
    void Update() { UpdateMenu(); }
    GUIControl* ok;
};

class GUIMenuWindowTest : public Testing::MenuTest {
protected:
    void windowsTearDown() override {
        first.reset();
        second.reset();
    }
    void Build() {
        // Same kind, root and manager, so the two windows compete for the one slot.
        first = std::make_unique<TestWindow>(2, root, engine.get(), manager.get());
        second = std::make_unique<TestWindow>(2, root, engine.get(), manager.get());
    }
    void Update() {
        Frame([this] {
            first->Update();
            second->Update();
        });
    }
    std::unique_ptr<TestWindow> first, second;
};

TEST_F(GUIMenuWindowTest, OneWindowAtATimeWithFadesAtTheirRates) {
    Build();
    first->Show();
    second->Show();
    // The first to ask takes the slot within this frame and prints its title on the background.
    Update();
    EXPECT_TRUE(first->IsMenuShown());
    EXPECT_TRUE(first->IsFrameVisible());
    EXPECT_FALSE(manager->slotFree);
    EXPECT_EQ(background.printed, u"Title");
    // The second one waits for its turn.
    EXPECT_FALSE(second->IsMenuShown());
    EXPECT_FALSE(second->IsFrameVisible());
    EXPECT_NEAR(first->GetAlpha(), 0.08f, 1e-4);  // 4 per second, 0.02 s frames
    for (int i = 0; i < 20; ++i) {
        Update();
    }
    EXPECT_FLOAT_EQ(first->GetAlpha(), 1.0f);
    // Once fully faded in, the button queues exactly one text: key OK, font 1, alignment 3, full
    // alpha.
    const auto texts = Queued(first->ok->GetMainWindow());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->key, "OK");
    EXPECT_EQ(texts[0]->fontId, 1);
    EXPECT_EQ(texts[0]->alignment, 3);
    EXPECT_FLOAT_EQ(texts[0]->colour.a, 1.0f);

    first->Hide();
    Update();  // 8 per second
    // One frame at 8 per second takes 0.16 off: 1 − 0.16 = 0.84.
    EXPECT_NEAR(first->GetAlpha(), 0.84f, 1e-4);
    EXPECT_TRUE(first->IsFrameVisible());
    EXPECT_FALSE(second->IsMenuShown());
    int frames = 1;
    while (first->IsFrameVisible() && frames < 100) {
        Update();
        ++frames;
    }
    EXPECT_EQ(frames, 7);  // 1 / (8 × 0.02) frames of fading, then the controls disappear
    // The second takes the slot in the frame after the first has let it go.
    Update();
    EXPECT_TRUE(second->IsMenuShown());
    EXPECT_TRUE(second->IsFrameVisible());
    EXPECT_FALSE(first->IsFrameVisible());
}

TEST_F(GUIMenuWindowTest, HiddenBeforeItsTurnItNeverAppears) {
    Build();
    first->Show();
    Update();
    second->Show();
    // Hidden while still waiting, so its request is dropped and it never takes the slot, even
    // after the first window frees it.
    second->Hide();
    first->Hide();
    for (int i = 0; i < 30; ++i) {
        Update();
    }
    EXPECT_FALSE(second->IsFrameVisible());
    EXPECT_FALSE(second->IsMenuShown());
    EXPECT_TRUE(manager->slotFree);
}

TEST_F(GUIMenuWindowTest, HiddenWhileStillTransparentItGivesTheSlotBack) {
    Build();
    first->Show();
    Update();
    first->Hide();  // alpha has hardly risen
    for (int i = 0; i < 5; ++i) {
        Update();
    }
    EXPECT_TRUE(manager->slotFree);
    EXPECT_FALSE(first->IsFrameVisible());
}

TEST_F(GUIMenuWindowTest, OverTheLevelTheTitlePanelGoesUpFirstAndDownAfter) {
    Build();
    first->Show(true);
    Update();
    EXPECT_TRUE(first->IsMenuShown());
    EXPECT_TRUE(first->IsPanelRaised());
    EXPECT_EQ(background.raises, 1);
    EXPECT_FALSE(manager->slotFree);
    EXPECT_FALSE(first->IsFrameVisible());  // waits for the panel
    Update();
    EXPECT_FALSE(first->IsFrameVisible());
    // Once the background finishes the raise, panelJustUp reads false after the next update and
    // the window's frame appears.
    background.FinishRaise();
    Update();
    EXPECT_FALSE(background.panelJustUp);
    EXPECT_TRUE(first->IsFrameVisible());
    EXPECT_FALSE(manager->slotFree);
    EXPECT_EQ(background.lowers, 0);

    first->Hide(true);
    for (int i = 0; i < 30; ++i) {
        Update();
    }
    EXPECT_EQ(background.lowers, 1);
    EXPECT_FALSE(first->IsPanelRaised());
    EXPECT_TRUE(manager->slotFree);
    EXPECT_EQ(background.raises, 1);
}

TEST_F(GUIMenuWindowTest, OverTheLevelItWaitsWhileAnotherHoldsThePanel) {
    Build();
    background.panelUp = background.panelVisible = true;  // someone else's panel
    second->Show(true);
    Update();
    EXPECT_FALSE(second->IsMenuShown());
    // When the other panel goes down, the waiting window raises the panel for itself.
    background.LowerTitlePanel();
    Update();
    EXPECT_TRUE(second->IsMenuShown());
    EXPECT_EQ(background.raises, 1);
}

TEST_F(GUIMenuWindowTest, OverTheLevelItStillLeavesWhenTheBackgroundTookThePanelDown) {
    Build();
    first->Show(true);
    Update();
    background.FinishRaise();
    Update();
    ASSERT_TRUE(first->IsFrameVisible());
    // The level has ended under the window: the background returns without the panel.
    background.panelUp = background.panelVisible = false;
    first->Hide(true);
    int frames = 0;
    while (first->IsFrameVisible() && frames < 100) {
        Update();
        ++frames;
    }
    EXPECT_FALSE(first->IsFrameVisible());
    EXPECT_FALSE(first->IsPanelRaised());
    EXPECT_TRUE(manager->slotFree);
    // No lower is requested because the panel was already down.
    EXPECT_EQ(background.lowers, 0);
    // The next screen takes the slot.
    second->Show();
    Update();
    EXPECT_TRUE(second->IsFrameVisible());
}

}  // namespace
}  // namespace Dewdrop
