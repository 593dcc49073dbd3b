/*
 * Tests the console on its own and through a GUI panel. ConsoleTest wires a Config, a Controls and
 * a Console to a timer with 0.05 s frames and no GUI. It drives them with SetInput, HandleKey,
 * Update and Move, then reads back the printed pieces, the history and the slide state.
 * ConsolePanelTest adds a GUIManager and a 20-unit font from the shared GUI fixture, advances time
 * by 0.1 s per frame and checks where the panel and its texts are placed. Both fixtures clear the
 * messages logged during construction, so the printed rows start empty.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/config/Config.h"
#include "engine/config/Console.h"
#include "engine/config/Controls.h"
#include "engine/gui/GUIManager.h"
#include "engine/kernel/MessageManager.h"
#include "engine/kernel/TimerManager.h"
#include "tests/engine/gui/GUITestSupport.h"

using namespace VarnelEngine;

namespace {

class ConsoleTest : public ::testing::Test {
protected:
    // The members declared below are built first, so log and timers exist before this body creates
    // config, controls and console from them. Destruction runs in reverse, which drops the console
    // first.
    ConsoleTest() {
        config = std::make_unique<Config>("1024x768x32", "test", log.get(), nullptr, "", false,
                                          false, false);
        controls = std::make_unique<Controls>(config.get(), &timers, log.get(), nullptr);
        console =
            std::make_unique<Console>(&timers, log.get(), config.get(), controls.get(), nullptr,
                                      nullptr, "Title 1.00", nullptr, 0, "~", 0.95f, 308, 1000);
        // Clearing the frame messages keeps setup output out of the rows, since the console prints
        // frame messages on Update.
        timers.Update();
        log->ClearFrameMessages();
    }
    void OpenFully() {
        console->ToggleOpen();
        // One second at speed 1000 is more than the 308-unit drop, so a single Move finishes
        // opening.
        console->Move(1.0f);
        ASSERT_EQ(console->GetState(), Console::Open);
    }
    void Type(const std::u16string& text) {
        console->SetInput(text);
        console->HandleKey(Console::KeyEnter);
    }
    // The rows after the first `from` pieces, each as its pieces' text joined.
    std::vector<std::u16string> Rows(std::size_t from = 0) const {
        // Starts with one open row. Each piece is appended to it, and a piece with endsText starts
        // the next row. The final pop removes the row left open at the end; that row is empty when
        // the last piece ends its text, and a trailing piece without endsText is dropped with it.
        std::vector<std::u16string> rows(1);
        const auto& lines = console->GetLines();
        for (std::size_t i = from; i < lines.size(); ++i) {
            rows.back() += lines[i].text;
            if (lines[i].endsText) {
                rows.emplace_back();
            }
        }
        rows.pop_back();
        return rows;
    }

    // log is declared first, so it is destroyed after every member that holds its pointer.
    std::unique_ptr<MessageManager> log =
        std::make_unique<MessageManager>("", "test", "test", false, false);
    TimerManager timers{0.05f};
    std::unique_ptr<Config> config;
    std::unique_ptr<Controls> controls;
    std::unique_ptr<Console> console;
};

TEST_F(ConsoleTest, RegistersItsVariablesWithTheGivenDefaults) {
    // Defaults are kept with four decimals, while GetValueText uses six, as 250.000000 below
    // shows.
    EXPECT_EQ(config->GetDefault("ui_console_alpha"), "0.9500");
    EXPECT_EQ(config->GetDefault("ui_console_size"), "308.0000");
    EXPECT_EQ(config->GetDefault("ui_console_speed"), "1000.0000");
    EXPECT_EQ(config->GetString("ui_console_key"), "~");
    EXPECT_TRUE(config->IsRegistered("say"));
    EXPECT_EQ(console->GetState(), Console::Closed);
    // The variables outlive the console as text.
    config->SetValue("ui_console_size", "250");
    // Destroying the console leaves its variables in Config as text.
    console.reset();
    EXPECT_EQ(config->GetValueText("ui_console_size"), "250.000000");
}

TEST_F(ConsoleTest, ConsoleKeySlidesAndReversesMidSlide) {
    controls->SetKeyState("~", true);
    console->Update();  // 0.05 s at 1000 units per second
    EXPECT_EQ(console->GetState(), Console::Opening);
    EXPECT_TRUE(console->IsVisible());
    EXPECT_FLOAT_EQ(console->GetDrop(), 50);
    // EndFrame ends the frame in which ~ was pressed.
    controls->EndFrame();
    controls->SetKeyState("~", false);
    // The key is up but the console keeps opening, adding another 50 to reach 100.
    console->Update();
    EXPECT_FLOAT_EQ(console->GetDrop(), 100);

    controls->SetKeyState("~", true);  // pressed again while opening: back up at once
    console->Update();
    EXPECT_EQ(console->GetState(), Console::Closing);
    EXPECT_FLOAT_EQ(console->GetDrop(), 50);
    console->Move(0.05f);
    EXPECT_EQ(console->GetState(), Console::Closed);
    EXPECT_FALSE(console->IsVisible());

    console->ToggleOpen();
    // Half a second would move 500 units, but the drop stops at the full size of 308.
    console->Move(0.5f);
    EXPECT_EQ(console->GetState(), Console::Open);
    EXPECT_FLOAT_EQ(console->GetDrop(), 308);
    config->SetValue("ui_console_size", "200");  // applies at once while open
    console->Move(0.01f);
    EXPECT_FLOAT_EQ(console->GetDrop(), 200);
}

TEST_F(ConsoleTest, ResultsPrintTheirOutputs) {
    OpenFully();
    Type(u"v_gamma");
    auto rows = Rows();
    // A variable name alone echoes the input after "]", then prints the value and the default,
    // which keeps its registered text 1.0.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], u"]v_gamma");
    EXPECT_EQ(rows[1], u"\"v_gamma\" is \"1.000000\", default is \"1.0\"");
    // The echoed row is blue: b is 1 and r is 0.
    EXPECT_EQ(console->GetLines()[0].colour.b, 1);
    EXPECT_EQ(console->GetLines()[0].colour.r, 0);

    std::size_t before = console->GetLines().size();
    Type(u"v_gamma 1.2");
    EXPECT_FLOAT_EQ(config->GetFloat("v_gamma"), 1.2f);
    // Setting a value prints only the echo.
    EXPECT_EQ(Rows(before), std::vector<std::u16string>{u"]v_gamma 1.2"});

    before = console->GetLines().size();
    Type(u"no_such_thing 3");
    EXPECT_EQ(Rows(before)[1], u"Unknown command \"no_such_thing\"");

    before = console->GetLines().size();
    Type(u"say hello there");
    const auto& lines = console->GetLines();
    // say prints four pieces: the echo; the speaker with an opening quote; the said text in green,
    // which does not end the row; and a closing quote that does. The last three therefore share
    // one row.
    ASSERT_EQ(lines.size(), before + 4);
    EXPECT_EQ(lines[before + 1].text, std::u16string(Console::kSpeakerName) + u": \"");
    EXPECT_EQ(lines[before + 2].text, u"hello there");
    EXPECT_EQ(lines[before + 2].colour.g, 1);
    EXPECT_EQ(lines[before + 2].colour.r, 0);
    EXPECT_FALSE(lines[before + 2].endsText);
    EXPECT_EQ(lines[before + 3].text, u"\"");
    EXPECT_TRUE(lines[before + 3].endsText);

    // Empty input and a lone backslash are ignored; white space alone is not remembered.
    before = console->GetLines().size();
    Type(u"\\");
    Type(u"   ");
    EXPECT_EQ(console->GetLines().size(), before);
    // History holds the four lines typed above. The lone backslash and the blank line add nothing.
    EXPECT_EQ(console->GetHistory().size(), 4u);
}

TEST_F(ConsoleTest, TabCompletesToTheOnlyMatchOrTheCommonBeginning) {
    OpenFully();
    console->SetInput(u"\\ex");
    console->HandleKey(Console::KeyTab);
    // A single match gains a leading backslash and a trailing space.
    EXPECT_EQ(console->GetInput(), u"\\exit ");

    console->SetInput(u"SC_TAKE");
    console->HandleKey(Console::KeyTab);
    // Several matches complete only to their common beginning, in lower case, and list the
    // candidates as rows indented four spaces. Rows 0 and 3 are the first and last of the four.
    EXPECT_EQ(console->GetInput(), u"\\sc_take_screenshot");
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], u"    sc_take_screenshot");
    EXPECT_EQ(rows[3], u"    sc_take_screenshot_tga");

    console->SetInput(u"zzz");
    console->HandleKey(Console::KeyTab);
    // No match leaves the input as typed.
    EXPECT_EQ(console->GetInput(), u"zzz");
}

TEST_F(ConsoleTest, HistoryScrollAndEscape) {
    OpenFully();
    Type(u"v_gamma");
    // History returns lines with a leading backslash whether or not they were typed with one.
    Type(u"\\v_vsync");
    console->HandleKey(Console::KeyUp);
    EXPECT_EQ(console->GetInput(), u"\\v_vsync");
    console->HandleKey(Console::KeyUp);
    // Up stops at the oldest entry, so the third Up leaves the v_gamma entry in place.
    console->HandleKey(Console::KeyUp);
    EXPECT_EQ(console->GetInput(), u"\\v_gamma");
    console->HandleKey(Console::KeyDown);
    // Down past the newest entry empties the input.
    console->HandleKey(Console::KeyDown);
    EXPECT_EQ(console->GetInput(), u"");
    console->SetInput(u"abc");
    console->HandleKey(Console::KeyEscape);
    EXPECT_EQ(console->GetInput(), u"");

    console->HandleKey(Console::KeyPageDown);
    EXPECT_EQ(console->GetScroll(), 0);
    for (int i = 0; i < 10; ++i) {
        console->HandleKey(Console::KeyPageUp);
    }
    // PageDown at the bottom keeps the scroll at 0, and PageUp stops at one less than the row
    // count.
    EXPECT_EQ(console->GetScroll(), console->GetRowCount() - 1);
}

TEST_F(ConsoleTest, FrameMessagesInTheirColoursAndLongTextsWrapInOneColour) {
    // 10 units per character on a 100-unit screen with 16-unit font: 93.6 usable, 9 per row.
    console->SetLayout([](const std::u16string& t) { return 10.0f * float(t.size()); }, 100, 600,
                       16);
    log->Output(MessageKind::Plain, "plain\n");
    log->Output(MessageKind::Warning, "careful\n");
    log->Output(MessageKind::Error, "abcdefghijklmnopqrstuvwxyz\n");
    // Update prints this frame's messages and wraps long ones at nine characters a row, so the 26
    // letters make rows of 9, 9 and 8.
    console->Update();
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], u"plain");
    EXPECT_EQ(rows[1], u"careful");
    EXPECT_EQ(rows[2], u"abcdefghi");
    EXPECT_EQ(rows[3], u"jklmnopqr");
    EXPECT_EQ(rows[4], u"stuvwxyz");
    const auto& lines = console->GetLines();
    // Warnings have r 0.5, and every piece of the wrapped error keeps r 1 and g 0.
    EXPECT_EQ(lines[1].colour.r, 0.5f);
    for (std::size_t i = 2; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].colour.r, 1);
        EXPECT_EQ(lines[i].colour.g, 0);
    }
    // The title and separator fill the screen width.
    EXPECT_EQ(console->GetSeparatorLine(), u"^^^^^^^^^^");
    EXPECT_EQ(console->GetTitleLine(), u"Title 1.00");
}

}  // namespace

namespace {

// The console drawn through a GUI manager with a 20-unit font: margin 4, rows 24 apart.
class ConsolePanelTest : public ::testing::Test, public GUITest::GUIFixture {
protected:
    ConsolePanelTest()
        : config("1024x768x32", "test", &log, nullptr, "", false, false, false),
          controls(&config, timers.get(), &log, nullptr),
          gui(nullptr, &log, &files, nullptr, timers.get(), nullptr, nullptr, &controls, nullptr) {
        // SimpleFont writes a font file for id 5, which is then loaded at size 20.
        SimpleFont(5);
        gui.GetFontManager()->LoadFont(5, "data\\f5.fnt", nullptr)->SetSize(20);
        console = std::make_unique<Console>(timers.get(), &log, &config, &controls, nullptr, &gui,
                                            "Title", nullptr, 5, "~", 0.95f, 308, 1000);
        log.ClearFrameMessages();
    }
    // Frames of 0.1 s, the longest a frame may last.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            Advance(0.1f);
            console->Update();
        }
    }
    // This frame's texts of the panel by their text.
    const TextItem* Text(const std::u16string& text) const {
        const GUIWindow* panel = console->GetPanel();
        for (unsigned i = 0; i < panel->GetTextCount(); ++i) {
            // Returns the first text item whose string matches, or null when none does.
            if (panel->GetTexts()[i]->text == text) {
                return panel->GetTexts()[i].get();
            }
        }
        return nullptr;
    }

    Config config;
    Controls controls;
    GUIManager gui;
    std::unique_ptr<Console> console;
};

TEST_F(ConsolePanelTest, SlidesInAndLaysOutFromTheTopWithTheNewestRowAtTheBottom) {
    GUIWindow* panel = console->GetPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->IsEffectivelyVisible());
    EXPECT_FLOAT_EQ(panel->position.y, 600);  // just above the screen

    log.Output(MessageKind::Plain, "first\n");
    log.Output(MessageKind::Error, "second\n");
    console->ToggleOpen();
    Advance(0.1f);
    console->Update();
    EXPECT_TRUE(panel->IsEffectivelyVisible());
    EXPECT_FLOAT_EQ(panel->position.y, 500);  // 100 units down after 0.1 s
    EXPECT_FLOAT_EQ(panel->GetDepth(), -30);
    EXPECT_FALSE(console->GetInputBox()->editable);  // no focus while sliding

    // Three more frames add 300 units to the first 100, passing 308, so the console is open and y
    // rests at 600 − 308 = 292.
    Run(3);
    ASSERT_EQ(console->GetState(), Console::Open);
    EXPECT_FLOAT_EQ(panel->position.y, 600 - 308);
    EXPECT_TRUE(console->GetInputBox()->editable);
    ASSERT_TRUE(Text(console->GetTitleLine()));
    // With margin 4 and rows 24 apart, the title sits one row below the top, at 280. The prompt
    // and the input box sit one row lower, at 256.
    EXPECT_FLOAT_EQ(Text(console->GetTitleLine())->offset.y, 308 - 4 - 24);
    ASSERT_TRUE(Text(u"]"));
    EXPECT_FLOAT_EQ(Text(u"]")->offset.y, 308 - 4 - 48);
    EXPECT_FLOAT_EQ(console->GetInputBox()->position.y, 308 - 4 - 48);
    ASSERT_TRUE(Text(u"second") && Text(u"first"));
    // Rows fill from the bottom: the newest message sits at the margin, 4, and the one before it a
    // row higher, at 28. The error row has g 0.
    EXPECT_FLOAT_EQ(Text(u"second")->offset.y, 4);
    EXPECT_FLOAT_EQ(Text(u"second")->colour.g, 0);
    EXPECT_FLOAT_EQ(Text(u"first")->offset.y, 28);
    // While the console is not scrolled, the separator is not drawn.
    EXPECT_FALSE(Text(console->GetSeparatorLine()));

    // Scrolled back one row: the separator shows and the newest row is out of view.
    for (int i = 0; i < 30; ++i) {
        log.Output(MessageKind::Plain, "row\n");
    }
    console->Update();
    log.ClearFrameMessages();
    console->HandleKey(Console::KeyPageUp);
    gui.Render();  // empties the text queues
    console->Update();
    ASSERT_TRUE(Text(console->GetSeparatorLine()));
    const float separatorY = Text(console->GetSeparatorLine())->offset.y;
    // Scrolled back, the separator takes the third row from the top, at 232, and no row below it
    // may reach into it.
    EXPECT_FLOAT_EQ(separatorY, 308 - 4 - 72);
    for (unsigned i = 0; i < panel->GetTextCount(); ++i) {
        const TextItem& item = *panel->GetTexts()[i];
        if (item.offset.y < separatorY) {
            EXPECT_LE(item.offset.y + 24, separatorY + 0.01f) << "a row overlaps the fixed lines";
        }
    }

    console->ToggleOpen();
    // Four frames cover 400 units, more than the 308 needed to slide back.
    Run(4);
    EXPECT_EQ(console->GetState(), Console::Closed);
    EXPECT_FALSE(panel->IsEffectivelyVisible());
    EXPECT_FALSE(console->GetInputBox()->editable);

    console.reset();
    EXPECT_FALSE(gui.DestroyWindow(panel)) << "the console leaves no window behind";
}

TEST_F(ConsolePanelTest, TheInputBoxHoldsTheInput) {
    console->ToggleOpen();
    Run(4);
    GUIEditBox* box = console->GetInputBox();
    box->HandleKey(true, u'a');  // typed during the GUI update
    box->HandleKey(true, u'b');
    // Update copies the box's text into the console input.
    console->Update();
    EXPECT_EQ(console->GetInput(), u"ab");

    // Reopening clears what was typed, in the box too.
    console->ToggleOpen();
    console->ToggleOpen();
    console->Update();
    EXPECT_EQ(console->GetInput(), u"");
    EXPECT_EQ(box->GetText(), u"");
}

}  // namespace
