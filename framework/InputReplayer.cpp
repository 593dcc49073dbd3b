/*
 * Plays an input script back through the paths a player's input takes. Load reads and parses a
 * file, and the constructor logs key names the controls do not know. Deliver hands every due
 * event, from the cursor next onward, to Send. Send turns each one into a cursor warp, a window
 * action or a DeviceEvent queued through Post. The list must be sorted by frame, as Parse leaves
 * it, because Deliver stops at the first event not yet due.
 */
#include "framework/InputReplayer.h"

#include <fstream>
#include <sstream>

#include "engine/config/Controls.h"
#include "engine/kernel/MessageManager.h"
#include "engine/kernel/StringUtils.h"
#include "engine/kernel/Window.h"

namespace GameFramework {

using VarnelEngine::DeviceEvent;

InputReplayer::InputReplayer(std::vector<InputEvent> events, VarnelEngine::Window* window,
                             VarnelEngine::Controls* controls, VarnelEngine::MessageManager* log)
    : events(std::move(events)), window(window), controls(controls), log(log) {
    // Unknown keys are reported only here, once per event when the replayer is built; Send later
    // drops them without a message.
    for (const InputEvent& e : this->events) {
        if ((e.kind == InputEvent::KeyDown || e.kind == InputEvent::KeyUp) &&
            KeyCodeOf(e.key) == 0 && log) {
            log->Error("Replay: unknown key \"" + e.key + "\" in frame " + std::to_string(e.frame));
        }
    }
}

std::unique_ptr<InputReplayer> InputReplayer::Load(const std::string& path,
                                                   VarnelEngine::Window* window,
                                                   VarnelEngine::Controls* controls,
                                                   VarnelEngine::MessageManager* log) {
    // The file is read as binary, so Parse gets the bytes unchanged; it handles the "\r" of CRLF
    // lines itself.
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
    // A replayer is returned even when the file could not be opened; it has no events, so
    // IsFinished is true at once.
    return std::make_unique<InputReplayer>(std::move(events), window, controls, log);
}

int InputReplayer::KeyCodeOf(const std::string& key) const {
    return controls ? controls->KeyCodeOf(key) : 0;
}

bool InputReplayer::Deliver(long frame) {
    bool delivered = false;
    // Example: with events at frames 3, 3 and 5, Deliver(4) sends both frame-3 events, leaves next
    // at 2 and returns true. A second Deliver(4) sends nothing and returns false.
    while (next < events.size() && events[next].frame <= frame) {
        Send(events[next++]);
        delivered = true;
    }
    return delivered;
}

void InputReplayer::Post(const DeviceEvent& event) {
    // Send has already returned when controls is null, so the pointer is used unchecked here. A
    // refused event is only logged, and the replay goes on.
    if (std::string error; !controls->PostInput(event, error) && log) {
        log->Warning("Replay: an event was lost (" + error + ")");
    }
}

void InputReplayer::Send(const InputEvent& e) {
    if (!controls) {
        return;
    }
    DeviceEvent event;
    switch (e.kind) {
        case InputEvent::Move: {
            if (!window) {
                return;
            }
            int px = 0, py = 0;
            // Example: in a 1600 x 1200 window, the GUI point (400, 300) becomes pixel (800,
            // lround(1199 - 600) = 599).
            InputScript::GuiToPicture(e.x, e.y, float(window->GetWidth()),
                                      float(window->GetHeight()), px, py);
            // The system cursor moves as if the player had moved the mouse; the motion event
            // it causes takes the normal way.
            controls->WarpCursor(float(px), float(py));
            return;
        }
        case InputEvent::ButtonDown:
        case InputEvent::ButtonUp:
            event.type =
                e.kind == InputEvent::ButtonDown ? DeviceEvent::ButtonDown : DeviceEvent::ButtonUp;
            event.button = e.value;
            break;
        case InputEvent::Wheel:
            event.type = DeviceEvent::Wheel;
            event.wheel = e.value;
            break;
        case InputEvent::KeyDown:
        case InputEvent::KeyUp:
            event.keyCode = KeyCodeOf(e.key);
            if (event.keyCode == 0) {
                // Key names the controls do not know were logged by the constructor and are
                // dropped here.
                return;
            }
            event.type = e.kind == InputEvent::KeyDown ? DeviceEvent::KeyDown : DeviceEvent::KeyUp;
            break;
        case InputEvent::Text:
            event.type = DeviceEvent::Text;
            event.text = e.text;
            break;
        case InputEvent::FocusLost:
        case InputEvent::FocusGained:
            // Where the system can move the focus it reports the change itself.
            if (window && window->MoveFocus(e.kind == InputEvent::FocusGained)) {
                return;
            }
            // Without a window, or when the window cannot move the focus, the change is posted as
            // an event instead.
            event.type =
                e.kind == InputEvent::FocusLost ? DeviceEvent::FocusLost : DeviceEvent::FocusGained;
            break;
        case InputEvent::Leave:
            if (window) {
                // A leave posts no event of its own; only the system cursor is moved out of the
                // window.
                window->MoveCursorOutside();
            }
            return;
        case InputEvent::Quit:
            event.type = DeviceEvent::Quit;
            break;
        case InputEvent::PadAttach:
        case InputEvent::PadDetach:
            event.type =
                e.kind == InputEvent::PadAttach ? DeviceEvent::PadAdded : DeviceEvent::PadRemoved;
            break;
        case InputEvent::PadDown:
        case InputEvent::PadUp:
            event.type = e.kind == InputEvent::PadDown ? DeviceEvent::PadButtonDown
                                                       : DeviceEvent::PadButtonUp;
            // ParseLine accepts only controller names for which PadButtonOf and PadAxisOf give a
            // non-negative code.
            event.pad = VarnelEngine::Controls::PadButtonOf(e.key);
            break;
        case InputEvent::PadAxis:
            event.type = DeviceEvent::PadAxisMotion;
            event.pad = VarnelEngine::Controls::PadAxisOf(e.key);
            event.axisValue = e.value;
            break;
    }
    Post(event);
}

}  // namespace GameFramework
