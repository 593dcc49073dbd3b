/*
 * Tests the text form of recorded input and its use. InputScript parses and formats one event per
 * line, InputReplayer feeds parsed events into the engine frame by frame, and InputRecorder writes
 * what it hears back as a script. The parser tests check sorting, shorthand expansion, error
 * reporting, and that every formatted line parses back to an equal event. A coordinate test checks
 * that the mapping between window pixels and GUI points survives two-decimal formatting. Two
 * replay tests run a script through a bare Controls object and through a window with Controls_SDL
 * on SDL's dummy video driver, then compare the recorder's output to the script.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "../engine/files/TempFolder.h"
#include "engine/config/Config.h"
#include "engine/config/Controls.h"
#include "engine/config/Controls_SDL.h"
#include "engine/files/FileManager.h"
#include "engine/kernel/MessageManager.h"
#include "engine/kernel/TimerManager.h"
#include "engine/kernel/Window.h"
#include "framework/InputRecorder.h"
#include "framework/InputReplayer.h"
#include "framework/InputScript.h"

using namespace GameFramework;
using VarnelEngine::Controls_SDL;

TEST(InputScript, ParsesEveryKindAndExpandsShorthands) {
    // Covers a comment, a blank line, leading spaces, a CRLF ending, the shorthands click and key,
    // and a quit on frame 2 listed last to show that events are sorted.
    const std::string script =
        "# comment\n"
        "\n"
        "  3 move 400 300\r\n"
        "5 click 12.5 20\n"
        "5 wheel -2\n"
        "7 key escape\n"
        "8 keydown LSHIFT\n"
        "9 text Anna Lee\n"
        "10 focus lost\n"
        "11 focus gained\n"
        "12 down 2\n"
        "13 up 2\n"
        "14 leave\n"
        "2 quit\n";
    std::vector<std::string> errors;
    std::vector<InputEvent> events = InputScript::Parse(script, errors);
    EXPECT_TRUE(errors.empty());
    std::vector<std::string> lines;
    for (const InputEvent& e : events) {
        lines.push_back(InputScript::Format(e));
    }
    // Sorted by frame; a frame keeps the order of its lines; click and key span two frames.
    const std::vector<std::string> expected = {
        "2 quit",           "3 move 400 300",  "5 move 12.5 20",   "5 down 1",
        "5 wheel -2",       "6 up 1",          "7 keydown escape", "8 keyup escape",
        "8 keydown LSHIFT", "9 text Anna Lee", "10 focus lost",    "11 focus gained",
        "12 down 2",        "13 up 2",         "14 leave"};
    // Traced: "5 click 12.5 20" gives a move and a down on frame 5 and an up on frame 6. "7 key
    // escape" gives a keyup on frame 8 placed before the LSHIFT line, because it comes from an
    // earlier line. Key names keep the case they were written in.
    EXPECT_EQ(lines, expected);
    // Every formatted line reads back as the same event.
    for (const InputEvent& e : events) {
        std::vector<InputEvent> again;
        std::string error;
        // A formatted line must parse to exactly one event, so Format never emits a shorthand.
        // ParseLine appends to the vector and reports problems through the error string.
        ASSERT_TRUE(InputScript::ParseLine(InputScript::Format(e), again, error)) << error;
        ASSERT_EQ(again.size(), 1u);
        EXPECT_EQ(again[0], e);
    }
}

TEST(InputScript, ReportsMalformedLinesAndKeepsTheRest) {
    // Only the last line is valid. Refused, in order: frame 0, a frame that is not a number, a
    // move with one coordinate, a nan coordinate, "down 9", an unknown kind, an unknown focus
    // state, text with no characters, extra words after quit, and a wheel with no step.
    const std::string script =
        "0 move 1 2\n"
        "x click 1 2\n"
        "4 move 1\n"
        "4 move 1 nan\n"
        "4 down 9\n"
        "4 jump\n"
        "4 focus away\n"
        "4 text\n"
        "4 quit now\n"
        "4 wheel\n"
        "6 key ENTER\n";
    std::vector<std::string> errors;
    std::vector<InputEvent> events = InputScript::Parse(script, errors);
    // Errors are numbered by line from 1, and the one good key line expands into two events.
    ASSERT_EQ(errors.size(), 10u);
    EXPECT_EQ(errors[0].rfind("line 1: ", 0), 0u);
    EXPECT_EQ(errors[9].rfind("line 10: ", 0), 0u);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].key, "ENTER");
}

TEST(InputScript, ControllerEventsReadBackAndBadNamesAreRefused) {
    std::vector<std::string> errors;
    // Four lines are refused: "pad Z", the axis value 40000, an axis named WHEEL, and a paddown
    // with no button. "pad start" expands into a paddown on frame 2 and a padup on frame 3,
    // lower-case button and axis names come out in upper case, and the detach on frame 9 is sorted
    // after frame 6.
    const std::vector<InputEvent> events = InputScript::Parse(
        "1 pad attach\n2 pad start\n4 paddown DPUP\n5 padup dpup\n6 padaxis leftx -32768\n"
        "9 pad detach\n7 pad Z\n7 padaxis LEFTX 40000\n7 padaxis WHEEL 1\n7 paddown\n",
        errors);
    EXPECT_EQ(errors.size(), 4u);
    std::vector<std::string> lines;
    for (const InputEvent& e : events) {
        lines.push_back(InputScript::Format(e));
        std::vector<InputEvent> again;
        std::string error;
        ASSERT_TRUE(InputScript::ParseLine(InputScript::Format(e), again, error)) << error;
        EXPECT_EQ(again.at(0), e);
    }
    const std::vector<std::string> expected = {
        "1 pad attach", "2 paddown START",        "3 padup START", "4 paddown DPUP",
        "5 padup DPUP", "6 padaxis LEFTX -32768", "9 pad detach"};
    EXPECT_EQ(lines, expected);
}

TEST(InputScript, GuiPointsMapToTheSamePicturePixel) {
    // The cursor's own mapping (origin bottom left) and back, for window sizes that do not
    // divide the GUI screen evenly.
    for (auto [w, h] :
         {std::pair{1024.0f, 768.0f}, {800.0f, 600.0f}, {1280.0f, 1024.0f}, {640.0f, 480.0f}}) {
        for (int px : {0, 1, 513, int(w) - 1}) {
            for (int py : {0, 7, 384, int(h) - 1}) {
                float gx = 0, gy = 0;
                InputScript::PictureToGui(float(px), float(py), w, h, gx, gy);
                // Through the two decimals of the text form.
                InputEvent e{1, InputEvent::Move, gx, gy, 0, {}, {}};
                std::vector<InputEvent> read;
                std::string error;
                ASSERT_TRUE(InputScript::ParseLine(InputScript::Format(e), read, error));
                int bx = -1, by = -1;
                // GuiToPicture must undo PictureToGui exactly for every sampled pixel, including
                // the first and last rows and columns, even after the two-decimal rounding of the
                // text form.
                InputScript::GuiToPicture(read[0].x, read[0].y, w, h, bx, by);
                EXPECT_EQ(bx, px) << w << "x" << h;
                EXPECT_EQ(by, py) << w << "x" << h;
            }
        }
    }
    int px = 0, py = 0;
    InputScript::GuiToPicture(0, 0, 1024, 768, px, py);
    EXPECT_EQ(py, 767);  // the bottom row
    // Points outside the 800 by 600 GUI screen are clamped: x 900 gives the last column and y -5
    // gives the last row.
    InputScript::GuiToPicture(900, -5, 1024, 768, px, py);
    EXPECT_EQ(px, 1023);  // clamped into the picture
    EXPECT_EQ(py, 767);
}

// Without a platform behind them the base controls take injected input at once: a replay
// reaches their state, and a recorder listening to them writes the same script back.
TEST(InputReplayHeadless, BaseControlsTakeTheReplayAndTheRecorderHearsIt) {
    TempFolder temp;
    VarnelEngine::Controls controls(nullptr, nullptr, nullptr, nullptr);
    long frame = 0;
    // The recorder stamps each event with whatever frame the lambda returns, so the test moves the
    // recording frame just by setting frame.
    InputRecorder recorder(temp.path + "/out.txt", nullptr, &controls, nullptr,
                           [&frame] { return frame; });
    // "Añ" carries a non-ASCII character, so text must pass through the replay and the recording
    // in UTF-8 unchanged.
    const std::string script = "1 down 2\n2 up 2\n2 wheel -1\n3 text Añ\n4 focus lost\n5 quit\n";
    std::vector<std::string> errors;
    InputReplayer replayer(InputScript::Parse(script, errors), nullptr, &controls, nullptr);

    frame = 1;
    // Deliver returns true when it handed over events for this frame. The fixture's loop below
    // relies on this to pump the window again.
    EXPECT_TRUE(replayer.Deliver(frame));
    EXPECT_TRUE(controls.IsKeyDown("MOUSE2"));
    controls.EndFrame();
    frame = 2;
    replayer.Deliver(frame);
    EXPECT_FALSE(controls.IsKeyDown("MOUSE2"));
    // A wheel step of -1 in the script arrives as -120 in the controls, 120 units per step
    // (compare 120 for a step of 1 below).
    EXPECT_EQ(controls.wheel, -120);
    for (frame = 3; frame <= 5; ++frame) {
        replayer.Deliver(frame);
    }
    EXPECT_TRUE(replayer.IsFinished());
    // The recorder writes a header line, then each delivered event in the script's own text, so
    // the output equals the input script.
    EXPECT_EQ(
        temp.Read("out.txt"),
        "# input of a run: <frame> <event> <arguments>; points on the 800 x 600 GUI screen\n" +
            script);
}

namespace {

// A replay goes through the real input path on SDL's dummy driver: the window and the
// controls see it, and a recorder listening to the window writes the same script back.
class ReplayFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The dummy driver lets a real SDL window and event queue exist without a display. It is
        // set before the window is created.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        log = std::make_unique<VarnelEngine::MessageManager>("", "test", "test", false, false);
        files = std::make_unique<VarnelEngine::FileManager>("Data", log.get(), temp.path);
        config = std::make_unique<VarnelEngine::Config>(
            "1024x768x32", "test", log.get(), files.get(), temp.path, false, false, false);
        timers = std::make_unique<VarnelEngine::TimerManager>(0.1f);
        window = std::make_unique<VarnelEngine::Window>(log.get(), config.get(), "test", nullptr, 0,
                                                        true, 1024, 768, false, true, 0, 0);
        controls =
            std::make_unique<Controls_SDL>(config.get(), timers.get(), log.get(), window.get());
        // Drains the events the window produces at creation, so frame 1 starts from an empty
        // queue.
        while (window->ProcessOneEvent()) {
        }
    }
    void TearDown() override {
        controls.reset();
        window.reset();
    }
    // One pass of the loader's loop up to and including the frame's input update.
    void BeginFrame(InputReplayer& replayer) {
        ++frame;
        // The inner loop empties SDL's queue. The outer loop repeats while Deliver injected more
        // events for this frame, so all of the frame's events are handled before the update.
        do {
            while (window->ProcessOneEvent()) {
            }
        } while (replayer.Deliver(frame));
        timers->Update();
        // Controls update only after the frame's events have been processed, which is why
        // WasKeyPressed is true on the frame of the down.
        controls->Update();
    }
    std::string ReadFile(const std::string& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TempFolder temp;
    std::unique_ptr<VarnelEngine::MessageManager> log;
    std::unique_ptr<VarnelEngine::FileManager> files;
    std::unique_ptr<VarnelEngine::Config> config;
    std::unique_ptr<VarnelEngine::TimerManager> timers;
    std::unique_ptr<VarnelEngine::Window> window;
    std::unique_ptr<Controls_SDL> controls;
    // Advanced by BeginFrame and read by the recorder through its lambda.
    long frame = 0;
};

}  // namespace

TEST_F(ReplayFixture, ReplayReachesControlsCursorAndTextEntryAndRecordsBackTheSameScript) {
    // The move and the down share frame 2. The two-character text takes frames 5 and 6, and "#48"
    // names a key by scancode number rather than by name.
    const std::string script =
        "2 move 200 450\n"
        "2 down 1\n"
        "3 up 1\n"
        "3 keydown ESCAPE\n"
        "4 keyup ESCAPE\n"
        "4 wheel 1\n"
        "5 text Añ\n"
        "6 down 2\n"
        "6 keydown #48\n"
        "7 focus lost\n"
        "8 focus gained\n";
    const std::string scriptPath = temp.path + "/in.txt";
    std::ofstream(scriptPath) << script;
    std::unique_ptr<InputReplayer> replayer =
        InputReplayer::Load(scriptPath, window.get(), controls.get(), log.get());
    InputRecorder recorder(temp.path + "/rec/out.txt", window.get(), controls.get(), log.get(),
                           [this] { return frame; });
    // The recorder has to create the rec subfolder for its file; IsOpen confirms that it did.
    ASSERT_TRUE(recorder.IsOpen());

    BeginFrame(*replayer);  // frame 1: nothing due
    EXPECT_FALSE(controls->IsKeyDown("MOUSE1"));
    controls->EndFrame();

    BeginFrame(*replayer);  // frame 2: the cursor is at the point and the button went down
    EXPECT_TRUE(controls->WasKeyPressed("MOUSE1"));
    float px = 0, py = 0, gx = 0, gy = 0;
    window->GetCursorInPicture(px, py);
    // The cursor is read back in picture pixels and turned into GUI points, which must land within
    // one point of the scripted 200, 450.
    InputScript::PictureToGui(px, py, 1024, 768, gx, gy);
    EXPECT_NEAR(gx, 200, 1);
    EXPECT_NEAR(gy, 450, 1);
    controls->EndFrame();

    BeginFrame(*replayer);  // frame 3
    EXPECT_FALSE(controls->IsKeyDown("MOUSE1"));
    EXPECT_TRUE(controls->WasKeyPressed("ESCAPE"));
    EXPECT_TRUE(window->IsKeyEventPending());
    // The window also queues Escape as a key event of its own, apart from the controls' state.
    EXPECT_EQ(window->GetKeyCode(), 27);
    controls->EndFrame();

    BeginFrame(*replayer);  // frame 4
    EXPECT_FALSE(controls->IsKeyDown("ESCAPE"));
    EXPECT_EQ(controls->wheel, 120);
    controls->EndFrame();

    BeginFrame(*replayer);  // frame 5: two characters, one per frame
    ASSERT_TRUE(window->IsKeyEventPending());
    EXPECT_TRUE(window->IsKeyCharacter());
    EXPECT_EQ(window->GetKeyCode(), u'A');
    controls->EndFrame();
    BeginFrame(*replayer);  // frame 6
    EXPECT_EQ(window->GetKeyCode(), u'ñ');
    EXPECT_TRUE(controls->IsKeyDown("MOUSE2"));
    EXPECT_TRUE(controls->IsKeyDown(""));  // the right bracket, by its scancode
    controls->EndFrame();

    BeginFrame(*replayer);  // frame 7
    EXPECT_FALSE(window->HasFocus());
    controls->EndFrame();
    BeginFrame(*replayer);  // frame 8
    EXPECT_TRUE(window->HasFocus());
    EXPECT_TRUE(replayer->IsFinished());
    controls->EndFrame();

    // The recorder sees what the window handled; the key without a name keeps its scancode.
    EXPECT_EQ(
        ReadFile(temp.path + "/rec/out.txt"),
        "# input of a run: <frame> <event> <arguments>; points on the 800 x 600 GUI screen\n" +
            script);
}

TEST_F(ReplayFixture, MissingFilesAndUnknownKeysAreLoggedErrors) {
    auto missing =
        InputReplayer::Load(temp.path + "/none.txt", window.get(), controls.get(), log.get());
    // A file that cannot be read gives a replayer that is finished at once.
    EXPECT_TRUE(missing->IsFinished());
    InputReplayer unknown({{1, InputEvent::KeyDown, 0, 0, 0, "NO_SUCH_KEY", {}}}, window.get(),
                          controls.get(), log.get());
    int errors = 0;
    for (const auto& m : log->GetFrameMessages()) {
        errors += m.kind == VarnelEngine::MessageKind::Error;
    }
    // The missing file and the unknown key name are each logged as one error, and the unknown key
    // is reported at construction, before any frame.
    EXPECT_EQ(errors, 2);
    // Names the controls do not know are still tried as SDL's names.
    EXPECT_EQ(unknown.KeyCodeOf("Keypad Enter"), SDL_SCANCODE_KP_ENTER);
    EXPECT_EQ(unknown.KeyCodeOf("enter"), SDL_SCANCODE_RETURN);
    // "#0" parses as scancode 0, which is SDL_SCANCODE_UNKNOWN.
    EXPECT_EQ(unknown.KeyCodeOf("#0"), SDL_SCANCODE_UNKNOWN);
}
