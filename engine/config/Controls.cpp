#include "engine/config/Controls.h"

#include <algorithm>
#include <cmath>

#include "engine/config/Config.h"
#include "engine/kernel/StringUtils.h"
#include "engine/kernel/TimerManager.h"
#include "engine/kernel/Window.h"

namespace VarnelEngine {

const std::vector<std::string>& Controls::KeyNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        auto join = [](const char* prefix, int i) {
            std::string text(prefix);
            text += std::to_string(i);
            return text;
        };
        for (int i = 1; i <= 8; ++i) {
            n.push_back(join("MOUSE", i));
        }
        n.insert(n.end(), {"CAPS_LOCK", "NUM_LOCK", "SCROLL_LOCK"});
        for (char c = '0'; c <= '9'; ++c) {
            n.push_back(std::string(1, c));
        }
        for (char c = 'A'; c <= 'Z'; ++c) {
            n.push_back(std::string(1, c));
        }
        n.insert(n.end(), {"BACKSPACE", "TAB",       "SPACE",   "ENTER",      "ESCAPE",   "RSHIFT",
                           "LSHIFT",    "RCTRL",     "LCTRL",   "RALT",       "LALT",     "PAGEUP",
                           "PAGEDOWN",  "END",       "HOME",    "PRINTSCRN",  "INSERT",   "DELETE",
                           "PAUSE",     "LEFTARROW", "UPARROW", "RIGHTARROW", "DOWNARROW"});
        for (int i = 0; i <= 9; ++i) {
            n.push_back(join("NUMPAD_", i));
        }
        n.insert(n.end(), {"NUMPAD_MULTIPLY", "NUMPAD_PLUS", "NUMPAD_MINUS", "NUMPAD_DELETE",
                           "NUMPAD_DIVIDE"});
        for (int i = 1; i <= 12; ++i) {
            n.push_back(join("F", i));
        }
        n.insert(n.end(), {"~", ";", "=", ",", "-", ".", "/", "[", "\\", "'", ""});
        return n;
    }();
    return names;
}

Controls::Controls(Config* config, TimerManager* timerManager, MessageManager* log, Window* window)
    : config(config), timerManager(timerManager), log(log), window(window) {
    for (const std::string& name : KeyNames()) {
        held[name] = false;
        pressed[name] = false;
    }
    mouseButtonNames.assign(KeyNames().begin(), KeyNames().begin() + 8);
}

Controls::~Controls() {
    // The program leaves the system cursor shown.
    cursorVisible = true;
    ApplyCursorVisibility();
}

bool Controls::IsKeyDown(std::string name) const {
    if (inputBlocked) {
        return false;
    }
    ToUpperInPlace(name);
    auto h = held.find(name);
    if (h == held.end()) {
        return false;
    }
    // A key that went down and up again within the frame counts as down for that frame.
    return h->second || pressed.at(name);
}

bool Controls::WasKeyPressed(std::string name) const {
    if (inputBlocked) {
        return false;
    }
    ToUpperInPlace(name);
    auto p = pressed.find(name);
    return p != pressed.end() && p->second;
}

bool Controls::WasAnyKeyPressed() const {
    if (inputBlocked) {
        return false;
    }
    return std::any_of(pressed.begin(), pressed.end(), [](const auto& e) { return e.second; });
}

bool Controls::IsAnyKeyActive() const {
    if (inputBlocked) {
        return false;
    }
    auto on = [](const auto& e) { return e.second; };
    return std::any_of(held.begin(), held.end(), on) ||
           std::any_of(pressed.begin(), pressed.end(), on);
}

void Controls::SetKeyState(std::string name, bool down) {
    ToUpperInPlace(name);
    auto h = held.find(name);
    if (h == held.end()) {
        return;
    }
    if (!down) {
        h->second = false;
    } else if (!h->second) {
        h->second = true;
        pressed[name] = true;
    }
}

