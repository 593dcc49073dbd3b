/*
 * Connects the engine's input state to SDL. The constructor maps key names to scan codes and mouse
 * names to button indices, starts the game controller subsystem and subscribes HandleEvent to the
 * window's events. HandleEvent turns each SDL event into key, button and pad state through the
 * base's setters, adds wheel and motion to per-frame sums, and then passes a DeviceEvent made by
 * Translate to input listeners. Update hands the frame's sums to the base before its own Update.
 * Injected input goes the other way: ToSDL turns a DeviceEvent into SDL events that PostInput
 * queues or SendInput handles at once, while pad events drive a virtual controller. Cursor
 * visibility uses one display counter shared by every instance.
 */
#include "engine/config/Controls_SDL.h"

#include <algorithm>
#include <cctype>

#include "engine/kernel/MessageManager.h"
#include "engine/kernel/Window.h"

namespace VarnelEngine {

// Shared by every instance, so the SDL cursor state follows the sum of all ShowCursor calls from
// all of them.
int Controls_SDL::displayCounter = 0;

namespace {
// One entry of the key table: the engine's key name and the SDL scan code of the same physical
// key.
struct KeyCode {
    const char* name;
    SDL_Scancode code;
};

// The same physical keys as the scan codes this table was made for: "~" is the key left
// of "1" on every layout.
const KeyCode kKeyboard[] = {
    {"CAPS_LOCK", SDL_SCANCODE_CAPSLOCK},
    {"NUM_LOCK", SDL_SCANCODE_NUMLOCKCLEAR},
    {"SCROLL_LOCK", SDL_SCANCODE_SCROLLLOCK},
    {"0", SDL_SCANCODE_0},
    {"1", SDL_SCANCODE_1},
    {"2", SDL_SCANCODE_2},
    {"3", SDL_SCANCODE_3},
    {"4", SDL_SCANCODE_4},
    {"5", SDL_SCANCODE_5},
    {"6", SDL_SCANCODE_6},
    {"7", SDL_SCANCODE_7},
    {"8", SDL_SCANCODE_8},
    {"9", SDL_SCANCODE_9},
    {"BACKSPACE", SDL_SCANCODE_BACKSPACE},
    {"TAB", SDL_SCANCODE_TAB},
    {"SPACE", SDL_SCANCODE_SPACE},
    {"ENTER", SDL_SCANCODE_RETURN},
    {"ESCAPE", SDL_SCANCODE_ESCAPE},
    {"RSHIFT", SDL_SCANCODE_RSHIFT},
    {"LSHIFT", SDL_SCANCODE_LSHIFT},
    {"RCTRL", SDL_SCANCODE_RCTRL},
    {"LCTRL", SDL_SCANCODE_LCTRL},
    {"RALT", SDL_SCANCODE_RALT},
    {"LALT", SDL_SCANCODE_LALT},
    {"PAGEUP", SDL_SCANCODE_PAGEUP},
    {"PAGEDOWN", SDL_SCANCODE_PAGEDOWN},
    {"END", SDL_SCANCODE_END},
    {"HOME", SDL_SCANCODE_HOME},
    {"PRINTSCRN", SDL_SCANCODE_PRINTSCREEN},
    {"INSERT", SDL_SCANCODE_INSERT},
    {"DELETE", SDL_SCANCODE_DELETE},
    {"PAUSE", SDL_SCANCODE_PAUSE},
    {"LEFTARROW", SDL_SCANCODE_LEFT},
    {"UPARROW", SDL_SCANCODE_UP},
    {"RIGHTARROW", SDL_SCANCODE_RIGHT},
    {"DOWNARROW", SDL_SCANCODE_DOWN},
    {"NUMPAD_0", SDL_SCANCODE_KP_0},
    {"NUMPAD_1", SDL_SCANCODE_KP_1},
    {"NUMPAD_2", SDL_SCANCODE_KP_2},
    {"NUMPAD_3", SDL_SCANCODE_KP_3},
    {"NUMPAD_4", SDL_SCANCODE_KP_4},
    {"NUMPAD_5", SDL_SCANCODE_KP_5},
    {"NUMPAD_6", SDL_SCANCODE_KP_6},
    {"NUMPAD_7", SDL_SCANCODE_KP_7},
    {"NUMPAD_8", SDL_SCANCODE_KP_8},
    {"NUMPAD_9", SDL_SCANCODE_KP_9},
    {"NUMPAD_MULTIPLY", SDL_SCANCODE_KP_MULTIPLY},
    {"NUMPAD_PLUS", SDL_SCANCODE_KP_PLUS},
    {"NUMPAD_MINUS", SDL_SCANCODE_KP_MINUS},
    {"NUMPAD_DELETE", SDL_SCANCODE_KP_PERIOD},
    {"NUMPAD_DIVIDE", SDL_SCANCODE_KP_DIVIDE},
    {"F1", SDL_SCANCODE_F1},
    {"F2", SDL_SCANCODE_F2},
    {"F3", SDL_SCANCODE_F3},
    {"F4", SDL_SCANCODE_F4},
    {"F5", SDL_SCANCODE_F5},
    {"F6", SDL_SCANCODE_F6},
    {"F7", SDL_SCANCODE_F7},
    {"F8", SDL_SCANCODE_F8},
    {"F9", SDL_SCANCODE_F9},
    {"F10", SDL_SCANCODE_F10},
    {"F11", SDL_SCANCODE_F11},
    {"F12", SDL_SCANCODE_F12},
    {"~", SDL_SCANCODE_GRAVE},
    {";", SDL_SCANCODE_SEMICOLON},
    {"=", SDL_SCANCODE_EQUALS},
    {",", SDL_SCANCODE_COMMA},
    {"-", SDL_SCANCODE_MINUS},
    {".", SDL_SCANCODE_PERIOD},
    {"/", SDL_SCANCODE_SLASH},
    {"[", SDL_SCANCODE_LEFTBRACKET},
    {"\\", SDL_SCANCODE_BACKSLASH},
    {"'", SDL_SCANCODE_APOSTROPHE},
    {"", SDL_SCANCODE_RIGHTBRACKET},
};

// SDL's button numbers: 1 left, 2 middle, 3 right, 4 and 5 the side buttons.
int MouseIndexOf(Uint8 button) {
    // Returns an index into mouseButtonNames, with right and middle in the other order from SDL's:
    // left 0, right 1, middle 2, then SDL buttons 4..8 become 3..7 (4 gives 3). Any other number
    // gives -1, and HandleEvent then drops the button.
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return button >= 4 && button <= 8 ? button - 1 : -1;
    }
}

// The modifier bit SDL sets while this shift, control or alt key is down, 0 for every other key;
// ToSDL uses it to keep injectedModifiers in step with injected presses.
Uint16 ModifierOf(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_LSHIFT:
            return KMOD_LSHIFT;
        case SDL_SCANCODE_RSHIFT:
            return KMOD_RSHIFT;
        case SDL_SCANCODE_LCTRL:
            return KMOD_LCTRL;
        case SDL_SCANCODE_RCTRL:
            return KMOD_RCTRL;
        case SDL_SCANCODE_LALT:
            return KMOD_LALT;
        case SDL_SCANCODE_RALT:
            return KMOD_RALT;
        default:
            return 0;
    }
}

