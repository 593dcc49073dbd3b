/*
 * Converts between the lines of an input script and InputEvent values, and between window picture
 * pixels and the GUI's 800 x 600 screen. Parse skips blank and '#' lines and hands each other line
 * to ParseLine. ParseLine checks the arguments of one kind and appends one or two events. Parse
 * then stable-sorts the whole list by frame. Format writes an event in the syntax ParseLine reads,
 * and the two coordinate helpers give the recorder and the replayer one shared mapping.
 */
#include "framework/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/config/Controls.h"

namespace GameFramework {

namespace {

// The whole text must be a number: "12" passes, while "12x", "" and "+12" fail. For floats,
// from_chars also accepts "inf" and "nan", which is why point checks isfinite.
template <typename T>
bool ParseNumber(const std::string& text, T& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// "%.2f" always prints a point, so the trimming only removes decimals. For example, 400 becomes
// "400.00", then "400.", then "400"; 12.5 becomes "12.5"; and -0.001 ends as "-0", which is
// returned as "0".
std::string FormatCoordinate(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    std::string text = buffer;
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
        text.pop_back();
    }
    return text == "-0" ? "0" : text;
}

// Both focus kinds share "focus", and both attach and detach share "pad"; Format appends the word
// that tells them apart.
const char* KindName(InputEvent::Kind kind) {
    switch (kind) {
        case InputEvent::Move:
            return "move";
        case InputEvent::ButtonDown:
            return "down";
        case InputEvent::ButtonUp:
            return "up";
        case InputEvent::Wheel:
            return "wheel";
        case InputEvent::KeyDown:
            return "keydown";
        case InputEvent::KeyUp:
            return "keyup";
        case InputEvent::Text:
            return "text";
        case InputEvent::FocusLost:
        case InputEvent::FocusGained:
            return "focus";
        case InputEvent::Leave:
            return "leave";
        case InputEvent::Quit:
            return "quit";
        case InputEvent::PadAttach:
        case InputEvent::PadDetach:
            return "pad";
        case InputEvent::PadDown:
            return "paddown";
        case InputEvent::PadUp:
            return "padup";
        case InputEvent::PadAxis:
            return "padaxis";
    }
    return "";
}

}  // namespace

bool InputScript::ParseLine(const std::string& line, std::vector<InputEvent>& events,
                            std::string& error) {
    std::istringstream in(line);
    std::string frameText, kind;
    in >> frameText >> kind;
    InputEvent event;
    // Fractions such as "1.5" fail because the whole text must parse, and 0 or negative frames are
    // rejected.
    if (!ParseNumber(frameText, event.frame) || event.frame < 1) {
        error = "bad frame number \"" + frameText + "\"";
        return false;
    }
    std::vector<std::string> args;
    for (std::string word; in >> word;) {
        args.push_back(word);
    }
    // When expect fails, it sets the error first, so the checks below add their generic text only
    // when the error is still empty.
    auto expect = [&](std::size_t count) {
        if (args.size() != count) {
            error = "\"" + kind + "\" takes " + std::to_string(count) + " argument(s)";
            return false;
        }
        return true;
    };
    auto point = [&]() {
        if (!expect(2) || !ParseNumber(args[0], event.x) || !ParseNumber(args[1], event.y) ||
            !std::isfinite(event.x) || !std::isfinite(event.y)) {
            if (error.empty()) {
                error = "bad point for \"" + kind + "\"";
            }
            return false;
        }
        return true;
    };
    auto button = [&]() {
        if (!expect(1) || !ParseNumber(args[0], event.value) || event.value < 1 ||
            event.value > 8) {
            if (error.empty()) {
                error = "bad mouse button for \"" + kind + "\"";
            }
            return false;
        }
        return true;
    };
    // Clearing the error matters because the caller may pass in text left over from an earlier
    // line, which would hide the generic error texts.
    error.clear();
    if (kind == "move" || kind == "click") {
        if (!point()) {
            return false;
        }
        event.kind = InputEvent::Move;
        events.push_back(event);
        if (kind == "click") {
            // Example: "130 click 400 300" gives "130 move 400 300", then button 1 down at frame
            // 130 and up at frame 131.
            InputEvent press{event.frame, InputEvent::ButtonDown, 0, 0, 1, {}, {}};
            events.push_back(press);
            press.frame += 1;
            press.kind = InputEvent::ButtonUp;
            events.push_back(press);
        }
    } else if (kind == "down" || kind == "up") {
        if (!button()) {
            return false;
        }
        event.kind = kind == "down" ? InputEvent::ButtonDown : InputEvent::ButtonUp;
        events.push_back(event);
    } else if (kind == "wheel") {
        if (!expect(1) || !ParseNumber(args[0], event.value)) {
            if (error.empty()) {
                error = "bad wheel notches";
            }
            return false;
        }
        event.kind = InputEvent::Wheel;
        events.push_back(event);
    } else if (kind == "keydown" || kind == "keyup" || kind == "key") {
        if (!expect(1)) {
            return false;
        }
        event.key = args[0];
        event.kind = kind == "keyup" ? InputEvent::KeyUp : InputEvent::KeyDown;
        events.push_back(event);
        if (kind == "key") {
            event.frame += 1;
            event.kind = InputEvent::KeyUp;
            events.push_back(event);
        }
    } else if (kind == "text") {
        // The text keeps its spaces: everything after "<frame> text ".
        std::size_t at = line.find("text") + 4;
        if (at >= line.size() || line[at] != ' ' || at + 1 == line.size()) {
            error = "\"text\" needs the typed text";
            return false;
        }
        event.kind = InputEvent::Text;
        event.text = line.substr(at + 1);
        // Parse strips only leading "\r", so a CRLF line keeps its trailing "\r" until here; the
        // other kinds split words with >>, which treats "\r" as a space.
        if (!event.text.empty() && event.text.back() == '\r') {
            event.text.pop_back();
        }
        events.push_back(event);
    } else if (kind == "focus") {
        if (!expect(1) || (args[0] != "lost" && args[0] != "gained")) {
            if (error.empty()) {
                error = "\"focus\" takes \"lost\" or \"gained\"";
            }
            return false;
        }
        event.kind = args[0] == "lost" ? InputEvent::FocusLost : InputEvent::FocusGained;
        events.push_back(event);
    } else if (kind == "pad" || kind == "paddown" || kind == "padup") {
        using VarnelEngine::Controls;
        if (!expect(1)) {
            return false;
        }
        // The word after "pad" is taken as a controller button unless it is "attach" or "detach".
        if (kind == "pad" && (args[0] == "attach" || args[0] == "detach")) {
            event.kind = args[0] == "attach" ? InputEvent::PadAttach : InputEvent::PadDetach;
            events.push_back(event);
            return true;
        }
        if (Controls::PadButtonOf(args[0]) < 0) {
            error = "unknown controller button \"" + args[0] + "\"";
            return false;
        }
        // The name is stored as the controls give it for the code, not as it was typed, so Format
        // writes it in one spelling.
        event.key = Controls::PadButtonName(Controls::PadButtonOf(args[0]));
        event.kind = kind == "padup" ? InputEvent::PadUp : InputEvent::PadDown;
        events.push_back(event);
        if (kind == "pad") {
            event.frame += 1;
            event.kind = InputEvent::PadUp;
            events.push_back(event);
        }
    } else if (kind == "padaxis") {
        using VarnelEngine::Controls;
        if (!expect(2)) {
            return false;
        }
        if (Controls::PadAxisOf(args[0]) < 0) {
            error = "unknown controller axis \"" + args[0] + "\"";
            return false;
        }
        if (!ParseNumber(args[1], event.value) || event.value < -32768 || event.value > 32767) {
            error = "bad axis value \"" + args[1] + "\"";
            return false;
        }
        event.key = Controls::PadAxisName(Controls::PadAxisOf(args[0]));
        event.kind = InputEvent::PadAxis;
        events.push_back(event);
    } else if (kind == "leave" || kind == "quit") {
        if (!expect(0)) {
            return false;
        }
        event.kind = kind == "leave" ? InputEvent::Leave : InputEvent::Quit;
        events.push_back(event);
    } else {
        error = "unknown event \"" + kind + "\"";
        return false;
    }
    return true;
}

std::vector<InputEvent> InputScript::Parse(const std::string& text,
                                           std::vector<std::string>& errors) {
    std::vector<InputEvent> events;
    std::istringstream in(text);
    std::string line;
    // The line number counts skipped lines as well, so each error points at the right line of the
    // file.
    for (int number = 1; std::getline(in, line); ++number) {
        std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        std::string error;
        if (!ParseLine(line.substr(first), events, error)) {
            errors.push_back("line " + std::to_string(number) + ": " + error);
        }
    }
    // The sort is stable, so events of one frame keep their file order. For example, "5 key A"
    // followed by "6 keydown B" plays A's release before B's press.
    std::stable_sort(events.begin(), events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    return events;
}

std::string InputScript::Format(const InputEvent& event) {
    std::string line = std::to_string(event.frame) + " " + KindName(event.kind);
    switch (event.kind) {
        case InputEvent::Move:
            return line + " " + FormatCoordinate(event.x) + " " + FormatCoordinate(event.y);
        case InputEvent::ButtonDown:
        case InputEvent::ButtonUp:
        case InputEvent::Wheel:
            return line + " " + std::to_string(event.value);
        case InputEvent::KeyDown:
        case InputEvent::KeyUp:
            return line + " " + event.key;
        case InputEvent::Text:
            // The text follows one space, and ParseLine takes everything after that space, so
            // leading spaces survive the round trip.
            return line + " " + event.text;
        case InputEvent::FocusLost:
            return line + " lost";
        case InputEvent::FocusGained:
            return line + " gained";
        case InputEvent::Leave:
        case InputEvent::Quit:
            return line;
        case InputEvent::PadAttach:
            return line + " attach";
        case InputEvent::PadDetach:
            return line + " detach";
        case InputEvent::PadDown:
        case InputEvent::PadUp:
            return line + " " + event.key;
        case InputEvent::PadAxis:
            return line + " " + event.key + " " + std::to_string(event.value);
    }
    return line;
}

void InputScript::PictureToGui(float px, float py, float width, float height, float& gx,
                               float& gy) {
    // The GUI cursor's own mapping: the bottom pixel row is y = 0.
    gx = width > 0 ? px / width * kGuiWidth : 0.0f;
    // Example: in a 1600 x 1200 picture, the pixel (800, 0) gives (400, 599.5), and the bottom
    // row, py = 1199, gives gy = 0.
    gy = height > 0 ? (height - py - 1) / height * kGuiHeight : 0.0f;
}

void InputScript::GuiToPicture(float gx, float gy, float width, float height, int& px, int& py) {
    // This inverts PictureToGui: gy 599.5 in a 1200-pixel picture gives lround(1199 - 1199) = 0.
    px = static_cast<int>(std::lround(gx / kGuiWidth * width));
    py = static_cast<int>(std::lround(height - 1 - gy / kGuiHeight * height));
    // Clamping keeps the pixel inside the picture, and max(0, ...) keeps the upper bound from
    // dropping below 0 when the width or height is 0.
    px = std::clamp(px, 0, std::max(0, static_cast<int>(width) - 1));
    py = std::clamp(py, 0, std::max(0, static_cast<int>(height) - 1));
}

}  // namespace GameFramework
