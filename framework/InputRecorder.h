#pragma once

#include <SDL.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "framework/InputScript.h"

namespace VarnelEngine {
class Controls_SDL;
class MessageManager;
class Window;
}  // namespace VarnelEngine

namespace GameFramework {

// Writes the input events the window handles, with the frame they are due for, as lines of
// an input script (see InputScript), so that the run can be replayed.
class InputRecorder {
public:
    // nextFrame: the number of the frame that runs after the events now being handled.
    // controls may be null: keys are then written as "#" + scancode.
    InputRecorder(const std::string& path, VarnelEngine::Window* window,
                  const VarnelEngine::Controls_SDL* controls, VarnelEngine::MessageManager* log,
                  std::function<long()> nextFrame);
    ~InputRecorder();

    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    bool IsOpen() const { return out.is_open() && out.good(); }
    // The event as a script event; none for events a replay does not need.
    std::optional<InputEvent> Translate(const SDL_Event& event) const;

private:
    void Record(const SDL_Event& event);

    VarnelEngine::Window* window;
    const VarnelEngine::Controls_SDL* controls;
    std::function<long()> nextFrame;
    std::ofstream out;
    int listenerId = 0;
};

}  // namespace GameFramework