// The length of the longest prefix of at most limit bytes that ends on a character boundary.
std::size_t Utf8Prefix(const std::string& text, std::size_t limit) {
    if (text.size() <= limit) {
        return text.size();
    }
    std::size_t n = limit;
    // text[n] is the first byte left out; while it is a continuation byte (10xxxxxx) the cut would
    // split a character, so n moves back to that character's lead byte. Example: limit 31 and a
    // three-byte character at bytes 30..32: text[31] is a continuation byte, n becomes 30,
    // text[30] is the lead byte, so 30 bytes are taken and the character starts the next chunk.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) {
        --n;
    }
    // If every byte back to the start is a continuation byte there is no boundary, and the plain
    // limit is used so the caller still makes progress.
    return n > 0 ? n : limit;
}
}  // namespace

Controls_SDL::Controls_SDL(Config* config, TimerManager* timerManager, MessageManager* log,
                           Window* window)
    : Controls(config, timerManager, log, window) {
    log->Message("Initialization of input devices...");
    log->Message("...Keyboard:");
    // keyCodes holds both kinds of name: keys map to SDL scan codes, mouse buttons to their index
    // in mouseButtonNames.
    for (const KeyCode& k : kKeyboard) {
        keyCodes[k.name] = k.code;
    }
    // SDL's letter scan codes run contiguously from A, so "C" gets SDL_SCANCODE_A + 2.
    for (char c = 'A'; c <= 'Z'; ++c) {
        keyCodes[std::string(1, c)] = SDL_SCANCODE_A + (c - 'A');
    }
    log->Message("...Mouse:");
    // Reads eight entries of mouseButtonNames, which the base must have filled by now; their
    // values 0..7 are indices, not scan codes.
    for (int i = 0; i < 8; ++i) {
        keyCodes[mouseButtonNames[i]] = i;
    }
    log->Message("...Game controllers:");
    // A controller keeps working while another window (a replay's, a dialog) has the focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Only on success may the destructor quit the subsystem and AttachVirtualPad go ahead; on
    // failure keyboard and mouse still work.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        padsReady = true;  // pads already plugged in arrive as device-added events
    } else {
        log->Warning(std::string("Game controllers are not available (") + SDL_GetError() + ")");
    }
    // Names beginning with MOUSE are left out of the reverse map, as ScancodeOf also refuses them,
    // so an index 0..7 stored under such a name is never read back as a key's scan code.
    for (const auto& [name, code] : keyCodes) {
        if (name.rfind("MOUSE", 0) != 0) {
            keyNames.emplace(code, name);  // the first name in sort order keeps a code
        }
    }
    // Without a window no SDL events arrive by listener; HandleEvent is then reached only through
    // SendInput.
    if (window) {
        listenerId = window->AddEventListener([this](const SDL_Event& e) { HandleEvent(e); });
        cursorPosition = ReadCursorPosition();
    }
}

