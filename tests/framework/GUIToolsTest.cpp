/*
 * Exercises three framework GUI helpers against the shared GUI fixture. The double-click detecter
 * is fed frame by frame with mouse state, the text printer is stepped on fixed 0.125 s frames, and
 * the font table loader reads tables written into the fixture's files.
 */
#include <gtest/gtest.h>

#include "engine/config/Controls.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIWindow.h"
#include "framework/FontTableLoader.h"
#include "framework/GUIDoubleClickDetecter.h"
#include "framework/GUITextPrinter.h"
#include "tests/engine/gui/GUITestSupport.h"

using namespace GUITest;
using namespace GameTools;

namespace {

class DoubleClickTest : public ::testing::Test, public GUIFixture {
protected:
    DoubleClickTest()
        : controls(nullptr, timers.get(), &log, nullptr), detecter(timers.get(), &controls) {
        Advance(1);
    }
    // Windows are 50 by 50 at the given position, so in the test (25, 25) lies in the window at
    // (0, 0), (125, 25) lies in the one at (100, 0), and (300, 300) lies in neither.
    std::unique_ptr<GUIWindow> Make(GUIPoint position) {
        return std::make_unique<GUIWindow>(&log, &fonts, &texts, WINDOW_VISIBLE, position,
                                           GUIPoint{50, 50}, nullptr);
    }
    // One frame: the mouse at p with the button down or up; true on a double click.
    bool Frame(GUIPoint p, bool down, float dt) {
        // Within a frame, time moves first, then the button state is set and the windows see the
        // pointer, and only then does the detecter look, before the controls end the frame.
        Advance(dt);
        controls.SetKeyState("MOUSE1", down);
        for (auto* w : windows) {
            w->Update(p, down, false);
        }
        detecter.Update();
        controls.EndFrame();
        return detecter.IsDoubleClicked();
    }
    // Each press is a down frame followed by an up frame, both dt long; the result counts the
    // frames that report a double click.
    int Clicks(const std::vector<GUIPoint>& presses, float dt) {
        int count = 0;
        for (GUIPoint p : presses) {
            count += Frame(p, true, dt);
            count += Frame(p, false, dt);
        }
        return count;
    }

    Controls controls;
    GUIDoubleClickDetecter detecter;
    std::vector<GUIWindow*> windows;
};

TEST_F(DoubleClickTest, SameWindowWithinTheIntervalOnly) {
    auto a = Make({0, 0}), b = Make({100, 0});
    windows = {a.get(), b.get()};
    detecter.Register(a.get());
    detecter.Register(b.get());
    GUIPoint onA{25, 25}, onB{125, 25}, nowhere{300, 300};
    EXPECT_EQ(Clicks({onA, onA}, 0.1f), 1);  // 0.4 s
    EXPECT_EQ(detecter.GetTarget(), a.get());
    // A one-second idle frame away from both windows separates each case from the next.
    Frame(nowhere, false, 1);
    EXPECT_EQ(Clicks({onA, onB}, 0.1f), 0);
    Frame(nowhere, false, 1);
    // The same pair of presses counts at 0.1 s frames but not at 0.25 s ones, so the detecter's
    // interval lies between the two spans.
    EXPECT_EQ(Clicks({onA, onA}, 0.25f), 0);  // 0.75 s
    Frame(nowhere, false, 1);
    EXPECT_EQ(Clicks({onA, nowhere, onA}, 0.05f), 0);
    Frame(nowhere, false, 1);
    detecter.Unregister(a.get());
    EXPECT_EQ(Clicks({onA, onA}, 0.1f), 0);
}

class TextPrinterTest : public ::testing::Test, public GUIFixture {
protected:
    TextPrinterTest()
        : window(&log, &fonts, &texts, WINDOW_VISIBLE, {100, 100}, {400, 100}, nullptr),
          printer(Color(1, 1, 1, 1), timers.get(), &fonts, &texts, {0, 0}, &window, 6, 40, 1) {
        SimpleFont(1);
        timers->SetFixedFrameTime(0.125f);
    }
    std::u16string Step() {
        timers->Update();
        printer.Update();
        std::u16string shown = window.GetTextCount() ? window.GetTexts()[0]->text : u"";
        window.Render();
        return shown;
    }

