#pragma once

#include <SDL.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "framework/InputScript.h"

namespace VarnelEngine {
class Controls_SDL;
class MessageManager;
class Window;
}  // namespace VarnelEngine

namespace GameFramework {

// Feeds the events of an input script into the real input path: cursor moves warp the
// system cursor, everything else is pushed into SDL's event queue, so the window, the
// controls and the GUI see them exactly as a player's input.
class InputReplayer {
public:
    // controls may be null: key names are then taken as SDL's scancode names.
    InputReplayer(std::vector<InputEvent> events, VarnelEngine::Window* window,
                  const VarnelEngine::Controls_SDL* controls, VarnelEngine::MessageManager* log);
    ~InputReplayer();

    InputReplayer(const InputReplayer&) = delete;
    InputReplayer& operator=(const InputReplayer&) = delete;
    // Reads a script file; a missing file or a malformed line is logged as an error (the
    // rest of the file still plays).
    static std::unique_ptr<InputReplayer> Load(const std::string& path,
                                               VarnelEngine::Window* window,
                                               const VarnelEngine::Controls_SDL* controls,
                                               VarnelEngine::MessageManager* log);

    // Delivers every event due before the given frame that has not been delivered yet; true
    // when it delivered any (the caller then drains the queue before the frame runs).
    bool Deliver(long frame);
    bool IsFinished() const { return next >= events.size(); }
    const std::vector<InputEvent>& GetEvents() const { return events; }

    // SDL_SCANCODE_UNKNOWN for a name neither the controls nor SDL know.
    SDL_Scancode ScancodeOf(const std::string& key) const;

private:
    void Send(const InputEvent& event);
    void Push(SDL_Event& event);
    // Moves the input focus away from the game's window or back, as another application
    // taking it would; the focus events then come from the system. False when the video
    // driver cannot move the focus.
    bool MoveFocus(bool toGame);

    std::vector<InputEvent> events;
    VarnelEngine::Window* window;
    const VarnelEngine::Controls_SDL* controls;
    VarnelEngine::MessageManager* log;
    std::size_t next = 0;
    Uint16 modifiers = 0;              // the modifier keys the script holds down
    SDL_Window* focusTaker = nullptr;  // a tiny window of our own that takes the focus
};

}  // namespace GameFramework