Controls_SDL::~Controls_SDL() {
    log->Message("\nInput devices destroying:");
    log->Message("...Keyboard...");
    log->Message("...Mouse...");
    // The listener goes first, so the window no longer calls HandleEvent on this object while it
    // is torn down.
    if (window) {
        window->RemoveEventListener(listenerId);
    }
    log->Message("...Game controllers...");
    for (auto& [id, pad] : pads) {
        SDL_GameControllerClose(pad);
    }
    pads.clear();
    // Runs before SDL_QuitSubSystem below, while the joystick calls it makes still have a
    // subsystem behind them.
    DetachVirtualPad();
    // Only balances a successful SDL_InitSubSystem from the constructor.
    if (padsReady) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    // Forces visibility back on so the system cursor is restored when the controls go;
    // ApplyCursorVisibility adjusts the shared counter through ShowCursor.
    cursorVisible = true;
    ApplyCursorVisibility();
}

// Null for scan codes with no name in the table; HandleEvent then changes no key state for them.
const std::string* Controls_SDL::NameOf(SDL_Scancode scancode) const {
    auto it = keyNames.find(scancode);
    return it == keyNames.end() ? nullptr : &it->second;
}

SDL_Scancode Controls_SDL::ScancodeOf(const std::string& name) const {
    auto it = keyCodes.find(name);
    // Mouse button names are refused because their values are button indices, which would
    // otherwise pass as scan codes 0..7.
    if (it == keyCodes.end() || name.rfind("MOUSE", 0) == 0) {
        return SDL_SCANCODE_UNKNOWN;
    }
    return static_cast<SDL_Scancode>(it->second);
}

