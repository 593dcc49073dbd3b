#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/config/DeviceEvent.h"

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

// One step of the focus ring or of the highlighted cell.
enum class NavStep { None, Up, Down, Left, Right };

// Keys and mouse buttons by upper-case name, held or pressed in this frame, the mouse's
// movement and wheel, the system cursor, and the input block after a device reset. A device
// layer feeds it through SetKeyState, deviceDelta and wheel.
class Controls {
public:
    Controls(Config* config, TimerManager* timerManager, MessageManager* log, Window* window);
    virtual ~Controls();
    // After the device layer has been read.
    virtual void Update();
    virtual void EndFrame();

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

    // The device layer's code of a key name and back, as recorded input stores keys; 0 and
    // null for keys it does not know. The base knows none.
    virtual int KeyCodeOf(const std::string& name) const;
    virtual const std::string* KeyNameOf(int code) const;

    // Game controllers: every connected pad feeds the same buttons and axes.
    static constexpr int kPadButtons = static_cast<int>(PadButton::Count);
    static constexpr int kPadAxes = static_cast<int>(PadAxis::Count);
    // A stick counts as pushed beyond this share of its travel.
    static constexpr float kStickThreshold = 0.5f;
    // A held direction steps again after kRepeatDelay, then every kRepeatInterval seconds.
    static constexpr float kRepeatDelay = 0.4f;
    static constexpr float kRepeatInterval = 0.12f;
    // "A", "B", "X", "Y", "BACK", "GUIDE", "START", "LEFTSTICK", "RIGHTSTICK",
    // "LEFTSHOULDER", "RIGHTSHOULDER", "DPUP", "DPDOWN", "DPLEFT", "DPRIGHT"; -1 for others.
    static int PadButtonOf(std::string name);
    static std::string PadButtonName(int button);
    // "LEFTX", "LEFTY", "RIGHTX", "RIGHTY", "TRIGGERLEFT", "TRIGGERRIGHT"; -1 for others.
    static int PadAxisOf(std::string name);
    static std::string PadAxisName(int axis);
    // A device axis value (-32768..32767) as -1..1.
    static float AxisFraction(int value);
    bool IsPadDown(PadButton button) const;
    bool WasPadPressed(PadButton button) const;
    bool WasAnyPadPressed() const;
    // -1..1 (down and right positive), 0 while input is blocked.
    float GetPadAxis(PadAxis axis) const;
    int GetPadCount() const { return padCount; }
    // For the device layer; out-of-range buttons and axes are ignored.
    void SetPadButton(int button, bool down);
    void SetPadAxis(int axis, float value);
    // A pad came or went; when the last one goes its buttons and axes are released.
    void SetPadCount(int count);
    // The direction stepped in this frame by the D-pad, the left stick or the arrow keys,
    // repeating while it is held.
    NavStep GetNavStep() const { return inputBlocked ? NavStep::None : navStep; }

    // Every event the device layer takes in, in the order it takes them.
    using InputListener = std::function<void(const DeviceEvent&)>;
    int AddInputListener(InputListener listener);
    void RemoveInputListener(int id);

    // Injected input takes the player's path. PostInput queues the event behind the
    // system's own (false, with the reason, when it was lost); SendInput handles it at once.
    // The base, without a system behind it, applies both at once.
    virtual bool PostInput(const DeviceEvent& event, std::string& error);
    virtual void SendInput(const DeviceEvent& event);
    // Moves the system cursor onto a point of the picture (pixels, origin top left), as
    // the player's mouse would; false when there is no cursor to move.
    virtual bool WarpCursor(float pictureX, float pictureY);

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
    void NotifyInput(const DeviceEvent& event);

    Config* config;
    TimerManager* timerManager;
    MessageManager* log;
    Window* window;
    std::map<std::string, bool> held;
    std::map<std::string, bool> pressed;
    std::vector<std::string> mouseButtonNames;
    bool wheelShown = false;
    int cursorCounter = 0;  // the base's own counter; see ShowCursor
    std::vector<std::pair<int, InputListener>> inputListeners;
    std::array<bool, kPadButtons> padHeld{};
    std::array<bool, kPadButtons> padPressed{};
    std::array<float, kPadAxes> padAxes{};
    int padCount = 0;
    NavStep navStep = NavStep::None;
    NavStep navHeld = NavStep::None;
    float navHeldTime = 0;
    float navNextStep = 0;

private:
    NavStep HeldDirection(bool justPressed) const;
    void UpdateNavigation(float dt);
    int nextListenerId = 1;
};

}  // namespace VarnelEngine
