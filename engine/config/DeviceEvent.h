#pragma once

#include <string>

namespace VarnelEngine {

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
        Quit
    };

    Type type = MouseMotion;
    int x = 0, y = 0;     // MouseMotion: the cursor in window coordinates
    int button = 0;       // 1 left, 2 right, 3 middle, 4..8 the others
    int wheel = 0;        // notches, positive away from the user
    int keyCode = 0;      // the device layer's code of the key (Controls::KeyCodeOf)
    bool repeat = false;  // KeyDown: the keyboard's auto-repeat
    std::string text;     // Text: UTF-8
};

}  // namespace VarnelEngine
