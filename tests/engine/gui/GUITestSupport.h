/*
 * Shared helpers for the GUI tests. FontFile builds font file bytes, TestClock and
 * clockNanoseconds provide a clock the tests move by hand, and GUIFixture wires a log, a file
 * manager on a temporary folder, a font manager, a text manager and a timer manager together.
 * Tests derive from GUIFixture alongside testing::Test, write files with Put and step time with
 * Advance.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/files/FileManager.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIFontManager.h"
#include "engine/gui/GUITextManager.h"
#include "engine/kernel/MessageManager.h"
#include "engine/kernel/Timer.h"
#include "engine/kernel/TimerManager.h"
#include "tests/engine/files/TempFolder.h"

namespace GUITest {

using namespace VarnelEngine;

struct GlyphSpec {
    char16_t code;
    // Texture origin and extent, then the pen advance as a fraction of the font size.
    float u, v, du, dv, advance;
};

template <typename T>
void Append(std::string& out, T value) {
    // Copies the value's bytes in host order.
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

// A "VEFNT" file; sizeDelta and version let tests damage it.
inline std::string FontFile(const std::vector<GlyphSpec>& glyphs, int sizeDelta = 0,
                            std::uint32_t version = 201) {
    // Layout: a 32-bit length prefix, the tag, a 32-bit version, a 32-bit glyph count, then per
    // glyph a 16-bit code and five floats (22 bytes); one glyph gives a body of 5 + 4 + 4 + 22 =
    // 35 bytes.
    std::string body = "VEFNT";
    Append(body, version);
    Append(body, std::uint32_t(glyphs.size()));
    for (const auto& g : glyphs) {
        Append(body, std::uint16_t(g.code));
        Append(body, g.u);
        Append(body, g.v);
        Append(body, g.du);
        Append(body, g.dv);
        Append(body, g.advance);
    }
    std::string file;
    // The prefix counts its own 4 bytes plus the body, so one glyph gives 39, the whole file
    // length; sizeDelta moves it away from that.
    Append(file, std::uint32_t(body.size() + 4 + sizeDelta));
    return file + body;
}

// The test clock: seconds set by the test.
inline std::int64_t clockNanoseconds = 0;
inline std::int64_t TestClock() {
    return clockNanoseconds;
}

// Log, files in a temporary data folder, a manual clock, fonts and texts.
class GUIFixture {
public:
    // Members are built in declaration order, so folder exists before files takes its path; the
    // timer manager is made only after the test clock is installed and reset to 0.
    GUIFixture()
        : log("", "", "Test", false, false),
          files("Data", &log, folder.path),
          fonts(&log, &files),
          texts(&log, &files) {
        Timer::SetClock(&TestClock);
        clockNanoseconds = 0;
        timers = std::make_unique<TimerManager>(0.0f);
    }
    // Removes the test clock, so later code does not read this fixture's counter.
    ~GUIFixture() { Timer::SetClock(nullptr); }

    void Put(const std::string& name, const std::string& bytes) { folder.Write(name, bytes); }
    // Advances the clock and runs the timer manager's frame.
    void Advance(float seconds) {
        // Rounded to the nearest nanosecond: 0.05 s adds 50 000 000.
        clockNanoseconds += std::int64_t(double(seconds) * 1e9 + 0.5);
        timers->Update();
    }
    float Now() const { return timers->GetMainTimer()->GetTime(); }
    // Font id with glyphs A..Z, a..z and _ of advance 0.5, size 20.
    GUIFont* SimpleFont(int id, float size = 20) {
        // 53 glyphs in all (26 upper, 26 lower and the underscore), each 10 units wide at size 20.
        std::vector<GlyphSpec> glyphs;
        for (char16_t c = u'A'; c <= u'Z'; ++c) {
            glyphs.push_back({c, 0, 0, 0.1f, 0.1f, 0.5f});
        }
        for (char16_t c = u'a'; c <= u'z'; ++c) {
            glyphs.push_back({c, 0, 0, 0.1f, 0.1f, 0.5f});
        }
        glyphs.push_back({u'_', 0, 0, 0.1f, 0.1f, 0.5f});
        std::string name = "data/f" + std::to_string(id) + ".fnt";
        Put(name, FontFile(glyphs));
        GUIFont* font = fonts.LoadFont(id, "data\\f" + std::to_string(id) + ".fnt", nullptr);
        font->SetSize(size);
        // Spaces advance by half the size as well.
        font->SetSpaceWidth(0.5f);
        return font;
    }
    bool Logged(const std::string& part) const {
        // Searches only this frame's messages, by substring.
        for (const auto& m : log.GetFrameMessages()) {
            if (m.text.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    TempFolder folder;
    MessageManager log;
    FileManager files;
    GUIFontManager fonts;
    GUITextManager texts;
    std::unique_ptr<TimerManager> timers;
};

}  // namespace GUITest
