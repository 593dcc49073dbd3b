/*
 * Tests GUIWindow on its own, built directly on the fixture's log, fonts and texts. It covers hit
 * testing, visibility inherited from parents, layer flags and the depth each window derives from
 * its parent and order, and what happens to children when a parent is deleted. It also covers how
 * queued texts are aligned and drawn through the font manager's copies. Make builds windows at the
 * origin with a default size of 100×50.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/gui/GUIWindow.h"
#include "tests/engine/gui/GUITestSupport.h"

using namespace GUITest;

namespace {

class GUIWindowTest : public ::testing::Test, public GUIFixture {
protected:
    std::unique_ptr<GUIWindow> Make(unsigned flags, GUIPoint position = {0, 0},
                                    GUIPoint size = {100, 50}, GUIWindow* parent = nullptr) {
        return std::make_unique<GUIWindow>(&log, &fonts, &texts, flags, position, size, parent);
    }
};

TEST_F(GUIWindowTest, HiddenParentHidesChildAndClearsMouseOver) {
    auto parent = Make(WINDOW_VISIBLE, {10, 10});
    auto child = Make(WINDOW_VISIBLE, {5, 5}, {20, 20}, parent.get());
    // The parent at (10, 10) puts the child at (15, 15) to (35, 35), so (20, 20) is inside and
    // Update reports it.
    EXPECT_TRUE(child->Update({20, 20}, false, false));
    EXPECT_TRUE(child->IsMouseOver());
    parent->SetVisible(false);
    EXPECT_FALSE(child->IsEffectivelyVisible());
    // A hidden parent makes Update return false and clears the child's hover.
    EXPECT_FALSE(child->Update({20, 20}, false, false));
    EXPECT_FALSE(child->IsMouseOver());
    parent->SetVisible(true);
    EXPECT_TRUE(child->IsEffectivelyVisible());
    // Showing the parent again does not bring the hover back until the next Update.
    EXPECT_FALSE(child->IsMouseOver());
}

TEST_F(GUIWindowTest, HitTestEdgesAreOutside) {
    auto w = Make(WINDOW_VISIBLE, {10, 20}, {100, 50});
    struct {
        GUIPoint p;
        bool inside;
    } cases[] = {{{10, 40}, false}, {{110, 40}, false},       {{50, 20}, false},
                 {{50, 70}, false}, {{10.01f, 20.01f}, true}, {{109.9f, 69.9f}, true}};
    // The window spans x 10 to 110 and y 20 to 70; points on any edge are outside, points just
    // inside count.
    for (const auto& c : cases) {
        w->Update(c.p, false, false);
        EXPECT_EQ(w->IsMouseOver(), c.inside) << c.p.x << "," << c.p.y;
    }
    // A selection area replaces the window's rectangle for hit tests: {50, 0, 10, 10} from the
    // window's corner covers x 60 to 70 and y 20 to 30, so (65, 25) hits and (15, 25), inside the
    // window, misses.
    w->hasSelectionArea = true;
    w->selectionArea = {50, 0, 10, 10};
    w->Update({65, 25}, false, false);
    EXPECT_TRUE(w->IsMouseOver());
    w->Update({15, 25}, false, false);
    EXPECT_FALSE(w->IsMouseOver());
}

TEST_F(GUIWindowTest, FlagsLayersAndDepths) {
    auto w = Make(WINDOW_VISIBLE);
    // A top-level window with no layer flag sits at −15; LAYER_FRONT moves it to −30.
    EXPECT_FLOAT_EQ(w->GetDepth(), -15);
    w->AddFlags(WINDOW_VISIBLE | WINDOW_LAYER_FRONT);  // a bit already set: nothing at all
    EXPECT_EQ(w->GetFlags(), unsigned(WINDOW_VISIBLE));
    EXPECT_FLOAT_EQ(w->GetDepth(), -15);
    w->AddFlags(WINDOW_LAYER_FRONT);
    EXPECT_FLOAT_EQ(w->GetDepth(), -30);

    auto top = Make(WINDOW_VISIBLE);
    // Parenting strips the layer flags; a child's depth is its parent's minus 0.01 × its order,
    // which is 1 by default and 3 after SetOrder.
    w->SetParent(top.get());
    EXPECT_EQ(w->GetFlags() & GUIWindow::kLayerFlags, 0u);
    EXPECT_FLOAT_EQ(w->GetDepth(), -15.01f);
    w->SetOrder(3);
    EXPECT_FLOAT_EQ(w->GetDepth(), -15.03f);
    auto grandchild = Make(WINDOW_VISIBLE, {}, {1, 1}, w.get());
    // The grandchild is 0.01 in front of its parent's −15.03.
    EXPECT_FLOAT_EQ(grandchild->GetDepth(), -15.04f);
    // Moving the top window to the middle layer, −20, shifts its whole subtree.
    top->AddFlags(WINDOW_LAYER_MIDDLE);
    EXPECT_FLOAT_EQ(top->GetDepth(), -20);
    EXPECT_FLOAT_EQ(w->GetDepth(), -20.03f);
    EXPECT_FLOAT_EQ(grandchild->GetDepth(), -20.04f);
    // Unparenting removes w from top's children and returns it to −15; the front flag dropped at
    // parenting is not restored.
    w->SetParent(nullptr);
    EXPECT_FLOAT_EQ(w->GetDepth(), -15);
    EXPECT_TRUE(top->GetChildren().empty());
}

TEST_F(GUIWindowTest, DeletedParentLeavesChildrenTopLevel) {
    auto parent = Make(WINDOW_VISIBLE, {100, 100});
    auto a = Make(WINDOW_VISIBLE, {1, 1}, {1, 1}, parent.get());
    auto b = Make(WINDOW_VISIBLE, {2, 2}, {1, 1}, parent.get());
    parent->AddFlags(WINDOW_LAYER_FRONT);
    // b is at −30 from the front layer, minus 0.01 for its order.
    EXPECT_FLOAT_EQ(b->GetDepth(), -30.01f);
    parent->SetVisible(false);
    // Deleting the parent orphans both children: they have no parent, the default depth,
    // visibility even though the parent was hidden, and an absolute position equal to their own.
    parent.reset();
    for (auto* w : {a.get(), b.get()}) {
        EXPECT_EQ(w->GetParent(), nullptr);
        EXPECT_FLOAT_EQ(w->GetDepth(), -15);
        EXPECT_TRUE(w->IsEffectivelyVisible());
    }
    EXPECT_FLOAT_EQ(b->GetAbsolutePosition().x, 2);
}

TEST_F(GUIWindowTest, TextQueueOnHiddenWindowIsDiscarded) {
    SimpleFont(1);
    auto w = Make(0);
    w->AddText({0, 0}, Color(), 0, 1, u"Hello");
    w->AddText({0, 0}, Color(), 0, 1, u"");  // empty texts are not queued
    EXPECT_EQ(w->GetTextCount(), 1u);
    // On a hidden window Render returns false and the queued text is dropped, so the later visible
    // Render creates no copies.
    EXPECT_FALSE(w->Render());
    w->SetVisible(true);
    EXPECT_TRUE(w->Render());
    EXPECT_TRUE(fonts.GetCopies().empty());
}

TEST_F(GUIWindowTest, KeyedTextsAndMissingKeysDrawUnknown) {
    SimpleFont(1);
    // SetEntry adds HELLO directly, without a file.
    texts.SetEntry("HELLO", u"Hi");
    auto w = Make(WINDOW_VISIBLE);
    w->AddTextKey({0, 0}, Color(), 0, 1, "HELLO");
    w->AddTextKey({0, 0}, Color(), 0, 1, "MISSING");
    w->AddTextKey({0, 0}, Color(), 0, 99, "HELLO");  // unregistered font: skipped
    w->Render();
    ASSERT_EQ(fonts.GetCopies().size(), 1u);
    // "Hi" gives 2 quads and the missing key draws its 7-letter UNKNOWN; the text for font 99
    // draws nothing.
    EXPECT_EQ(fonts.GetCopies()[0]->GetQuadCount(), 2u + 7u);
    EXPECT_EQ(w->GetTexts()[1]->text, u"UNKNOWN");
    // Render empties the queue.
    EXPECT_EQ(w->GetTextCount(), 0u);
}

TEST_F(GUIWindowTest, AlignmentRules) {
    auto w = Make(WINDOW_VISIBLE, {100, 200}, {300, 100});
    float x, y;
    // text 60 × 20
    w->AlignText(60, 20, TEXT_ALIGN_HCENTER | TEXT_ALIGN_VCENTER, 5, 5, 0, x, y);
    EXPECT_FLOAT_EQ(x, 220);
    EXPECT_FLOAT_EQ(y, 240);
    w->hasTextArea = true;
    w->textArea = {10, 10, 100, 40};
    // The text area {10, 10, 100, 40} replaces the window's box: x = 110 + (100 − 60) / 2 = 130
    // and y = 210 + (40 − 20) / 2 = 220.
    w->AlignText(60, 20, TEXT_ALIGN_HCENTER | TEXT_ALIGN_VCENTER, 5, 5, 0, x, y);
    EXPECT_FLOAT_EQ(x, 130);
    EXPECT_FLOAT_EQ(y, 220);
    // No flags means left and bottom with the offsets added: 110 + 5 and 210 + 7.
    w->AlignText(60, 20, 0, 5, 7, 0, x, y);
    EXPECT_FLOAT_EQ(x, 115);
    EXPECT_FLOAT_EQ(y, 217);
    // Right and top give 110 + 100 − 60 = 150 and 210 + 40 − 20 = 230, and the offsets do not
    // appear.
    w->AlignText(60, 20, TEXT_ALIGN_RIGHT | TEXT_ALIGN_TOP, 5, 7, 0, x, y);
    EXPECT_FLOAT_EQ(x, 150);
    EXPECT_FLOAT_EQ(y, 230);
    w->AlignText(60, 20, TEXT_ALIGN_LEFT | TEXT_ALIGN_BOTTOM, 5, 7, float(M_PI), x, y);
    EXPECT_FLOAT_EQ(x, 170);  // cos < 0: shifted by the width
    w->AlignText(60, 20, TEXT_ALIGN_HCENTER | TEXT_ALIGN_LEFT, 0, 0, 0, x, y);
    EXPECT_FLOAT_EQ(x, 130);  // centre wins over left
}

TEST_F(GUIWindowTest, RenderedTextLandsAtTheAlignedPen) {
    SimpleFont(1);  // advance 0.5 at size 20: 10 units per glyph
    auto w = Make(WINDOW_VISIBLE, {100, 100}, {200, 100});
    // The trailing 40 is this item's size: each glyph is 20 wide, 80 in all, and 40 tall, so y =
    // 100 + (100 − 40) / 2 = 130.
    w->AddText({0, 0}, Color(), TEXT_ALIGN_HCENTER | TEXT_ALIGN_VCENTER, 1, u"ABCD", 0, 40);
    w->Render();
    // The copy is found by the window's depth.
    GUIFont* copy = fonts.GetFontForWindow(1, *w);
    ASSERT_EQ(copy->GetQuadCount(), 4u);
    EXPECT_FLOAT_EQ(copy->GetVertices()[1].x, 160);  // (200 - 80) / 2 + 100
    EXPECT_FLOAT_EQ(copy->GetVertices()[1].y, 130);
    EXPECT_FLOAT_EQ(fonts.GetFont(1)->GetSize(), 20);  // restored after the item
}

}  // namespace
