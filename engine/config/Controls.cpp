/*
 * Keeps keyboard, mouse-button and gamepad state for one frame. Held state records what is down;
 * pressed state records presses since the last EndFrame, so a tap within a frame still reads as
 * down. SendInput turns device events into these maps, the wheel and the pad arrays, then passes
 * each event to every listener. Update runs once per frame to derive a repeating navigation step,
 * turn cursor movement into a delta, age the wheel and lift the input block. EndFrame must follow
 * the frame's reads to clear the one-frame flags. While inputBlocked is set, the key and pad
 * queries report nothing.
 */
#include "engine/config/Controls.h"

#include <algorithm>
#include <cmath>

#include "engine/config/Config.h"
#include "engine/kernel/StringUtils.h"
#include "engine/kernel/TimerManager.h"
#include "engine/kernel/Window.h"

namespace VarnelEngine {

const std::vector<std::string>& Controls::KeyNames() {
    // Built once on first call. The first eight names are the mouse buttons, which the constructor
    // copies to map button numbers 1 to 8. All letters are upper case, the form the lookups
    // convert names to.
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

namespace {
const char* const kPadButtonNames[] = {"A",
                                       "B",
                                       "X",
                                       "Y",
                                       "BACK",
                                       "GUIDE",
                                       "START",
                                       "LEFTSTICK",
                                       "RIGHTSTICK",
                                       "LEFTSHOULDER",
                                       "RIGHTSHOULDER",
                                       "DPUP",
                                       "DPDOWN",
                                       "DPLEFT",
                                       "DPRIGHT"};
const char* const kPadAxisNames[] = {"LEFTX",  "LEFTY",       "RIGHTX",
                                     "RIGHTY", "TRIGGERLEFT", "TRIGGERRIGHT"};

// Upper-cases its copy of the name and searches in order, returning the position or -1. Example:
// "dpup" gives 11.
template <std::size_t N>
int IndexOf(const char* const (&names)[N], std::string name) {
    ToUpperInPlace(name);
    for (std::size_t i = 0; i < N; ++i) {
        if (name == names[i]) {
            return static_cast<int>(i);
        }
    }
    return -1;
}
}  // namespace

// Divides by 32767 and clamps, so the raw minimum -32768 becomes -1 and 16384 about 0.5.
float Controls::AxisFraction(int value) {
    return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
}

int Controls::PadButtonOf(std::string name) {
    return IndexOf(kPadButtonNames, std::move(name));
}

// Out-of-range indices give an empty string.
std::string Controls::PadButtonName(int button) {
    return button >= 0 && button < kPadButtons ? kPadButtonNames[button] : "";
}

int Controls::PadAxisOf(std::string name) {
    return IndexOf(kPadAxisNames, std::move(name));
}

std::string Controls::PadAxisName(int axis) {
    return axis >= 0 && axis < kPadAxes ? kPadAxisNames[axis] : "";
}

// Every known name gets an entry in both maps, so an unknown name finds nothing and SetKeyState
// ignores it.
Controls::Controls(Config* config, TimerManager* timerManager, MessageManager* log, Window* window)
    : config(config), timerManager(timerManager), log(log), window(window) {
    for (const std::string& name : KeyNames()) {
        held[name] = false;
        pressed[name] = false;
    }
    mouseButtonNames.assign(KeyNames().begin(), KeyNames().begin() + 8);
}

// Forces the cursor counter back to shown as the controls go.
Controls::~Controls() {
    // The program leaves the system cursor shown.
    cursorVisible = true;
    ApplyCursorVisibility();
}

bool Controls::IsKeyDown(std::string name) const {
    if (inputBlocked) {
        return false;
    }
    // Names are matched regardless of case.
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

// A key is marked pressed only on a change from up to down, so repeated down events for a held key
// do not fire again. A release leaves pressed alone, so a tap stays visible until EndFrame.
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

bool Controls::IsPadDown(PadButton button) const {
    const auto i = static_cast<std::size_t>(button);
    return !inputBlocked && i < padHeld.size() && (padHeld[i] || padPressed[i]);
}

bool Controls::WasPadPressed(PadButton button) const {
    const auto i = static_cast<std::size_t>(button);
    return !inputBlocked && i < padPressed.size() && padPressed[i];
}

bool Controls::WasAnyPadPressed() const {
    return !inputBlocked && std::any_of(padPressed.begin(), padPressed.end(), std::identity());
}

float Controls::GetPadAxis(PadAxis axis) const {
    const auto i = static_cast<std::size_t>(axis);
    return !inputBlocked && i < padAxes.size() ? padAxes[i] : 0.0f;
}

void Controls::SetPadButton(int button, bool down) {
    if (button < 0 || button >= kPadButtons) {
        return;
    }
    // Pad buttons follow the same rule as keys: pressed only on a change from up to down.
    if (down && !padHeld[button]) {
        padPressed[button] = true;
    }
    padHeld[button] = down;
}

void Controls::SetPadAxis(int axis, float value) {
    // Non-finite values are dropped and the previous position kept; other values are clamped to
    // -1..1.
    if (axis >= 0 && axis < kPadAxes && std::isfinite(value)) {
        padAxes[axis] = std::clamp(value, -1.0f, 1.0f);
    }
}

// Negative counts become 0. All pads share one set of arrays, so losing any pad clears every
// button and axis.
void Controls::SetPadCount(int count) {
    count = std::max(count, 0);
    const bool lost = count < padCount;
    padCount = count;
    if (lost) {
        // A pad pulled out while a button was held must not leave it held.
        padHeld.fill(false);
        padAxes.fill(0.0f);
    }
}

// Checks up, down, left, then right, and the first hit wins, so up plus left gives Up. Only the
// held form falls back to the left stick: if both axes are below kStickThreshold there is no step.
// Otherwise the larger axis decides, a tie goes to vertical, and a positive y means Down.
NavStep Controls::HeldDirection(bool justPressed) const {
    auto on = [&](PadButton pad, const char* key) {
        const auto i = static_cast<std::size_t>(pad);
        auto p = pressed.find(key);
        if (justPressed) {
            return padPressed[i] || (p != pressed.end() && p->second);
        }
        auto h = held.find(key);
        return padHeld[i] || (h != held.end() && h->second);
    };
    if (on(PadButton::DPadUp, "UPARROW")) {
        return NavStep::Up;
    }
    if (on(PadButton::DPadDown, "DOWNARROW")) {
        return NavStep::Down;
    }
    if (on(PadButton::DPadLeft, "LEFTARROW")) {
        return NavStep::Left;
    }
    if (on(PadButton::DPadRight, "RIGHTARROW")) {
        return NavStep::Right;
    }
    if (justPressed) {
        return NavStep::None;
    }
    const float x = padAxes[static_cast<int>(PadAxis::LeftX)];
    const float y = padAxes[static_cast<int>(PadAxis::LeftY)];
    if (std::max(std::fabs(x), std::fabs(y)) < kStickThreshold) {
        return NavStep::None;
    }
    if (std::fabs(x) > std::fabs(y)) {
        return x > 0 ? NavStep::Right : NavStep::Left;
    }
    return y > 0 ? NavStep::Down : NavStep::Up;
}

// navStep lasts one frame. A new direction, including None, fires at once and restarts timing. The
// same direction fires again after kRepeatDelay and then every kRepeatInterval, so at 0, delay,
// delay plus interval, and so on.
void Controls::UpdateNavigation(float dt) {
    // A tap shorter than a frame still steps once.
    NavStep now = HeldDirection(false);
    if (now == NavStep::None) {
        now = HeldDirection(true);
    }
    navStep = NavStep::None;
    if (now != navHeld) {
        navHeld = now;
        navHeldTime = 0;
        navNextStep = kRepeatDelay;
        navStep = now;
        return;
    }
    if (now == NavStep::None) {
        return;
    }
    navHeldTime += dt;
    if (navHeldTime >= navNextStep) {
        navNextStep += kRepeatInterval;
        navStep = now;
    }
}

void Controls::Update() {
    UpdateNavigation(timerManager ? timerManager->GetFrameTime() : 0.0f);
    ControlsPoint now = ReadCursorPosition();
    // The delta is measured from the position recorded at the last Update.
    cursorDelta = {static_cast<float>(now.x - cursorPosition.x),
                   static_cast<float>(now.y - cursorPosition.y)};
    // When centred, the cursor returns to the centre every frame, so the next delta is the
    // movement away from it. With a speed other than 1, the cursor is moved by the scaled,
    // truncated delta. Example: speed 2 and a 5-unit move put it 10 from the old position.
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

    // A nonzero wheel value is kept through the Update that first sees it and cleared at the next,
    // so it reads as nonzero for one frame.
    if (wheelShown) {
        wheel = 0;
        wheelShown = false;
    } else if (wheel != 0) {
        wheelShown = true;
    }

    if (inputBlocked) {
        // The flag is cleared first because IsAnyKeyActive reports nothing while blocked. The
        // block stays only while a key event is pending or a key is held or pressed.
        inputBlocked = false;
        bool active = (window && window->IsKeyEventPending()) || IsAnyKeyActive();
        inputBlocked = active;
    }
    if (inputBlocked) {
        // A block that outlasts 2 seconds of frame time is lifted once IsAnyKeyDownNow reports
        // false.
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
    // Clears the one-frame press flags and the window's pending key event; call it after all reads
    // of the frame.
    for (auto& entry : pressed) {
        entry.second = false;
    }
    padPressed.fill(false);
    if (window) {
        window->ClearKeyEvent();
    }
}

int Controls::ShowCursor(bool show) {
    // Counts show requests minus hide requests and returns the new count.
    cursorCounter += show ? 1 : -1;
    return cursorCounter;
}

// Drives the counter to 0 or above when visible and below 0 when hidden. It pulls back one step
// past 10 or -10 so the counter stays near the threshold. Example: at -3 and visible, it calls
// until the counter reaches 0.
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
    // Ids count up from nextListenerId and are not reused by this object.
    inputListeners.emplace_back(nextListenerId, std::move(listener));
    return nextListenerId++;
}

void Controls::RemoveInputListener(int id) {
    // An unknown id removes nothing.
    std::erase_if(inputListeners, [id](const auto& entry) { return entry.first == id; });
}

void Controls::NotifyInput(const DeviceEvent& event) {
    // Listeners are called in the order they were added.
    for (auto& [id, listener] : inputListeners) {
        listener(event);
    }
}

bool Controls::PostInput(const DeviceEvent& event, std::string&) {
    SendInput(event);
    return true;
}

void Controls::SendInput(const DeviceEvent& event) {
    // Mouse buttons 1 to 8 map to the first eight key names. Each wheel unit adds 120. Pad
    // additions and removals change the count by one. Pad buttons and axes go through SetPadButton
    // and SetPadAxis, which drop out-of-range indices. Every event, handled or not, then reaches
    // the listeners.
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
        case DeviceEvent::PadAdded:
        case DeviceEvent::PadRemoved:
            SetPadCount(padCount + (event.type == DeviceEvent::PadAdded ? 1 : -1));
            break;
        case DeviceEvent::PadButtonDown:
        case DeviceEvent::PadButtonUp:
            SetPadButton(event.pad, event.type == DeviceEvent::PadButtonDown);
            break;
        case DeviceEvent::PadAxisMotion:
            SetPadAxis(event.pad, AxisFraction(event.axisValue));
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
