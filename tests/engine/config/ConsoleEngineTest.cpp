/*
 * Runs the console inside a headless engine and drives it only through SDL events handed to the
 * engine's window, with one frame per key change or typed character. SetUp writes a bitmap font
 * for the console and installs a lifecycle observer that records engine events as text. It then
 * starts the engine with a fixed 0.05 s frame and loads the font. The test opens the console with
 * the grave key, types and edits a line, uses completion, history and escape, closes the console
 * again, and finally checks the order in which the engine tears things down.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/config/Config.h"
#include "engine/config/Console.h"
#include "engine/gui/GUIManager.h"
#include "engine/kernel/Engine.h"
#include "engine/kernel/Window.h"
#include "tests/engine/gui/GUITestSupport.h"
#include "tests/engine/kernel/HeadlessEngine.h"

using namespace VarnelEngine;
namespace fs = std::filesystem;

namespace {

// The console inside a running engine, driven by the window's own key events.
class ConsoleEngineTest : public ::testing::Test, public EngineTesting::HeadlessEngine {
protected:
    void SetUp() override {
        std::vector<GUITest::GlyphSpec> glyphs;
        // Glyphs cover the printable ASCII range from ! to ~. Space has no glyph and gets its
        // width from SetSpaceWidth below.
        for (char16_t c = 0x21; c < 0x7F; ++c) {
            glyphs.push_back({c, 0, 0, 0.05f, 0.05f, 0.5f});
        }
        std::ofstream(folder / "Data" / "console.fnt", std::ios::binary)
            << GUITest::FontFile(glyphs);
        Engine::SetLifecycleObserver([this](std::string_view e) { events.emplace_back(e); });

        EngineParameters p = Parameters();
        p.applicationName = "Console Test";
        p.fixedFrameTime = 0.05f;
        StartEngine(p);
        GUIFont* font =
            engine->guiManager->GetFontManager()->LoadFont(0, "data\\console.fnt", nullptr);
        font->SetSize(16);
        font->SetSpaceWidth(0.5f);
    }
    void TearDown() override {
        // The engine is destroyed before the observer is removed, so events raised during
        // destruction are still recorded by the lambda that captures this fixture.
        engine.reset();
        Engine::SetLifecycleObserver(nullptr);
    }
    void Frame() {
        engine->Update();
        engine->EndFrame();
    }
    // Key down and key up each get their own frame, so the press and the release land in separate
    // updates.
    void Key(SDL_Scancode scancode) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.scancode = scancode;
        engine->window->HandleEvent(event);
        Frame();
        event.type = SDL_KEYUP;
        engine->window->HandleEvent(event);
        Frame();
    }
    // One typed character per frame, as the window hands them out.
    void Type(const std::string& text) {
        for (char c : text) {
            SDL_Event event{};
            event.type = SDL_TEXTINPUT;
            // The event was zeroed, so the single character is followed by a terminating zero.
            event.text.text[0] = c;
            engine->window->HandleEvent(event);
            Frame();
        }
    }

    std::vector<std::string> events;
};

TEST_F(ConsoleEngineTest, TheConsoleKeyOpensItAndTypedLinesExecute) {
    Console* console =
        engine->CreateConsole("Console Test 1.00", nullptr, 0, "~", 0.95f, 308, 1000);
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(engine->console, console);
    // A second CreateConsole returns the existing console rather than making another.
    EXPECT_EQ(engine->CreateConsole("again", nullptr, 0, "~", 1, 1, 1), console);

    Type("x");  // closed: typing goes nowhere
    Key(SDL_SCANCODE_GRAVE);
    // The grave key is the console key ~ here. Its two frames plus eight more at 0.05 s give 0.5
    // s, which at speed 1000 covers the 308-unit drop.
    for (int i = 0; i < 8; ++i) {
        Frame();
    }
    ASSERT_EQ(console->GetState(), Console::Open);
    EXPECT_TRUE(console->GetPanel()->IsEffectivelyVisible());
    EXPECT_EQ(console->GetInput(), u"");

    Type("v_gamma 1.2");
    EXPECT_EQ(console->GetInputBox()->GetText(), u"v_gamma 1.2");
    // A whole burst of text in one frame lands before the accept of the next frame.
    SDL_Event burst{};
    burst.type = SDL_TEXTINPUT;
    // Both text events reach the box before that frame's update, so two 5s arrive at once.
    SDL_strlcpy(burst.text.text, "5", sizeof burst.text.text);
    engine->window->HandleEvent(burst);
    engine->window->HandleEvent(burst);
    Frame();
    EXPECT_EQ(console->GetInputBox()->GetText(), u"v_gamma 1.255");
    // The two backspaces remove 55, so Return runs v_gamma 1.2.
    Key(SDL_SCANCODE_BACKSPACE);
    Key(SDL_SCANCODE_BACKSPACE);
    Key(SDL_SCANCODE_RETURN);
    EXPECT_FLOAT_EQ(engine->config->GetFloat("v_gamma"), 1.2f);
    EXPECT_EQ(console->GetInputBox()->GetText(), u"");

    Type("\\ex");
    Key(SDL_SCANCODE_TAB);
    // Completion adds a trailing space after a unique match.
    EXPECT_EQ(console->GetInputBox()->GetText(), u"\\exit ");
    Key(SDL_SCANCODE_BACKSPACE);  // the box's own editing key
    EXPECT_EQ(console->GetInput(), u"\\exit");
    Key(SDL_SCANCODE_UP);
    // The history entry comes back with a leading backslash, even though the line was typed
    // without one.
    EXPECT_EQ(console->GetInput(), u"\\v_gamma 1.2");
    Key(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(console->GetInput(), u"");

    Key(SDL_SCANCODE_GRAVE);
    for (int i = 0; i < 8; ++i) {
        Frame();
    }
    EXPECT_EQ(console->GetState(), Console::Closed);
    EXPECT_FALSE(console->GetPanel()->IsEffectivelyVisible());

    engine.reset();
    // Resetting destroys the engine. The first recorded event starting with '-' must be the
    // console's, so the console goes before anything else reported this way.
    auto destroyed = std::find_if(events.begin(), events.end(),
                                  [](const std::string& e) { return e[0] == '-'; });
    ASSERT_NE(destroyed, events.end());
    EXPECT_EQ(*destroyed, "-Console");
}

}  // namespace
