#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/config/DeviceEvent.h"
#include "framework/InputScript.h"

namespace VarnelEngine {
class Controls;
class MessageManager;
class Window;
}  // namespace VarnelEngine

namespace GameFramework {

// Feeds the events of an input script into the real input path: cursor moves warp the
// system cursor, everything else is queued behind the system's own events, so the window,
// the controls and the GUI see them exactly as a player's input.
class InputReplayer {
public:
    // Without controls nothing is delivered; without a window the cursor stays put and
    // the focus cannot move.
    InputReplayer(std::vector<InputEvent> events, VarnelEngine::Window* window,
                  VarnelEngine::Controls* controls, VarnelEngine::MessageManager* log);

    InputReplayer(const InputReplayer&) = delete;
    InputReplayer& operator=(const InputReplayer&) = delete;
    // Reads a script file; a missing file or a malformed line is logged as an error (the
    // rest of the file still plays).
    static std::unique_ptr<InputReplayer> Load(const std::string& path,
                                               VarnelEngine::Window* window,
                                               VarnelEngine::Controls* controls,
                                               VarnelEngine::MessageManager* log);

    // Delivers every event due before the given frame that has not been delivered yet; true
    // when it delivered any (the caller then drains the queue before the frame runs).
    bool Deliver(long frame);
    bool IsFinished() const { return next >= events.size(); }
    const std::vector<InputEvent>& GetEvents() const { return events; }

    // The controls' code of a script's key name; 0 for a name they do not know.
    int KeyCodeOf(const std::string& key) const;

private:
    void Send(const InputEvent& event);
    void Post(const VarnelEngine::DeviceEvent& event);

    std::vector<InputEvent> events;
    VarnelEngine::Window* window;
    VarnelEngine::Controls* controls;
    VarnelEngine::MessageManager* log;
    std::size_t next = 0;
};

}  // namespace GameFramework
