/*
 * Drives the engine's keyboard, mouse, window and controller input from end to end and checks what
 * each frame reports. Most tests use a fixture that builds the message log, the file manager, the
 * config, the timers, a window on SDL's dummy driver and the SDL controls. Each such test pushes
 * SDL events, runs BeginFrame, reads state, then runs EndFrame, since pressed flags, wheel and
 * motion values hold for one frame only. Config values the controls change, such as v_fullscreen
 * and the readiness of exit and v_window_change_mode, are read back through the shared Config and
 * its saved test.ini. The last two tests use the base Controls alone, feeding its setters directly
 * under a 0.1 s timer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>

#include "engine/config/Config.h"
#include "engine/config/Controls_SDL.h"
#include "engine/files/FileManager.h"
#include "engine/files/TempFolder.h"
#include "engine/kernel/MessageManager.h"
#include "engine/kernel/TimerManager.h"
#include "engine/kernel/Window.h"

using namespace VarnelEngine;

namespace {

// The window and the controls on SDL's dummy video driver; input is injected as SDL events
// and goes the way real events go: pumped, handed to the window, then to the controls.
class InputFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the window is created so SDL opens no real display; the 1 overwrites any
        // value already in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        log = std::make_unique<MessageManager>("", "test", "test", false, false);
        files = std::make_unique<FileManager>("Data", log.get(), temp.path);
        // Config and files both work under the temporary folder, so the test.ini saved by the
        // Alt+Enter test can be read back through temp.
        config = std::make_unique<Config>("1024x768x32", "test", log.get(), files.get(), temp.path,
                                          false, false, false);
        // Each Update of these timers counts as a 0.1 s frame, the unit the blocking and repeat
        // timings below are computed from.
        timers = std::make_unique<TimerManager>(0.1f);
        window = std::make_unique<Window>(log.get(), config.get(), "Legend of Dewdrop Hollow 1.00",
                                          nullptr, 0, true, 1024, 768, false, true, 0, 0);
        // The controls are built around the window pointer, which is why TearDown resets them
        // before the window.
        controls =
            std::make_unique<Controls_SDL>(config.get(), timers.get(), log.get(), window.get());
        // Focus is gained before any test runs; the Alt+Enter test asserts it, and the Frame below
        // drains this event so no test sees it.
        SDL_Event focus{};
        focus.type = SDL_WINDOWEVENT;
        focus.window.windowID = SDL_GetWindowID(window->GetHandle());
        focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        SDL_PushEvent(&focus);
        Frame();
    }
    void TearDown() override {
        // Controls go first because they hold the window pointer they were constructed with.
        controls.reset();
        window.reset();
    }

    // Pumps the queue, then the engine's first half of a frame.
    void BeginFrame() {
        // ProcessOneEvent returns false once the queue is empty, so every event pushed since the
        // last frame reaches the window before the controls update.
        while (window->ProcessOneEvent()) {
        }
        // Timers advance first so hold and block times include this frame's 0.1 s, and the window
        // has taken its events before controls->Update reads them.
        timers->Update();
        window->Update();
        controls->Update();
    }
    // Tests read one-frame values such as WasKeyPressed before this call, between BeginFrame and
    // EndFrame.
    void EndFrame() { controls->EndFrame(); }
    void Frame() {
        BeginFrame();
        EndFrame();
    }

    Uint32 WindowId() const { return SDL_GetWindowID(window->GetHandle()); }
    // mod carries modifier bits, as KMOD_LALT does for Alt+Enter; repeat marks an auto-repeat
    // event, which must not count as a new press.
    void Key(SDL_Scancode code, bool down, Uint16 mod = 0, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = WindowId();
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.scancode = code;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    // Only type, window and button are set, so a down and an up pushed together both reach the
    // same frame.
    void Button(Uint8 button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = WindowId();
        e.button.button = button;
        SDL_PushEvent(&e);
    }
    // Carries the fixture window's ID like every injected event; used for the close and maximise
    // requests.
    void WindowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = WindowId();
        e.window.event = what;
        SDL_PushEvent(&e);
    }

    TempFolder temp;
    std::unique_ptr<MessageManager> log;
    std::unique_ptr<FileManager> files;
    std::unique_ptr<Config> config;
    std::unique_ptr<TimerManager> timers;
    std::unique_ptr<Window> window;
    std::unique_ptr<Controls_SDL> controls;
};

}  // namespace

TEST_F(InputFixture, NamesAreCaseInsensitiveAndUnknownNamesAddNothing) {
    // The key table holds 108 names, and the controls report the same count.
    EXPECT_EQ(Controls::KeyNames().size(), 108u);
    EXPECT_EQ(controls->GetKeyCount(), 108u);
    Key(SDL_SCANCODE_ESCAPE, true);
    BeginFrame();
    EXPECT_TRUE(controls->IsKeyDown("escape"));
    EXPECT_TRUE(controls->WasKeyPressed("ESCAPE"));
    // Unknown names read as neither down nor pressed, and the count check after them shows the
    // lookups created no entry.
    EXPECT_FALSE(controls->IsKeyDown("NO_SUCH_KEY"));
    EXPECT_FALSE(controls->WasKeyPressed("no_such_key"));
    EXPECT_EQ(controls->GetKeyCount(), 108u);
    EndFrame();
    // Physical positions: the key left of "1" is the console key, right bracket is "".
    EXPECT_EQ(*controls->NameOf(SDL_SCANCODE_GRAVE), "~");
    EXPECT_EQ(*controls->NameOf(SDL_SCANCODE_RIGHTBRACKET), "");
    // The keypad period is named for its other function rather than its symbol.
    EXPECT_EQ(*controls->NameOf(SDL_SCANCODE_KP_PERIOD), "NUMPAD_DELETE");
    // A null pointer means the scancode has no entry at all, unlike the right bracket above, whose
    // entry is the empty string.
    EXPECT_EQ(controls->NameOf(SDL_SCANCODE_KP_ENTER), nullptr);
    EXPECT_EQ(controls->NameOf(SDL_SCANCODE_LGUI), nullptr);
}

TEST_F(InputFixture, ShortClicksCountForOneFrameAndHeldKeysArePressedOnce) {
    // Left goes down and up before the frame runs, yet it still reads as down for that one frame;
    // the right button stays held.
    Button(SDL_BUTTON_LEFT, true);
    Button(SDL_BUTTON_LEFT, false);
    Button(SDL_BUTTON_RIGHT, true);
    BeginFrame();
    EXPECT_TRUE(controls->IsKeyDown("MOUSE1"));
    EXPECT_TRUE(controls->WasKeyPressed("MOUSE1"));
    EXPECT_TRUE(controls->WasKeyPressed("MOUSE2"));  // the right button
    EndFrame();
    // On the next frame the short click is gone, and the held right button is down but no longer
    // newly pressed.
    BeginFrame();
    EXPECT_FALSE(controls->IsKeyDown("MOUSE1"));
    EXPECT_FALSE(controls->WasKeyPressed("MOUSE1"));
    EXPECT_TRUE(controls->IsKeyDown("MOUSE2"));
    EXPECT_FALSE(controls->WasKeyPressed("MOUSE2"));
    EndFrame();

    Key(SDL_SCANCODE_P, true);
    BeginFrame();
    EXPECT_TRUE(controls->WasKeyPressed("p"));
    EXPECT_TRUE(controls->WasAnyKeyPressed());
    EndFrame();
    // Three frames of repeat events keep P down without ever counting a second press.
    for (int frame = 0; frame < 3; ++frame) {
        Key(SDL_SCANCODE_P, true, 0, true);  // auto-repeat
        BeginFrame();
        EXPECT_TRUE(controls->IsKeyDown("P"));
        EXPECT_FALSE(controls->WasKeyPressed("P"));
        EndFrame();
    }
}

TEST_F(InputFixture, BlockingEndsOnReleaseOrAfterTwoSecondsWithNothingReallyDown) {
    Key(SDL_SCANCODE_SPACE, true);
    Frame();
    // The block is set while Space is really held; it hides Space and every other key until Space
    // is released.
    controls->inputBlocked = true;
    BeginFrame();
    EXPECT_TRUE(controls->inputBlocked);
    EXPECT_FALSE(controls->IsKeyDown("SPACE"));
    EXPECT_FALSE(controls->IsAnyKeyActive());
    EndFrame();
    // Releasing the held key lifts the block on the following frame.
    Key(SDL_SCANCODE_SPACE, false);
    Frame();
    EXPECT_FALSE(controls->inputBlocked);

    // The event layer still reports a key held that the keyboard state does not know:
    // after two seconds of 0.1 s frames the block ends anyway.
    Key(SDL_SCANCODE_SPACE, true);
    Frame();
    controls->inputBlocked = true;
    // frames counts whole frames until the block lifts; the cap of 100 only keeps the loop finite
    // if it never does.
    int frames = 0;
    while (controls->inputBlocked && frames < 100) {
        Frame();
        ++frames;
    }
    EXPECT_GE(frames, 20);  // just over two seconds of 0.1 s frames
    EXPECT_LE(frames, 21);
    // The timeout resets the accumulated block time to zero, and the key that the event layer
    // still holds reads as down again.
    EXPECT_EQ(controls->blockedTime, 0.0f);
    EXPECT_TRUE(controls->IsKeyDown("SPACE"));
}

TEST_F(InputFixture, WheelShowsForOneFrameAndMotionFollowsInversion) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = WindowId();
    // One notch up is reported as 120 on the frame it arrives in.
    wheel.wheel.y = 1;
    SDL_PushEvent(&wheel);
    Frame();
    EXPECT_EQ(controls->wheel, 120);
    SDL_PushEvent(&wheel);
    Frame();
    EXPECT_EQ(controls->wheel, 0);
    // With the direction marked flipped, the same notch counts as -120.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    SDL_PushEvent(&wheel);
    Frame();
    EXPECT_EQ(controls->wheel, -120);

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = WindowId();
    motion.motion.xrel = 3;
    motion.motion.yrel = -5;  // towards the top of the screen
    SDL_PushEvent(&motion);
    SDL_PushEvent(&motion);
    // Both motion events land in one frame and add up: x is 3 + 3 = 6, and y is -5 - 5 = -10
    // negated to +10, so positive y means upward.
    Frame();
    EXPECT_FLOAT_EQ(controls->deviceDelta.x, 6.0f);
    EXPECT_FLOAT_EQ(controls->deviceDelta.y, 10.0f);
    // With c_invert_mouse set, a single event's y of -5 is no longer negated and reads -5.
    config->SetValue("c_invert_mouse", "1");
    SDL_PushEvent(&motion);
    Frame();
    EXPECT_FLOAT_EQ(controls->deviceDelta.y, -5.0f);
    // A frame with no motion events brings the delta back to zero instead of keeping the last
    // value.
    Frame();
    EXPECT_FLOAT_EQ(controls->deviceDelta.x, 0.0f);
}

TEST_F(InputFixture, CursorCounterStaysInItsBand) {
    // While hidden, the counter stays between -10 and -1 however many frames run; once shown,
    // between 0 and 10.
    controls->cursorVisible = false;
    for (int i = 0; i < 30; ++i) {
        Frame();
        EXPECT_LE(controls->GetCursorCounter(), -1);
        EXPECT_GE(controls->GetCursorCounter(), -10);
    }
    controls->cursorVisible = true;
    for (int i = 0; i < 30; ++i) {
        Frame();
        EXPECT_GE(controls->GetCursorCounter(), 0);
        EXPECT_LE(controls->GetCursorCounter(), 10);
    }
}

TEST_F(InputFixture, AltEnterTogglesOncePerPressAndSaves) {
    ASSERT_TRUE(window->HasFocus());
    // The Alt key goes down first and Return carries the Alt modifier bit; both arrive in the same
    // frame.
    Key(SDL_SCANCODE_LALT, true, KMOD_LALT);
    Key(SDL_SCANCODE_RETURN, true, KMOD_LALT);
    Frame();
    // One toggle sets v_fullscreen, clears the readiness of v_window_change_mode and writes the
    // config to test.ini at once.
    EXPECT_TRUE(config->GetBool("v_fullscreen"));
    EXPECT_FALSE(config->IsReady("v_window_change_mode"));
    EXPECT_NE(temp.Read("test.ini").find("v_fullscreen 1"), std::string::npos);
    // Readiness is set back by hand so the repeat frames below show whether they would clear it
    // again.
    config->SetReady("v_window_change_mode", true);
    for (int i = 0; i < 3; ++i) {  // held: repeats do not toggle again
        Key(SDL_SCANCODE_RETURN, true, KMOD_LALT, true);
        Frame();
    }
    EXPECT_TRUE(config->GetBool("v_fullscreen"));
    EXPECT_TRUE(config->IsReady("v_window_change_mode"));
    // A release followed by a fresh press with Alt still held toggles back, and the saved file
    // follows.
    Key(SDL_SCANCODE_RETURN, false, KMOD_LALT);
    Key(SDL_SCANCODE_RETURN, true, KMOD_LALT);
    Frame();
    EXPECT_FALSE(config->GetBool("v_fullscreen"));
    EXPECT_NE(temp.Read("test.ini").find("v_fullscreen 0"), std::string::npos);
    // Enter alone does nothing.
    Key(SDL_SCANCODE_RETURN, false);
    Key(SDL_SCANCODE_RETURN, true);
    Frame();
    EXPECT_FALSE(config->GetBool("v_fullscreen"));
}

TEST_F(InputFixture, CloseQuitAndMaximiseRequests) {
    // Exit starts ready; the close event and the quit event each clear it.
    EXPECT_TRUE(config->IsReady("exit"));
    // Maximising keeps a (letterboxed) window: fullscreen is not asked for.
    const bool fullscreen = config->GetBool("v_fullscreen");
    WindowEvent(SDL_WINDOWEVENT_MAXIMIZED);
    Frame();
    EXPECT_EQ(config->GetBool("v_fullscreen"), fullscreen);
    // v_window_change_mode still reads as ready after the maximise.
    EXPECT_TRUE(config->IsReady("v_window_change_mode"));
    EXPECT_TRUE(config->IsReady("exit"));
    WindowEvent(SDL_WINDOWEVENT_CLOSE);
    Frame();
    EXPECT_FALSE(config->IsReady("exit"));
    // Exit is made ready again so the quit event is seen clearing it on its own.
    config->SetReady("exit", true);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    Frame();
    EXPECT_FALSE(config->IsReady("exit"));
}

TEST_F(InputFixture, KeyEventsForTextEntryComeOnePerFrame) {
    // Delete goes into the queue ahead of the text event, and the window hands out one key event
    // per frame in that order.
    Key(SDL_SCANCODE_DELETE, true);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = WindowId();
    std::strcpy(text.text.text, "\xC3\xA9.\xF0\x9F\x98\x80z");  // é . (emoji) z
    SDL_PushEvent(&text);
    BeginFrame();
    ASSERT_TRUE(window->IsKeyEventPending());
    EXPECT_FALSE(window->IsKeyCharacter());
    EXPECT_EQ(window->GetKeyCode(), 46);  // Delete, not "."
    EndFrame();
    std::vector<std::pair<bool, int>> seen;
    // Four frames for three expected characters: the extra frame shows that nothing else was left
    // queued.
    for (int i = 0; i < 4; ++i) {
        BeginFrame();
        if (window->IsKeyEventPending()) {
            seen.emplace_back(window->IsKeyCharacter(), window->GetKeyCode());
        }
        EndFrame();
    }
    std::vector<std::pair<bool, int>> expected{{true, 0xE9}, {true, '.'}, {true, 'z'}};
    EXPECT_EQ(seen, expected);  // the emoji lies outside 16 bits and is dropped

    // The scancode-to-key-code mapping is pinned for two navigation keys.
    EXPECT_EQ(Window::VirtualKeyOf(SDL_SCANCODE_LEFT), 37);
    EXPECT_EQ(Window::VirtualKeyOf(SDL_SCANCODE_HOME), 36);
    // An invalid byte does not stop decoding: it yields one unit of its own, and the following a
    // still decodes.
    EXPECT_EQ(Window::DecodeText("\xFF"
                                 "a"),
              (std::vector<std::uint16_t>{'A', 'a'}));
}

TEST_F(InputFixture, PictureMappingExcludesTheBars) {
    // GetWidth reports 800, the picture size given last, not the 1024x768 mode.
    window->SetMode(1024, 768, false, 800, 600);
    EXPECT_EQ(window->GetWidth(), 800u);
    // A 1000x600 window around an 800x600 picture leaves bars of (1000 - 800) / 2 = 100 pixels on
    // each side, none above or below.
    SDL_SetWindowSize(window->GetHandle(), 1000, 600);  // wider than the picture
    int w = 0, h = 0;
    SDL_GetWindowSize(window->GetHandle(), &w, &h);
    // Skipped rather than failed where the driver keeps the old size, since the bar arithmetic
    // needs the new one.
    if (w != 1000 || h != 600) {
        GTEST_SKIP() << "the video driver keeps the window size";
    }
    float x = 0, y = 0;
    EXPECT_TRUE(window->WindowToPicture(100, 0, x, y));
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_FLOAT_EQ(y, 0);
    // Window point (500, 300) minus the 100-pixel left bar gives picture point (400, 300).
    EXPECT_TRUE(window->WindowToPicture(500, 300, x, y));
    EXPECT_FLOAT_EQ(x, 400);
    EXPECT_FLOAT_EQ(y, 300);
    EXPECT_FALSE(window->WindowToPicture(50, 300, x, y));  // on the left bar
    // 900 - 100 = 800, the picture's right edge.
    SDL_WarpMouseInWindow(window->GetHandle(), 900, 300);
    window->GetCursorInPicture(x, y);
    EXPECT_FLOAT_EQ(x, 800);
    EXPECT_FLOAT_EQ(y, 300);
    // The rectangle is the picture inside the window, starting after the left bar.
    PixelRect r = window->GetPictureRect();
    EXPECT_EQ(r.x, 100);
    EXPECT_EQ(r.width, 800);
}

// A controller plugged in, pressed and pulled out, through SDL's own virtual controller and
// the same hot-plug events a real one sends.
TEST_F(InputFixture, ControllersComeAndGoWithoutStuckButtons) {
    std::vector<DeviceEvent::Type> heard;
    // The listener records the type of every device event the controls hand out.
    controls->AddInputListener([&](const DeviceEvent& e) { heard.push_back(e.type); });
    // which fills e.pad: 0 for the add and removal events, the button or axis index for the button
    // and axis events.
    auto post = [&](DeviceEvent::Type type, int which = 0, int value = 0) {
        DeviceEvent e;
        e.type = type;
        e.pad = which;
        e.axisValue = value;
        std::string error;
        EXPECT_TRUE(controls->PostInput(e, error)) << error;
    };
    // Two rounds show that a pad can be added again after a removal and starts clean.
    for (int round = 0; round < 2; ++round) {
        post(DeviceEvent::PadAdded);
        Frame();
        ASSERT_EQ(controls->GetPadCount(), 1);
        EXPECT_EQ(controls->GetOpenPadCount(), 1u);

        post(DeviceEvent::PadButtonDown, int(PadButton::A));
        // -32768, the axis minimum, scales to -1.0, and a stick pushed that far steps navigation
        // left.
        post(DeviceEvent::PadAxisMotion, int(PadAxis::LeftX), -32768);
        BeginFrame();
        EXPECT_TRUE(controls->WasPadPressed(PadButton::A));
        EXPECT_TRUE(controls->WasAnyPadPressed());
        EXPECT_FLOAT_EQ(controls->GetPadAxis(PadAxis::LeftX), -1.0f);
        EXPECT_EQ(controls->GetNavStep(), NavStep::Left);
        EndFrame();
        // A frame later, A is still held but no longer newly pressed.
        BeginFrame();
        EXPECT_FALSE(controls->WasPadPressed(PadButton::A));
        EXPECT_TRUE(controls->IsPadDown(PadButton::A));
        EndFrame();

        // Pulled out with the button held and the stick pushed: nothing stays down.
        post(DeviceEvent::PadRemoved);
        Frame();
        EXPECT_EQ(controls->GetPadCount(), 0);
        EXPECT_EQ(controls->GetOpenPadCount(), 0u);
        EXPECT_FALSE(controls->IsPadDown(PadButton::A));
        EXPECT_FLOAT_EQ(controls->GetPadAxis(PadAxis::LeftX), 0.0f);
    }
    // Each add and each removal is heard once per round, and button downs at least once per round.
    auto count = [&](DeviceEvent::Type t) { return std::count(heard.begin(), heard.end(), t); };
    EXPECT_EQ(count(DeviceEvent::PadAdded), 2);
    EXPECT_EQ(count(DeviceEvent::PadRemoved), 2);
    EXPECT_GE(count(DeviceEvent::PadButtonDown), 2);
}

// Without the device layer: a direction steps once when it starts, again after the repeat
// delay and then at the repeat rate, whichever of the D-pad, the arrows or the stick holds it.
TEST(ControlsNavigation, DirectionsStepOnceThenRepeat) {
    // One timer serves every case; its 0.1 s frame time drives both the delay and the repeat.
    TimerManager timers(0.1f);
    struct Case {
        const char* what;
        std::function<void(Controls&, bool)> hold;
        NavStep step;
    };
    const Case cases[] = {
        {"D-pad down", [](Controls& c, bool on) { c.SetPadButton(int(PadButton::DPadDown), on); },
         NavStep::Down},
        {"up arrow", [](Controls& c, bool on) { c.SetKeyState("UPARROW", on); }, NavStep::Up},
        {"stick left",
         [](Controls& c, bool on) { c.SetPadAxis(int(PadAxis::LeftX), on ? -0.8f : 0.0f); },
         NavStep::Left},
        {"stick down (SDL's y points down)",
         [](Controls& c, bool on) { c.SetPadAxis(int(PadAxis::LeftY), on ? 0.9f : 0.0f); },
         NavStep::Down},
        {"stick barely pushed",
         [](Controls& c, bool on) { c.SetPadAxis(int(PadAxis::LeftX), on ? 0.3f : 0.0f); },
         NavStep::None},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A fresh Controls per case with no config, log or window; only the timers are needed for
        // hold timing.
        Controls c(nullptr, &timers, nullptr, nullptr);
        k.hold(c, true);
        std::vector<int> stepped;
        for (int frame = 0; frame < 8; ++frame) {
            // Timers advance before Update, as in the engine frame, so the direction has been held
            // 0.1 s times the frame index.
            timers.Update();
            c.Update();
            if (c.GetNavStep() != NavStep::None) {
                EXPECT_EQ(c.GetNavStep(), k.step);
                stepped.push_back(frame);
            }
            c.EndFrame();
        }
        // 0.1 s frames: at once, after 0.4 s, then every 0.12 s (0.52, 0.64).
        const std::vector<int> expected =
            k.step == NavStep::None ? std::vector<int>{} : std::vector<int>{0, 4, 6, 7};
        // Frame 5 (0.5 s) falls short of 0.52, frame 6 reaches it and frame 7 passes 0.64; the
        // stick at 0.3 never counts as a direction.
        EXPECT_EQ(stepped, expected);
        // Letting go clears the step at the next Update.
        k.hold(c, false);
        c.Update();
        EXPECT_EQ(c.GetNavStep(), NavStep::None);
    }
    // A tap within one frame still steps; blocked input steps nowhere.
    Controls c(nullptr, &timers, nullptr, nullptr);
    // A down and an up before a single Update still give one step.
    c.SetPadButton(int(PadButton::DPadRight), true);
    c.SetPadButton(int(PadButton::DPadRight), false);
    c.Update();
    EXPECT_EQ(c.GetNavStep(), NavStep::Right);
    // Blocking applies when values are read: with no Update in between, the same frame's step and
    // press now read as none.
    c.inputBlocked = true;
    EXPECT_EQ(c.GetNavStep(), NavStep::None);
    EXPECT_FALSE(c.WasPadPressed(PadButton::DPadRight));
}

TEST(ControlsNavigation, PadNamesReadInAnyCaseAndUnknownOnesAreRefused) {
    // Lookups ignore case; unknown names give -1, and indices outside the table give an empty
    // name.
    EXPECT_EQ(Controls::PadButtonOf("start"), int(PadButton::Start));
    EXPECT_EQ(Controls::PadButtonOf("DPLEFT"), int(PadButton::DPadLeft));
    EXPECT_EQ(Controls::PadButtonOf("Z"), -1);
    // An index equal to kPadButtons has no name.
    EXPECT_EQ(Controls::PadButtonName(Controls::kPadButtons), "");
    EXPECT_EQ(Controls::PadAxisOf("righty"), int(PadAxis::RightY));
    EXPECT_EQ(Controls::PadAxisName(-1), "");
    Controls c(nullptr, nullptr, nullptr, nullptr);
    // Out-of-range setters are ignored and a NaN axis reads back as 0, so neither leaves a press
    // or a pushed stick behind.
    c.SetPadButton(99, true);  // out of range: ignored
    c.SetPadAxis(int(PadAxis::LeftX), std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(c.WasAnyPadPressed());
    EXPECT_FLOAT_EQ(c.GetPadAxis(PadAxis::LeftX), 0.0f);
}
