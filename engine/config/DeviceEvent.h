#pragma once

#include <string>

namespace VarnelEngine {

// A game controller's buttons and axes in the standard layout's order (A is the bottom face
// button, B the right one).
enum class PadButton : int {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    Count
};
enum class PadAxis : int { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

// One input event in the controls' own terms, free of the platform's types: what input
// listeners are told and what recorded or scripted input is injected as.
struct DeviceEvent {
    enum Type {
        MouseMotion,
        ButtonDown,
        ButtonUp,
        Wheel,
        KeyDown,
        KeyUp,
        Text,
        FocusLost,
        FocusGained,
        Quit,
        PadAdded,
        PadRemoved,
        PadButtonDown,
        PadButtonUp,
        PadAxisMotion
    };

    Type type = MouseMotion;
    int x = 0, y = 0;     // MouseMotion: the cursor in window coordinates
    int button = 0;       // 1 left, 2 right, 3 middle, 4..8 the others
    int wheel = 0;        // notches, positive away from the user
    int keyCode = 0;      // the device layer's code of the key (Controls::KeyCodeOf)
    bool repeat = false;  // KeyDown: the keyboard's auto-repeat
    std::string text;     // Text: UTF-8
    int pad = 0;          // PadButton*: the button; PadAxisMotion: the axis (PadAxis)
    int axisValue = 0;    // PadAxisMotion: -32768..32767, triggers 0..32767
};

}  // namespace VarnelEngine