    GUIWindow window;
    GUITextPrinter printer;
};

TEST_F(TextPrinterTest, TypesFiveCharactersPerFrameAndErasesBeforeTyping) {
    printer.SetText(u"ABCDEFGHIJKLMNOPQRST");
    EXPECT_FALSE(printer.IsFinished());
    EXPECT_EQ(Step().size(), 0u);  // the empty old text gives way first
    EXPECT_EQ(Step(), u"ABCDE");
    EXPECT_EQ(Step(), u"ABCDEFGHIJ");
    EXPECT_EQ(Step(), u"ABCDEFGHIJKLMNO");
    Step();
    EXPECT_TRUE(printer.IsFinished());
    // A new text first erases the shown one five characters a step (15, then 10, then 5), and
    // typing begins only once the window is empty.
    printer.SetText(u"XYZ");
    EXPECT_FALSE(printer.IsFinished());
    EXPECT_EQ(Step(), u"ABCDEFGHIJKLMNO");
    EXPECT_EQ(Step(), u"ABCDEFGHIJ");
    EXPECT_EQ(Step(), u"ABCDE");
    std::u16string shown;
    // XYZ is under five characters, so it appears whole in the step that shows it.
    for (int i = 0; i < 3 && shown.empty(); ++i) {
        shown = Step();  // the old text runs out, then the new one starts
    }
    EXPECT_EQ(shown, u"XYZ");
    EXPECT_TRUE(printer.IsFinished());
}

TEST_F(TextPrinterTest, PartialTextStandsWhereTheWholeTextWill) {
    printer.SetText(u"ABCDEFGHIJ");  // 100 units wide, 20 high
    Step();
    timers->Update();
    printer.Update();
    ASSERT_EQ(window.GetTextCount(), 1u);
    const TextItem& item = *window.GetTexts()[0];
    EXPECT_EQ(item.alignment, 0);
    window.Render();
    GUIFont* copy = fonts.GetFontForWindow(1, window);
    ASSERT_EQ(copy->GetQuadCount(), 5u);
    // Vertex 1 sits at x 100, the window's left edge, where the full text would start with
    // alignment 0.
    EXPECT_FLOAT_EQ(copy->GetVertices()[1].x, 100);  // left
    EXPECT_FLOAT_EQ(copy->GetVertices()[1].y, 140);  // vertically centred: (100 - 20) / 2
}

class FontTableTest : public ::testing::Test, public GUIFixture {};

TEST_F(FontTableTest, LoadsEntriesAndBoundsTheCount) {
    Put("data/ui/fonts/a.fnt", FontFile({{u'A', 0, 0, 0.1f, 0.1f, 0.5f}}));
    // Both rows use a.fnt, which holds only 'A'; they differ in the alpha source and the trailing
    // columns. The test expects the first to answer for 'a' and the second to be monospace.
    Put("data/ui/fonts/en.ini",
        "2 1\n"
        "ui\\fonts\\a.fnt ui\\fonts\\a.tga 32bit 14 0.5 1.5 1 0\n"
        "ui\\fonts\\a.fnt ui\\fonts\\a.tga ui\\fonts\\a_alpha.tga 22 0.25 1 0 1\n");
    GameFramework::FontTableLoader loader(&log, &files, &fonts);
    EXPECT_EQ(loader.Load("en"), 1);
    GUIFont* first = fonts.GetFont(0);
    GUIFont* second = fonts.GetFont(1);
    ASSERT_TRUE(first && second);
    EXPECT_FLOAT_EQ(first->GetSize(), 14);
    EXPECT_FLOAT_EQ(first->GetSpacing(), 1.5f);
    EXPECT_TRUE(first->HasGlyph(u'a'));
    EXPECT_FALSE(first->IsMonospace());
    EXPECT_FLOAT_EQ(second->GetSpaceWidth(), 0.25f);
    EXPECT_FALSE(second->HasGlyph(u'a'));
    EXPECT_TRUE(second->IsMonospace());

    Put("data/ui/fonts/xx.ini",
        "1000000 0\nui\\fonts\\a.fnt ui\\fonts\\a.tga 32bit 14 0.5 1 0 0\n");
    // Messages are cleared so the check below sees only what the oversized count logs; a fresh
    // font manager keeps the fonts loaded above out of the result.
    log.ClearFrameMessages();
    GUIFontManager other(&log, &files);
    GameFramework::FontTableLoader bad(&log, &files, &other);
    bad.Load("xx");
    EXPECT_NE(other.GetFont(0), nullptr);
    EXPECT_EQ(other.GetFont(1), nullptr);
    EXPECT_FALSE(log.GetFrameMessages().empty());
    bad.Load("none");  // missing table: logged, nothing loaded
}

}  // namespace
