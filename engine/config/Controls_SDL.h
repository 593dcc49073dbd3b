#pragma once

#include <SDL.h>

#include <map>

#include "engine/config/Controls.h"

namespace VarnelEngine {

// Feeds the controls from SDL events: scancodes (the physical key positions) to key names,
// mouse buttons 1..8, the wheel (120 per notch, positive forward) and relative motion.
// Events arrive through the window's event listeners as they are pumped, so a click shorter
// than a frame still counts.
class Controls_SDL : public Controls {
public:
    Controls_SDL(Config* config, TimerManager* timerManager, MessageManager* log, Window* window);
    ~Controls_SDL() override;

    void Update() override;
    void EndFrame() override;

    // One SDL event; the window calls this for every event it handles.
    void HandleEvent(const SDL_Event& event);

    int GetCursorCounter() const override { return displayCounter; }

    // The key name of a scancode; nullptr for keys without a name.
    const std::string* NameOf(SDL_Scancode scancode) const;
    SDL_Scancode ScancodeOf(const std::string& name) const;

protected:
    ControlsPoint ReadCursorPosition() override;
    void MoveCursor(const ControlsPoint& point) override;
    void CentreCursor() override;
    bool IsAnyKeyDownNow() override;
    int ShowCursor(bool show) override;

private:
    std::map<std::string, int> keyCodes;  // name to scancode (mouse: 0..7)
    std::map<int, std::string> keyNames;  // scancode to name
    int listenerId = 0;
    int wheelSum = 0;
    ControlsDelta motionSum;
    static int displayCounter;  // the system cursor's, process-wide
};

}  // namespace VarnelEngine
