#pragma once

#include <SDL.h>

#include <map>
#include <string>
#include <vector>

#include "engine/config/Controls.h"

namespace VarnelEngine {

// Feeds the controls from SDL events: scancodes (the physical key positions) to key names,
// mouse buttons 1..8, the wheel (120 per notch, positive forward) and relative motion, and
// game controllers (opened as they are plugged in, closed as they go).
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

    // Key codes are SDL scancodes. A name is looked up as "#" + scancode, then as a key name
    // of the controls in any case, then as SDL's own name of the key.
    int KeyCodeOf(const std::string& name) const override;
    const std::string* KeyNameOf(int code) const override;

    bool PostInput(const DeviceEvent& event, std::string& error) override;
    void SendInput(const DeviceEvent& event) override;
    bool WarpCursor(float pictureX, float pictureY) override;

    // Injected pad input drives a virtual controller of SDL's own, so it arrives as a real
    // one's events; false when it cannot be made.
    bool AttachVirtualPad(std::string& error);
    void DetachVirtualPad();
    bool HasVirtualPad() const { return virtualPad != nullptr; }
    std::size_t GetOpenPadCount() const { return pads.size(); }

    // The event as listeners are told it; false for events they are not told.
    bool Translate(const SDL_Event& event, DeviceEvent& out) const;

protected:
    ControlsPoint ReadCursorPosition() override;
    void MoveCursor(const ControlsPoint& point) override;
    void CentreCursor() override;
    bool IsAnyKeyDownNow() override;
    int ShowCursor(bool show) override;

private:
    // The SDL events of an injected one: a text is cut into events of whole characters.
    std::vector<SDL_Event> ToSDL(const DeviceEvent& event);
    Uint32 WindowId() const;
    void OpenPad(int deviceIndex);
    void ClosePad(SDL_JoystickID instance);
    bool DriveVirtualPad(const DeviceEvent& event, std::string& error);
    static bool IsPadEvent(const DeviceEvent& event);

    std::map<std::string, int> keyCodes;  // name to scancode (mouse: 0..7)
    std::map<int, std::string> keyNames;  // scancode to name
    int listenerId = 0;
    int wheelSum = 0;
    ControlsDelta motionSum;
    Uint16 injectedModifiers = 0;  // the modifier keys injected input holds down
    bool padsReady = false;        // the game controller subsystem is up
    std::map<SDL_JoystickID, SDL_GameController*> pads;
    SDL_Joystick* virtualPad = nullptr;
    static int displayCounter;  // the system cursor's, process-wide
};

}  // namespace VarnelEngine
