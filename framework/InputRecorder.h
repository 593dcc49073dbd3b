#pragma once

#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "engine/config/DeviceEvent.h"
#include "framework/InputScript.h"

namespace VarnelEngine {
class Controls;
class MessageManager;
class Window;
}  // namespace VarnelEngine

namespace GameFramework {

// Writes the input events the controls take in, with the frame they are due for, as lines
// of an input script (see InputScript), so that the run can be replayed.
class InputRecorder {
public:
    // nextFrame: the number of the frame that runs after the events now being handled.
    // Without controls nothing is recorded; keys without a name are written as "#" + the
    // controls' code of the key.
    InputRecorder(const std::string& path, VarnelEngine::Window* window,
                  VarnelEngine::Controls* controls, VarnelEngine::MessageManager* log,
                  std::function<long()> nextFrame);
    ~InputRecorder();

    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    bool IsOpen() const { return out.is_open() && out.good(); }
    // The event as a script event; none for events a replay does not need.
    std::optional<InputEvent> Translate(const VarnelEngine::DeviceEvent& event) const;

private:
    void Record(const VarnelEngine::DeviceEvent& event);

    VarnelEngine::Window* window;
    VarnelEngine::Controls* controls;
    std::function<long()> nextFrame;
    std::ofstream out;
    int listenerId = 0;
};

}  // namespace GameFramework
