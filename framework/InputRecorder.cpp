/*
 * Records the device events that reach the controls as lines of an input script, so a run can be
 * replayed. The constructor opens the file, writes a header line and registers Record as an input
 * listener. Translate stamps each event with the number from the nextFrame callback and turns it
 * into a script event or drops it. Record writes the formatted line. The destructor removes the
 * listener, which captures this.
 */
#include "framework/InputRecorder.h"

#include "engine/config/Controls.h"
#include "engine/kernel/MessageManager.h"
#include "engine/kernel/StringUtils.h"
#include "engine/kernel/Window.h"

namespace GameFramework {

using VarnelEngine::DeviceEvent;

InputRecorder::InputRecorder(const std::string& path, VarnelEngine::Window* window,
                             VarnelEngine::Controls* controls, VarnelEngine::MessageManager* log,
                             std::function<long()> nextFrame)
    : window(window), controls(controls), nextFrame(std::move(nextFrame)) {
    VarnelEngine::CreateFoldersFor(path);
    out.open(VarnelEngine::ToSystemPath(path), std::ios::out | std::ios::trunc);
    // When the file cannot be opened, no listener is registered, so this recorder never records
    // anything.
    if (!IsOpen()) {
        if (log) {
            log->Error("Failed to open \"" + path + "\" for recording the input");
        }
        return;
    }
    if (log) {
        log->Message("Recording the input into \"" + path + "\"");
    }
    // The header starts with '#', which Parse skips, so a recording can be replayed without
    // editing.
    out << "# input of a run: <frame> <event> <arguments>; points on the 800 x 600 GUI screen\n";
    out.flush();
    if (controls) {
        // listenerId stays 0 without controls, and the destructor takes 0 to mean there is no
        // listener to remove.
        listenerId = controls->AddInputListener([this](const DeviceEvent& e) { Record(e); });
    }
}

InputRecorder::~InputRecorder() {
    if (controls && listenerId) {
        controls->RemoveInputListener(listenerId);
    }
}

std::optional<InputEvent> InputRecorder::Translate(const DeviceEvent& event) const {
    InputEvent result;
    // Without a frame callback, every event is stamped frame 1, which is due before the first
    // frame.
    result.frame = nextFrame ? nextFrame() : 1;
    switch (event.type) {
        case DeviceEvent::MouseMotion: {
            float px = 0, py = 0;
            // Motion is recorded only when the window maps it onto the picture; without a window,
            // cursor moves are dropped.
            if (!window || !window->WindowToPicture(event.x, event.y, px, py)) {
                return std::nullopt;
            }
            result.kind = InputEvent::Move;
            // Example: in a 1600 x 1200 picture, the top-row pixel (800, 0) becomes the GUI point
            // (400, 1199 / 1200 * 600 = 599.5).
            InputScript::PictureToGui(px, py, float(window->GetWidth()), float(window->GetHeight()),
                                      result.x, result.y);
            return result;
        }
        case DeviceEvent::ButtonDown:
        case DeviceEvent::ButtonUp:
            result.value = event.button;
            // Only buttons 1..8 are kept, the range ParseLine accepts, so every recorded line can
            // be read back.
            if (result.value < 1 || result.value > 8) {
                return std::nullopt;
            }
            result.kind = event.type == DeviceEvent::ButtonDown ? InputEvent::ButtonDown
                                                                : InputEvent::ButtonUp;
            return result;
        case DeviceEvent::Wheel:
            result.kind = InputEvent::Wheel;
            result.value = event.wheel;
            // A wheel event of zero notches is dropped.
            return result.value ? std::optional(result) : std::nullopt;
        case DeviceEvent::KeyDown:
        case DeviceEvent::KeyUp: {
            // Auto-repeated key downs are skipped, so the script holds just the press and the
            // release.
            if (event.repeat) {
                return std::nullopt;
            }
            const std::string* name = controls ? controls->KeyNameOf(event.keyCode) : nullptr;
            if (name && !name->empty()) {
                result.key = *name;
            } else {
                // A key without a name is written with its code; for example, code 42 becomes
                // "#42".
                result.key = '#';
                result.key += std::to_string(event.keyCode);
            }
            result.kind =
                event.type == DeviceEvent::KeyDown ? InputEvent::KeyDown : InputEvent::KeyUp;
            return result;
        }
        case DeviceEvent::Text:
            result.kind = InputEvent::Text;
            result.text = event.text;
            return result.text.empty() ? std::nullopt : std::optional(result);
        case DeviceEvent::FocusLost:
            result.kind = InputEvent::FocusLost;
            return result;
        case DeviceEvent::FocusGained:
            result.kind = InputEvent::FocusGained;
            return result;
        case DeviceEvent::Quit:
            result.kind = InputEvent::Quit;
            return result;
        case DeviceEvent::PadAdded:
        case DeviceEvent::PadRemoved:
            result.kind =
                event.type == DeviceEvent::PadAdded ? InputEvent::PadAttach : InputEvent::PadDetach;
            return result;
        case DeviceEvent::PadButtonDown:
        case DeviceEvent::PadButtonUp:
            result.key = VarnelEngine::Controls::PadButtonName(event.pad);
            result.kind =
                event.type == DeviceEvent::PadButtonDown ? InputEvent::PadDown : InputEvent::PadUp;
            // Buttons the controls cannot name are dropped, because an empty name would give a
            // line that ParseLine rejects; the axis case below does the same.
            return result.key.empty() ? std::nullopt : std::optional(result);
        case DeviceEvent::PadAxisMotion:
            result.key = VarnelEngine::Controls::PadAxisName(event.pad);
            result.kind = InputEvent::PadAxis;
            result.value = event.axisValue;
            return result.key.empty() ? std::nullopt : std::optional(result);
    }
    return std::nullopt;
}

void InputRecorder::Record(const DeviceEvent& event) {
    // After a failed write, IsOpen turns false and every later event is dropped.
    if (std::optional<InputEvent> e = Translate(event); e && IsOpen()) {
        // Flushed per line: a run that ends in a crash still leaves its input behind.
        out << InputScript::Format(*e) << '\n';
        out.flush();
    }
}

}  // namespace GameFramework