void Controls::Update() {
    ControlsPoint now = ReadCursorPosition();
    cursorDelta = {static_cast<float>(now.x - cursorPosition.x),
                   static_cast<float>(now.y - cursorPosition.y)};
    if (cursorCentred) {
        CentreCursor();
        now = ReadCursorPosition();
    } else if (std::fabs(cursorSpeed.x - 1.0f) > 0.0001f ||
               std::fabs(cursorSpeed.y - 1.0f) > 0.0001f) {
        ControlsPoint moved{cursorPosition.x + static_cast<int>(cursorSpeed.x * cursorDelta.x),
                            cursorPosition.y + static_cast<int>(cursorSpeed.y * cursorDelta.y)};
        MoveCursor(moved);
        now = ReadCursorPosition();
    }
    cursorPosition = now;

    // Moving the mouse away from the user gives a positive y unless inverted.
    if (!(config && config->GetBool("c_invert_mouse"))) {
        cursorDelta.y = -cursorDelta.y;
        deviceDelta.y = -deviceDelta.y;
    }

    if (wheelShown) {
        wheel = 0;
        wheelShown = false;
    } else if (wheel != 0) {
        wheelShown = true;
    }

    if (inputBlocked) {
        inputBlocked = false;
        bool active = (window && window->IsKeyEventPending()) || IsAnyKeyActive();
        inputBlocked = active;
    }
    if (inputBlocked) {
        blockedTime += timerManager ? timerManager->GetFrameTime() : 0.0f;
        if (blockedTime > 2.0f && !IsAnyKeyDownNow()) {
            inputBlocked = false;
        }
    }
    if (!inputBlocked) {
        blockedTime = 0;
    }

    ApplyCursorVisibility();
}

void Controls::EndFrame() {
    for (auto& entry : pressed) {
        entry.second = false;
    }
    if (window) {
        window->ClearKeyEvent();
    }
}

int Controls::ShowCursor(bool show) {
    cursorCounter += show ? 1 : -1;
    return cursorCounter;
}

void Controls::ApplyCursorVisibility() {
    if (cursorVisible) {
        int counter = ShowCursor(true);
        while (counter < 0) {
            counter = ShowCursor(true);
        }
        if (counter > 10) {
            ShowCursor(false);
        }
    } else {
        int counter = ShowCursor(false);
        while (counter >= 0) {
            counter = ShowCursor(false);
        }
        if (counter < -10) {
            ShowCursor(true);
        }
    }
}

int Controls::KeyCodeOf(const std::string&) const {
    return 0;
}

const std::string* Controls::KeyNameOf(int) const {
    return nullptr;
}

int Controls::AddInputListener(InputListener listener) {
    inputListeners.emplace_back(nextListenerId, std::move(listener));
    return nextListenerId++;
}

void Controls::RemoveInputListener(int id) {
    std::erase_if(inputListeners, [id](const auto& entry) { return entry.first == id; });
}

void Controls::NotifyInput(const DeviceEvent& event) {
    for (auto& [id, listener] : inputListeners) {
        listener(event);
    }
}

bool Controls::PostInput(const DeviceEvent& event, std::string&) {
    SendInput(event);
    return true;
}

void Controls::SendInput(const DeviceEvent& event) {
    switch (event.type) {
        case DeviceEvent::ButtonDown:
        case DeviceEvent::ButtonUp:
            if (event.button >= 1 && event.button <= int(mouseButtonNames.size())) {
                SetKeyState(mouseButtonNames[event.button - 1],
                            event.type == DeviceEvent::ButtonDown);
            }
            break;
        case DeviceEvent::KeyDown:
        case DeviceEvent::KeyUp:
            if (const std::string* name = KeyNameOf(event.keyCode)) {
                SetKeyState(*name, event.type == DeviceEvent::KeyDown);
            }
            break;
        case DeviceEvent::Wheel:
            wheel += event.wheel * 120;
            break;
        default:
            break;
    }
    NotifyInput(event);
}

bool Controls::WarpCursor(float, float) {
    return false;
}

}  // namespace VarnelEngine