int Controls_SDL::KeyCodeOf(const std::string& name) const {
    // "#" followed by decimal digits gives a raw scan code: "#4" gives 4. A lone "#" is treated as
    // a name.
    if (name.size() > 1 && name[0] == '#') {
        int code = 0;
        for (char c : name.substr(1)) {
            // Any non-digit refuses the whole name; checking code before each digit stops it once
            // it passes SDL_NUM_SCANCODES, so the number cannot overflow.
            if (c < '0' || c > '9' || code > SDL_NUM_SCANCODES) {
                return SDL_SCANCODE_UNKNOWN;
            }
            code = code * 10 + (c - '0');
        }
        // "#0" and codes at or beyond SDL_NUM_SCANCODES give SDL_SCANCODE_UNKNOWN, the 0 that
        // stands for an unknown key.
        return code > 0 && code < SDL_NUM_SCANCODES ? code : SDL_SCANCODE_UNKNOWN;
    }
    // The engine's own names are matched in upper case, so "space" finds "SPACE".
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (SDL_Scancode code = ScancodeOf(upper); code != SDL_SCANCODE_UNKNOWN) {
        return code;
    }
    // Otherwise SDL's own key names are tried on the name as given; SDL_SCANCODE_UNKNOWN when SDL
    // has none.
    return SDL_GetScancodeFromName(name.c_str());
}

const std::string* Controls_SDL::KeyNameOf(int code) const {
    return NameOf(static_cast<SDL_Scancode>(code));
}

Uint32 Controls_SDL::WindowId() const {
    // 0 without a window or handle; Translate then accepts focus events from every window.
    return window && window->GetHandle() ? SDL_GetWindowID(window->GetHandle()) : 0;
}

// Makes the device-independent form of an SDL event for listeners; false for events it does not
// carry, which listeners then never see.
bool Controls_SDL::Translate(const SDL_Event& event, DeviceEvent& out) const {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            out.type = DeviceEvent::MouseMotion;
            out.x = event.motion.x;
            out.y = event.motion.y;
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int b = event.button.button;
            out.type =
                event.type == SDL_MOUSEBUTTONDOWN ? DeviceEvent::ButtonDown : DeviceEvent::ButtonUp;
            // SDL right (3) becomes 2 and middle (2) becomes 3; other buttons keep their number.
            // ToSDL swaps them back.
            out.button = b == SDL_BUTTON_RIGHT ? 2 : b == SDL_BUTTON_MIDDLE ? 3 : b;
            return true;
        }
        case SDL_MOUSEWHEEL:
            out.type = DeviceEvent::Wheel;
            // Flipped wheels are turned back so the sign means the same on every device.
            out.wheel =
                event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            out.type = event.type == SDL_KEYDOWN ? DeviceEvent::KeyDown : DeviceEvent::KeyUp;
            // The scan code, the same number KeyCodeOf returns for a key name.
            out.keyCode = event.key.keysym.scancode;
            out.repeat = event.key.repeat != 0;
            return true;
        case SDL_TEXTINPUT:
            out.type = DeviceEvent::Text;
            out.text = event.text.text;
            return true;
        case SDL_WINDOWEVENT:
            // Another window of ours (the one replay gives the focus to) is not the game's.
            if (WindowId() && event.window.windowID != WindowId()) {
                return false;
            }
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                out.type = DeviceEvent::FocusLost;
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                out.type = DeviceEvent::FocusGained;
            } else {
                return false;  // a close request comes with SDL_QUIT as well
            }
            return true;
        case SDL_QUIT:
            out.type = DeviceEvent::Quit;
            return true;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            // Added and removed carry no device number; the pad count comes from OpenPad and
            // ClosePad.
            out.type = event.type == SDL_CONTROLLERDEVICEADDED ? DeviceEvent::PadAdded
                                                               : DeviceEvent::PadRemoved;
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (event.cbutton.button >= kPadButtons) {
                return false;  // paddles and the like have no use here
            }
            out.type = event.type == SDL_CONTROLLERBUTTONDOWN ? DeviceEvent::PadButtonDown
                                                              : DeviceEvent::PadButtonUp;
            out.pad = event.cbutton.button;
            return true;
        case SDL_CONTROLLERAXISMOTION:
            out.type = DeviceEvent::PadAxisMotion;
            out.pad = event.caxis.axis;
            out.axisValue = event.caxis.value;
            return true;
        default:
            return false;
    }
}

