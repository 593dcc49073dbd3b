#include "framework/InputReplayer.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/config/Controls_SDL.h"
#include "engine/kernel/MessageManager.h"
#include "engine/kernel/StringUtils.h"
#include "engine/kernel/Window.h"

namespace GameFramework {

namespace {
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
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) {
        --n;
    }
    return n > 0 ? n : limit;
}
}  // namespace

InputReplayer::InputReplayer(std::vector<InputEvent> events, VarnelEngine::Window* window,
                             const VarnelEngine::Controls_SDL* controls,
                             VarnelEngine::MessageManager* log)
    : events(std::move(events)), window(window), controls(controls), log(log) {
    for (const InputEvent& e : this->events) {
        if ((e.kind == InputEvent::KeyDown || e.kind == InputEvent::KeyUp) &&
            ScancodeOf(e.key) == SDL_SCANCODE_UNKNOWN && log) {
            log->Error("Replay: unknown key \"" + e.key + "\" in frame " + std::to_string(e.frame));
        }
    }
}

InputReplayer::~InputReplayer() {
    if (focusTaker) {
        SDL_DestroyWindow(focusTaker);
    }
}

bool InputReplayer::MoveFocus(bool toGame) {
    SDL_Window* handle = window ? window->GetHandle() : nullptr;
    if (!handle) {
        return false;
    }
    if (!toGame && !focusTaker) {
        focusTaker =
            SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR);
    }
    SDL_Window* target = toGame ? handle : focusTaker;
    if (!target) {
        return false;
    }
    SDL_RaiseWindow(target);
    return SDL_SetWindowInputFocus(target) == 0;
}

std::unique_ptr<InputReplayer> InputReplayer::Load(const std::string& path,
                                                   VarnelEngine::Window* window,
                                                   const VarnelEngine::Controls_SDL* controls,
                                                   VarnelEngine::MessageManager* log) {
    std::ifstream in(VarnelEngine::ToSystemPath(path), std::ios::binary);
    std::vector<InputEvent> events;
    if (!in) {
        if (log) {
            log->Error("Failed to open \"" + path + "\" for replaying the input");
        }
    } else {
        std::ostringstream text;
        text << in.rdbuf();
        std::vector<std::string> errors;
        events = InputScript::Parse(text.str(), errors);
        for (const std::string& error : errors) {
            if (log) {
                log->Error("Replay \"" + path + "\", " + error);
            }
        }
        if (log) {
            log->Message("Replaying " + std::to_string(events.size()) + " input events from \"" +
                         path + "\"");
        }
    }
    return std::make_unique<InputReplayer>(std::move(events), window, controls, log);
}

SDL_Scancode InputReplayer::ScancodeOf(const std::string& key) const {
    if (key.size() > 1 && key[0] == '#') {
        int code = 0;
        for (char c : key.substr(1)) {
            if (c < '0' || c > '9' || code > SDL_NUM_SCANCODES) {
                return SDL_SCANCODE_UNKNOWN;
            }
            code = code * 10 + (c - '0');
        }
        return code > 0 && code < SDL_NUM_SCANCODES ? static_cast<SDL_Scancode>(code)
                                                    : SDL_SCANCODE_UNKNOWN;
    }
    if (controls) {
        std::string upper = key;
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        if (SDL_Scancode code = controls->ScancodeOf(upper); code != SDL_SCANCODE_UNKNOWN) {
            return code;
        }
    }
    return SDL_GetScancodeFromName(key.c_str());
}

bool InputReplayer::Deliver(long frame) {
    bool delivered = false;
    while (next < events.size() && events[next].frame <= frame) {
        Send(events[next++]);
        delivered = true;
    }
    return delivered;
}

void InputReplayer::Push(SDL_Event& event) {
    if (SDL_PushEvent(&event) < 0 && log) {
        log->Warning(std::string("Replay: an event was lost (") + SDL_GetError() + ")");
    }
}

void InputReplayer::Send(const InputEvent& e) {
    SDL_Window* handle = window ? window->GetHandle() : nullptr;
    Uint32 windowId = handle ? SDL_GetWindowID(handle) : 0;
    SDL_Event event{};
    switch (e.kind) {
        case InputEvent::Move: {
            if (!window || !handle) {
                return;
            }
            int px = 0, py = 0, wx = 0, wy = 0;
            InputScript::GuiToPicture(e.x, e.y, float(window->GetWidth()),
                                      float(window->GetHeight()), px, py);
            window->PictureToWindow(float(px), float(py), wx, wy);
            // The system cursor moves as if the player had moved the mouse; the motion event
            // it causes takes the normal way.
            SDL_WarpMouseInWindow(handle, wx, wy);
            return;
        }
        case InputEvent::ButtonDown:
        case InputEvent::ButtonUp: {
            event.type = e.kind == InputEvent::ButtonDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            event.button.windowID = windowId;
            event.button.button = static_cast<Uint8>(e.value == 2   ? SDL_BUTTON_RIGHT
                                                     : e.value == 3 ? SDL_BUTTON_MIDDLE
                                                                    : e.value);
            event.button.state = e.kind == InputEvent::ButtonDown ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            SDL_GetMouseState(&event.button.x, &event.button.y);
            break;
        }
        case InputEvent::Wheel:
            event.type = SDL_MOUSEWHEEL;
            event.wheel.windowID = windowId;
            event.wheel.y = e.value;
            event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
            break;
        case InputEvent::KeyDown:
        case InputEvent::KeyUp: {
            SDL_Scancode code = ScancodeOf(e.key);
            if (code == SDL_SCANCODE_UNKNOWN) {
                return;
            }
            Uint16 mod = ModifierOf(code);
            modifiers = e.kind == InputEvent::KeyDown ? (modifiers | mod) : (modifiers & ~mod);
            event.type = e.kind == InputEvent::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
            event.key.windowID = windowId;
            event.key.state = e.kind == InputEvent::KeyDown ? SDL_PRESSED : SDL_RELEASED;
            event.key.keysym.scancode = code;
            event.key.keysym.sym = SDL_GetKeyFromScancode(code);
            event.key.keysym.mod = modifiers;
            break;
        }
        case InputEvent::Text: {
            // One event holds at most 31 bytes; longer texts go in several, whole characters.
            std::string rest = e.text;
            while (!rest.empty()) {
                std::size_t n = Utf8Prefix(rest, sizeof(event.text.text) - 1);
                SDL_Event text{};
                text.type = SDL_TEXTINPUT;
                text.text.windowID = windowId;
                rest.copy(text.text.text, n);
                Push(text);
                rest.erase(0, n);
            }
            return;
        }
        case InputEvent::FocusLost:
        case InputEvent::FocusGained:
            // Where the system can move the focus it reports the change itself.
            if (MoveFocus(e.kind == InputEvent::FocusGained)) {
                return;
            }
            event.type = SDL_WINDOWEVENT;
            event.window.windowID = windowId;
            event.window.event = e.kind == InputEvent::FocusLost ? SDL_WINDOWEVENT_FOCUS_LOST
                                                                 : SDL_WINDOWEVENT_FOCUS_GAINED;
            break;
        case InputEvent::Leave:
            if (window) {
                window->MoveCursorOutside();
            }
            return;
        case InputEvent::Quit:
            event.type = SDL_QUIT;
            break;
    }
    Push(event);
}

}  // namespace GameFramework
