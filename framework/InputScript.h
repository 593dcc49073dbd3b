#pragma once

#include <string>
#include <vector>

namespace GameFramework {

// One input event of a recorded or scripted run, due before the frame of that number runs
// (frames count from 1).
struct InputEvent {
    enum Kind {
        Move,
        ButtonDown,
        ButtonUp,
        Wheel,
        KeyDown,
        KeyUp,
        Text,
        FocusLost,
        FocusGained,
        Leave,
        Quit,
        PadAttach,
        PadDetach,
        PadDown,
        PadUp,
        PadAxis
    };

    long frame = 1;
    Kind kind = Move;
    float x = 0.0f, y = 0.0f;  // Move: the GUI's 800 x 600 screen, origin bottom left
    int value = 0;  // button 1..8 ("MOUSE1" left, "MOUSE2" right), wheel notches, axis value
    // KeyDown/KeyUp: the controls' key name, or "#" + the controls' key code; PadDown/PadUp:
    // the controller button's name; PadAxis: the axis' name.
    std::string key;
    std::string text;  // Text: UTF-8

    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

// The text form of input events: one event per line, "<frame> <kind> <arguments>".
//
//   120 move 400 300        cursor to a point of the 800 x 600 GUI screen (origin bottom left)
//   121 down 1 / 122 up 1   mouse button 1..8 (1 left, 2 right, 3 middle)
//   130 click 400 300       move and press button 1; release in the next frame
//   140 wheel -1            wheel notches, positive away from the user
//   150 keydown ENTER       key by the controls' name ("A", "ESCAPE", "F1", "#<scancode>")
//   151 keyup ENTER
//   152 key ESCAPE          press, release in the next frame
//   160 text Anna           typed characters, UTF-8: the rest of the line after one space
//   170 focus lost          the window loses or gains ("focus gained") the input focus
//   180 leave               the cursor leaves the window (a "move" brings it back)
//   900 quit                the player closes the window
//   10 pad attach           a virtual game controller is plugged in ("pad detach": pulled out)
//   20 paddown A / padup A  controller button ("A", "B", "X", "Y", "START", "DPUP", ...)
//   30 pad DPDOWN           press, release in the next frame
//   40 padaxis LEFTX 32767  controller axis ("LEFTX", "LEFTY", ...), -32768..32767
//
// Blank lines and lines starting with "#" are ignored. Events of one frame keep their order.
class InputScript {
public:
    static constexpr float kGuiWidth = 800.0f;
    static constexpr float kGuiHeight = 600.0f;

    // Appends the events of one line (a shorthand gives two); false with an error text when
    // the line is malformed.
    static bool ParseLine(const std::string& line, std::vector<InputEvent>& events,
                          std::string& error);
    // Every line of a script, sorted by frame (stable); malformed lines are skipped and
    // reported as "line N: ..." in errors.
    static std::vector<InputEvent> Parse(const std::string& text, std::vector<std::string>& errors);
    static std::string Format(const InputEvent& event);

    // Picture pixels (origin top left) to the GUI screen and back; the round trip gives the
    // same pixel.
    static void PictureToGui(float px, float py, float width, float height, float& gx, float& gy);
    static void GuiToPicture(float gx, float gy, float width, float height, int& px, int& py);
};

}  // namespace GameFramework
