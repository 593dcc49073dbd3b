#include "framework/InputRecorder.h"

#include <cstdio>

#include "engine/config/Controls_SDL.h"
#include "engine/kernel/MessageManager.h"
#include "engine/kernel/StringUtils.h"
#include "engine/kernel/Window.h"

namespace GameFramework {

InputRecorder::InputRecorder(const std::string& path, VarnelEngine::Window* window,
                             const VarnelEngine::Controls_SDL* controls,
                             VarnelEngine::MessageManager* log, std::function<long()> nextFrame)
    : window(window), controls(controls), nextFrame(std::move(nextFrame)) {
    VarnelEngine::CreateFoldersFor(path);
    out.open(VarnelEngine::ToSystemPath(path), std::ios::out | std::ios::trunc);
    if (!IsOpen()) {
        if (log) {
            log->Error("Failed to open \"" + path + "\" for recording the input");
        }
        return;
    }
    if (log) {
        log->Message("Recording the input into \"" + path + "\"");
    }
    out << "# input of a run: <frame> <event> <arguments>; points on the 800 x 600 GUI screen\n";
    out.flush();
    if (window) {
        listenerId = window->AddEventListener([this](const SDL_Event& e) { Record(e); });
    }
}

InputRecorder::~InputRecorder() {
    if (window && listenerId) {
        window->RemoveEventListener(listenerId);
    }
}

std::optional<InputEvent> InputRecorder::Translate(const SDL_Event& event) const {
    InputEvent result;
    result.frame = nextFrame ? nextFrame() : 1;
    switch (event.type) {
        case SDL_MOUSEMOTION: {
            float px = 0, py = 0;
            if (!window || !window->WindowToPicture(event.motion.x, event.motion.y, px, py)) {
                return std::nullopt;
            }
            result.kind = InputEvent::Move;
            InputScript::PictureToGui(px, py, float(window->GetWidth()), float(window->GetHeight()),
                                      result.x, result.y);
            return result;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // The controls' numbering: 1 left, 2 right, 3 middle.
            int b = event.button.button;
            result.value = b == SDL_BUTTON_RIGHT ? 2 : b == SDL_BUTTON_MIDDLE ? 3 : b;
            if (result.value < 1 || result.value > 8) {
                return std::nullopt;
            }
            result.kind =
                event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::ButtonDown : InputEvent::ButtonUp;
            return result;
        }
        case SDL_MOUSEWHEEL:
            result.kind = InputEvent::Wheel;
            result.value =
                event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            return result.value ? std::optional(result) : std::nullopt;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat) {
                return std::nullopt;
            }
            const std::string* name =
                controls ? controls->NameOf(event.key.keysym.scancode) : nullptr;
            if (name && !name->empty()) {
                result.key = *name;
            } else {
                char code[16];
                std::snprintf(code, sizeof code, "#%d",
                              static_cast<int>(event.key.keysym.scancode));
                result.key = code;
            }
            result.kind = event.type == SDL_KEYDOWN ? InputEvent::KeyDown : InputEvent::KeyUp;
            return result;
        }
        case SDL_TEXTINPUT:
            result.kind = InputEvent::Text;
            result.text = event.text.text;
            return result.text.empty() ? std::nullopt : std::optional(result);
        case SDL_WINDOWEVENT:
            if (window && window->GetHandle() &&
                event.window.windowID != SDL_GetWindowID(window->GetHandle())) {
                return std::nullopt;
            }
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                result.kind = InputEvent::FocusLost;
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                result.kind = InputEvent::FocusGained;
            } else {
                // A close request comes with SDL_QUIT, which is recorded instead.
                return std::nullopt;
            }
            return result;
        case SDL_QUIT:
            result.kind = InputEvent::Quit;
            return result;
        default:
            return std::nullopt;
    }
}

void InputRecorder::Record(const SDL_Event& event) {
    if (std::optional<InputEvent> e = Translate(event); e && IsOpen()) {
        // Flushed per line: a run that ends in a crash still leaves its input behind.
        out << InputScript::Format(*e) << '\n';
        out.flush();
    }
}

}  // namespace GameFramework
