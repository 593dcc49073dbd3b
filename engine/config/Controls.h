#pragma once

#include <map>
#include <string>
#include <vector>

namespace VarnelEngine {

class Config;
class MessageManager;
class TimerManager;
class Window;

struct ControlsPoint {
    int x = 0, y = 0;
};

struct ControlsDelta {
    float x = 0, y = 0;
};

// Keys and mouse buttons by upper-case name, held or pressed in this frame, the mouse's
// movement and wheel, the system cursor, and the input block after a device reset. A device
// layer feeds it through SetKeyState, deviceDelta and wheel.
class Controls {
public:
    Controls(Config* config, TimerManager* timerManager, MessageManager* log, Window* window);
    virtual ~Controls();      // 0
    virtual void Update();    // 1: after the device layer has been read
    virtual void EndFrame();  // 2

    Controls(const Controls&) = delete;
    Controls& operator=(const Controls&) = delete;

    bool IsKeyDown(std::string name) const;
    bool WasKeyPressed(std::string name) const;
    bool WasAnyKeyPressed() const;
    bool IsAnyKeyActive() const;
    void SetKeyState(std::string name, bool down);

    // The 108 key names; "" names the right bracket key.
    static const std::vector<std::string>& KeyNames();
    const std::vector<std::string>& GetMouseButtonNames() const { return mouseButtonNames; }
    std::size_t GetKeyCount() const { return held.size(); }
    // The system cursor's display counter: shown while it is 0 or more.
    virtual int GetCursorCounter() const { return cursorCounter; }

    bool cursorVisible = true;
    bool cursorCentred = false;
    ControlsDelta cursorSpeed{1, 1};
    int wheel = 0;
    ControlsDelta deviceDelta;
    ControlsDelta cursorDelta;
    ControlsPoint cursorPosition;
    bool inputBlocked = false;
    float blockedTime = 0;

protected:
    // Platform hooks; the base alone has no cursor and no keys down.
    virtual ControlsPoint ReadCursorPosition() { return cursorPosition; }
    virtual void MoveCursor(const ControlsPoint&) {}
    virtual void CentreCursor() {}
    virtual bool IsAnyKeyDownNow() { return false; }
    // Raises or lowers the display counter of the system cursor and returns its new value.
    virtual int ShowCursor(bool show);
    // Keeps the display counter within 0..10 when visible, -10..-1 when hidden.
    void ApplyCursorVisibility();

    Config* config;
    TimerManager* timerManager;
    MessageManager* log;
    Window* window;
    std::map<std::string, bool> held;
    std::map<std::string, bool> pressed;
    std::vector<std::string> mouseButtonNames;
    bool wheelShown = false;
    int cursorCounter = 0;  // the base's own counter; see ShowCursor
};

}  // namespace VarnelEngine