// Returns zero or more SDL events, each marked with the game window's ID so Translate and the
// window treat them as its own.
std::vector<SDL_Event> Controls_SDL::ToSDL(const DeviceEvent& e) {
    const Uint32 windowId = WindowId();
    SDL_Event event{};
    switch (e.type) {
        case DeviceEvent::MouseMotion:
            return {};  // the cursor is warped instead; the system reports the motion
        case DeviceEvent::ButtonDown:
        case DeviceEvent::ButtonUp:
            event.type =
                e.type == DeviceEvent::ButtonDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            event.button.windowID = windowId;
            event.button.button = static_cast<Uint8>(e.button == 2   ? SDL_BUTTON_RIGHT
                                                     : e.button == 3 ? SDL_BUTTON_MIDDLE
                                                                     : e.button);
            event.button.state = e.type == DeviceEvent::ButtonDown ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            // The click lands where SDL last saw the cursor.
            SDL_GetMouseState(&event.button.x, &event.button.y);
            break;
        case DeviceEvent::Wheel:
            event.type = SDL_MOUSEWHEEL;
            event.wheel.windowID = windowId;
            event.wheel.y = e.wheel;
            event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
            break;
        case DeviceEvent::KeyDown:
        case DeviceEvent::KeyUp: {
            const auto code = static_cast<SDL_Scancode>(e.keyCode);
            const Uint16 mod = ModifierOf(code);
            // injectedModifiers keeps the shift, control and alt keys held by injected events
            // only: after an injected LSHIFT down, an injected A carries KMOD_LSHIFT until LSHIFT
            // comes up. It changes here even if the event is later not posted.
            injectedModifiers = e.type == DeviceEvent::KeyDown ? (injectedModifiers | mod)
                                                               : (injectedModifiers & ~mod);
            event.type = e.type == DeviceEvent::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
            event.key.windowID = windowId;
            event.key.state = e.type == DeviceEvent::KeyDown ? SDL_PRESSED : SDL_RELEASED;
            event.key.repeat = e.repeat ? 1 : 0;
            event.key.keysym.scancode = code;
            event.key.keysym.sym = SDL_GetKeyFromScancode(code);
            event.key.keysym.mod = injectedModifiers;
            break;
        }
        case DeviceEvent::Text: {
            // One event holds at most 31 bytes; longer texts go in several, whole characters.
            std::vector<SDL_Event> events;
            std::string rest = e.text;
            // An empty text makes no events.
            while (!rest.empty()) {
                // One byte less than the buffer leaves room for the terminator.
                const std::size_t n = Utf8Prefix(rest, sizeof(event.text.text) - 1);
                SDL_Event text{};
                text.type = SDL_TEXTINPUT;
                text.text.windowID = windowId;
                // std::string::copy writes no terminator; the zeroed event supplies it.
                rest.copy(text.text.text, n);
                events.push_back(text);
                rest.erase(0, n);
            }
            return events;
        }
        case DeviceEvent::FocusLost:
        case DeviceEvent::FocusGained:
            event.type = SDL_WINDOWEVENT;
            event.window.windowID = windowId;
            event.window.event = e.type == DeviceEvent::FocusLost ? SDL_WINDOWEVENT_FOCUS_LOST
                                                                  : SDL_WINDOWEVENT_FOCUS_GAINED;
            break;
        case DeviceEvent::Quit:
            event.type = SDL_QUIT;
            break;
        case DeviceEvent::PadAdded:
        case DeviceEvent::PadRemoved:
        case DeviceEvent::PadButtonDown:
        case DeviceEvent::PadButtonUp:
        case DeviceEvent::PadAxisMotion:
            return {};  // the virtual pad reports these itself
    }
    return {event};
}

// A call while a pad is attached succeeds at once; error is written only on failure.
bool Controls_SDL::AttachVirtualPad(std::string& error) {
    if (virtualPad) {
        return true;
    }
    if (!padsReady) {
        error = "game controllers are not available";
        return false;
    }
#if SDL_VERSION_ATLEAST(2, 24, 0)
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    // Declared as a game controller with the engine's button and axis counts.
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = kPadAxes;
    desc.nbuttons = kPadButtons;
    desc.name = "Virtual game controller";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) {
        error = SDL_GetError();
        return false;
    }
    // Opening keeps hold of the virtual device; if that fails it is detached again so none is left
    // behind.
    virtualPad = SDL_JoystickOpen(index);
    if (!virtualPad) {
        error = SDL_GetError();
        SDL_JoystickDetachVirtual(index);
        return false;
    }
    return true;
