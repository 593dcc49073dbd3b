/*
 * Tests the GUI manager's cursor mapping, its per-frame update of buttons and windows, object
 * removal and slot reuse, the font frame closed by Render, and the radio group bookkeeping. The
 * fixture builds a Controls instance and a GUIManager on the shared log, files and timers, with no
 * cameras, shaders or models. Key states are set by hand on the controls before each Update.
 */
#include <gtest/gtest.h>

#include "engine/config/Controls.h"
#include "engine/gui/GUIManager.h"
#include "tests/engine/gui/GUITestSupport.h"

using namespace GUITest;

namespace {

TEST(GUICursorTest, ClientPixelsMapToGUISpace) {
    // Client y grows downward and GUI y upward: the top row gives (767 − 0) / 768 × 600 and bottom
    // row 767 gives 0; pixel (512, 383) gives 512 / 1024 × 800 = 400 and (767 − 383) / 768 × 600 =
    // 300.
    GUIPoint topLeft = GUICursor::ClientToGUI(0, 0, 1024, 768, 800, 600);
    EXPECT_FLOAT_EQ(topLeft.x, 0);
    EXPECT_FLOAT_EQ(topLeft.y, 767.0f / 768.0f * 600.0f);
    GUIPoint bottomLeft = GUICursor::ClientToGUI(0, 767, 1024, 768, 800, 600);
    EXPECT_FLOAT_EQ(bottomLeft.x, 0);
    EXPECT_FLOAT_EQ(bottomLeft.y, 0);
    GUIPoint middle = GUICursor::ClientToGUI(512, 383, 1024, 768, 800, 600);
    EXPECT_FLOAT_EQ(middle.x, 400);
    EXPECT_FLOAT_EQ(middle.y, 300);
}

class GUIManagerTest : public ::testing::Test, public GUIFixture {
protected:
    GUIManagerTest()
        : controls(nullptr, timers.get(), &log, nullptr),
          gui(nullptr, &log, &files, nullptr, timers.get(), nullptr, nullptr, &controls, nullptr) {}
    Controls controls;
    GUIManager gui;
};

TEST_F(GUIManagerTest, FeedsEveryObjectAndReusesSlots) {
    GUIButton* button = gui.CreateButton(WINDOW_VISIBLE, {0, 0}, {50, 50}, nullptr);
    GUIWindow* frame = gui.CreateWindow(WINDOW_VISIBLE, {0, 0}, {100, 100});
    gui.GetDefaultCursor()->position = {10, 10};
    controls.SetKeyState("MOUSE1", true);
    // The cursor at (10, 10) is over both the button and the window and MOUSE1 is down, so one
    // Update marks the window hovered and the button pressed.
    gui.Update();
    EXPECT_TRUE(frame->IsMouseOver());
    EXPECT_TRUE(button->IsPressed());
    // EndFrame moves the key state on to a new frame; releasing MOUSE1 in the next Update turns
    // the press into a click.
    controls.EndFrame();
    controls.SetKeyState("MOUSE1", false);
    gui.Update();
    EXPECT_TRUE(button->clicked);

    GUIWindow* child = gui.CreateWindow(WINDOW_VISIBLE, {5, 5}, {10, 10}, frame);
    // Destroying returns false once the window is gone; its child stays alive and becomes top
    // level.
    EXPECT_TRUE(gui.DestroyWindow(frame));
    EXPECT_FALSE(gui.DestroyWindow(frame));
    EXPECT_EQ(child->GetParent(), nullptr);
    // A new window can still be created after the destroy, taking the freed slot.
    GUIWindow* reused = gui.CreateWindow(0, {0, 0}, {1, 1});
    EXPECT_NE(reused, nullptr);
    EXPECT_TRUE(gui.RemoveButton(button));
    // The default cursor cannot be removed.
    EXPECT_FALSE(gui.RemoveCursor(gui.GetDefaultCursor()));
}

TEST_F(GUIManagerTest, RenderDrawsQueuedTextAndClosesTheFontFrame) {
    SimpleFont(1);  // into the fixture's own font manager, not the GUI's
    // SimpleFont also wrote data/f1.fnt into the shared folder, which lets the GUI's own font
    // manager load it here.
    GUIFont* font = gui.GetFontManager()->LoadFont(1, "data\\f1.fnt", nullptr);
    font->SetSize(20);
    GUIWindow* w = gui.CreateWindow(WINDOW_VISIBLE, {0, 0}, {100, 100});
    w->AddText({0, 0}, Color(), 0, 1, u"AB");
    gui.Render();
    // The first Render keeps the copy that drew "AB" but leaves it with no quads.
    ASSERT_EQ(gui.GetFontManager()->GetCopies().size(), 1u);
    EXPECT_EQ(gui.GetFontManager()->GetCopies()[0]->GetQuadCount(), 0u);  // reset for next frame
    // With no text queued, the copy draws nothing in this frame and is dropped.
    gui.Render();
    EXPECT_TRUE(gui.GetFontManager()->GetCopies().empty());
}

TEST_F(GUIManagerTest, RadioGroupsKeepOneCheckedAndForgetRemovedBoxes) {
    GUIRadioGroupManager* groups = gui.GetRadioGroupManager();
    ASSERT_NE(groups, nullptr);
    EXPECT_TRUE(groups->IsEmpty());
    GUICheckBox* a = gui.CreateCheckBox({0, 0}, {10, 10}, nullptr);
    GUICheckBox* b = gui.CreateCheckBox({20, 0}, {10, 10}, nullptr);
    GUICheckBox* stranger = gui.CreateCheckBox({40, 0}, {10, 10}, nullptr);
    groups->Add(3, a);
    groups->Add(3, b);
    groups->Add(3, a);  // once only
    EXPECT_EQ(groups->GetGroup(3).size(), 2u);
    // Selecting checks the chosen box and unchecks the other members of the group.
    EXPECT_TRUE(groups->Select(3, b));
    EXPECT_TRUE(b->checked);
    EXPECT_FALSE(a->checked);
    EXPECT_TRUE(groups->Select(3, a));
    EXPECT_FALSE(b->checked);
    EXPECT_EQ(groups->GetSelected(3), a);
    // A box outside the group cannot be selected and stays unchecked; an unknown group has no
    // selection.
    EXPECT_FALSE(groups->Select(3, stranger));
    EXPECT_FALSE(stranger->checked);
    EXPECT_EQ(groups->GetSelected(7), nullptr);

    // Removing a checkbox also takes it out of its group and clears the selection that pointed to
    // it; once the last box goes, the group manager is empty.
    EXPECT_TRUE(gui.RemoveCheckBox(a));
    EXPECT_EQ(groups->GetGroup(3), std::vector<GUICheckBox*>{b});
    EXPECT_EQ(groups->GetSelected(3), nullptr);
    EXPECT_TRUE(gui.RemoveCheckBox(b));
    EXPECT_TRUE(groups->IsEmpty());
}

}  // namespace