#else
    error = "this SDL cannot make virtual controllers";
    return false;
#endif
}

void Controls_SDL::DetachVirtualPad() {
    if (!virtualPad) {
        return;
    }
    // SDL_JoystickDetachVirtual takes a device index, not an instance ID, so the ID is kept and
    // matched against each attached device after the close.
    const SDL_JoystickID id = SDL_JoystickInstanceID(virtualPad);
    SDL_JoystickClose(virtualPad);
    virtualPad = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == id) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    }
}

// Added and removed attach and detach; a button or axis event attaches a pad on demand first, so
// injected pad input works without an explicit PadAdded.
bool Controls_SDL::DriveVirtualPad(const DeviceEvent& event, std::string& error) {
    if (event.type == DeviceEvent::PadAdded) {
        return AttachVirtualPad(error);
    }
    if (event.type == DeviceEvent::PadRemoved) {
        DetachVirtualPad();
        return true;
    }
    if (!virtualPad && !AttachVirtualPad(error)) {
        return false;
    }
    int status = 0;
    if (event.type == DeviceEvent::PadAxisMotion) {
        // axisValue is an int; clamping turns -40000 into -32768 instead of letting it wrap when
        // narrowed to Sint16.
        const auto value = static_cast<Sint16>(std::clamp(event.axisValue, -32768, 32767));
        status = SDL_JoystickSetVirtualAxis(virtualPad, event.pad, value);
    } else {
        status = SDL_JoystickSetVirtualButton(
            virtualPad, event.pad,
            event.type == DeviceEvent::PadButtonDown ? SDL_PRESSED : SDL_RELEASED);
    }
    if (status < 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

// Decides which injected events go to the virtual controller rather than the SDL event queue.
bool Controls_SDL::IsPadEvent(const DeviceEvent& event) {
    switch (event.type) {
        case DeviceEvent::PadAdded:
        case DeviceEvent::PadRemoved:
        case DeviceEvent::PadButtonDown:
        case DeviceEvent::PadButtonUp:
        case DeviceEvent::PadAxisMotion:
            return true;
        default:
            return false;
    }
}

// Takes a device index, as SDL_CONTROLLERDEVICEADDED carries.
void Controls_SDL::OpenPad(int deviceIndex) {
    // Joysticks that SDL does not recognise as game controllers are left alone.
    if (!SDL_IsGameController(deviceIndex)) {
        return;
    }
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        log->Warning(std::string("Failed to open a game controller (") + SDL_GetError() + ")");
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    // pads is keyed by instance ID, which stays the same while the device is connected.
    if (!pads.emplace(id, pad).second) {
        SDL_GameControllerClose(pad);  // already open: the extra reference goes
        return;
    }
    const char* name = SDL_GameControllerName(pad);
    log->Message(std::string("Game controller connected: ") + (name ? name : "unnamed"));
    SetPadCount(static_cast<int>(pads.size()));
}

// Unknown instance IDs, such as a pad that failed to open, are ignored.
void Controls_SDL::ClosePad(SDL_JoystickID instance) {
    auto it = pads.find(instance);
    if (it == pads.end()) {
        return;
    }
    SDL_GameControllerClose(it->second);
    pads.erase(it);
    log->Message("Game controller disconnected");
    SetPadCount(static_cast<int>(pads.size()));
}

bool Controls_SDL::PostInput(const DeviceEvent& event, std::string& error) {
    if (IsPadEvent(event)) {
        return DriveVirtualPad(event, error);
    }
    // Every chunk is tried even after one fails; error then holds the last failure and the result
    // is false. Mouse motion makes no events and returns true.
    bool posted = true;
    for (SDL_Event& e : ToSDL(event)) {
        if (SDL_PushEvent(&e) < 0) {
            error = SDL_GetError();
            posted = false;
        }
    }
    return posted;
}

void Controls_SDL::SendInput(const DeviceEvent& event) {
    if (IsPadEvent(event)) {
        // The pad's state changes at once; SDL reports the events with the next pump.
        if (std::string error; !DriveVirtualPad(event, error)) {
            log->Warning("A virtual controller event was lost (" + error + ")");
        }
        return;
    }
    // Going through the window lets its other listeners see the event, and this object gets it
    // through the listener set up in the constructor; without a window HandleEvent is called
    // directly.
    for (const SDL_Event& e : ToSDL(event)) {
        if (window) {
            window->HandleEvent(e);
        } else {
            HandleEvent(e);
        }
    }
}

bool Controls_SDL::WarpCursor(float pictureX, float pictureY) {
    if (!window || !window->GetHandle()) {
        return false;
    }
    int wx = 0, wy = 0;
    // The window converts picture coordinates to its own; SDL then reports the resulting motion as
    // ordinary input.
    window->PictureToWindow(pictureX, pictureY, wx, wy);
    SDL_WarpMouseInWindow(window->GetHandle(), wx, wy);
    return true;
}

// State is updated first and listeners are told afterwards, so a listener already sees the new
// key, button or pad state.
void Controls_SDL::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Keys without a name change no state but still reach listeners below.
            if (const std::string* name = NameOf(event.key.keysym.scancode)) {
                SetKeyState(*name, event.type == SDL_KEYDOWN);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int index = MouseIndexOf(event.button.button);
            if (index >= 0) {
                SetKeyState(mouseButtonNames[index], event.type == SDL_MOUSEBUTTONDOWN);
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            int notches = event.wheel.y;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                notches = -notches;
            }
            // Each notch counts 120, summed until Update: two notches one way and one back leave
            // 120.
            wheelSum += notches * 120;
            break;
        }
        case SDL_MOUSEMOTION:
            // Relative motion is summed over every event of the frame; Update hands the total to
            // deviceDelta.
            motionSum.x += static_cast<float>(event.motion.xrel);
            motionSum.y += static_cast<float>(event.motion.yrel);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device SDL gives a device index; for a removed one, as in ClosePad, an
            // instance ID.
            OpenPad(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            ClosePad(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // Events from joysticks not open as pads are ignored, matched by instance ID.
            if (pads.count(event.cbutton.which)) {
                SetPadButton(event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (pads.count(event.caxis.which)) {
                SetPadAxis(event.caxis.axis, AxisFraction(event.caxis.value));
            }
            break;
        default:
            break;
    }
    // Translate runs only when a listener exists to receive its result.
    if (DeviceEvent e; !inputListeners.empty() && Translate(event, e)) {
        NotifyInput(e);
    }
}

// The sums must move into wheel and deviceDelta before the base Update so it works on this frame's
// totals; resetting them starts the next frame at zero.
void Controls_SDL::Update() {
    wheel = wheelSum;
    deviceDelta = motionSum;
    wheelSum = 0;
    motionSum = {};
    Controls::Update();
}

void Controls_SDL::EndFrame() {
    Controls::EndFrame();
}

// Desktop coordinates, not window ones, matching the global warp in MoveCursor.
ControlsPoint Controls_SDL::ReadCursorPosition() {
    ControlsPoint p;
    SDL_GetGlobalMouseState(&p.x, &p.y);
    return p;
}

void Controls_SDL::MoveCursor(const ControlsPoint& point) {
    SDL_WarpMouseGlobal(point.x, point.y);
}

// Does nothing without a window or its handle.
void Controls_SDL::CentreCursor() {
    if (window && window->GetHandle()) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window->GetHandle(), &w, &h);
        SDL_WarpMouseInWindow(window->GetHandle(), w / 2, h / 2);
    }
}

// Polls SDL's current keyboard array, then the mouse button mask: any key or button down gives
// true.
bool Controls_SDL::IsAnyKeyDownNow() {
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    for (int i = 0; i < count; ++i) {
        if (keys[i]) {
            return true;
        }
    }
    return SDL_GetMouseState(nullptr, nullptr) != 0;
}

// Example: counter 0, a hide takes it to -1 and disables the cursor, the next show brings it back
// to 0 and enables it. Without video initialised the counter still moves but SDL is not touched.
int Controls_SDL::ShowCursor(bool show) {
    displayCounter += show ? 1 : -1;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_ShowCursor(displayCounter >= 0 ? SDL_ENABLE : SDL_DISABLE);
    }
    return displayCounter;
}

}  // namespace VarnelEngine
