#include "game/AutoPlayDriver.h"

#include <SDL.h>

#include <cmath>

#include "engine/gui/GUIManager.h"
#include "engine/kernel/Window.h"
#include "engine/render/Camera.h"
#include "game/screens/GUIGameLogicWindow.h"

namespace Dewdrop {

AutoPlayDriver::AutoPlayDriver(VarnelEngine::Window* window, VarnelEngine::GUIManager* gui)
    : window(window), gui(gui) {}

bool AutoPlayDriver::MoveCursorTo(float guiX, float guiY) {
    if (!window || !window->GetHandle() || !gui) {
        return false;
    }
    const float guiWidth = gui->GetCamera() ? gui->GetCamera()->width : 800.0f;
    const float guiHeight = gui->GetCamera() ? gui->GetCamera()->height : 600.0f;
    const float w = static_cast<float>(window->GetWidth());
    const float h = static_cast<float>(window->GetHeight());
    // The inverse of the GUI cursor's mapping (origin bottom left, y up).
    const float pictureX = guiX / guiWidth * w;
    const float pictureY = h - 1.0f - guiY / guiHeight * h;
    int wx = 0, wy = 0;
    window->PictureToWindow(std::round(pictureX), std::round(pictureY), wx, wy);
    SDL_WarpMouseInWindow(window->GetHandle(), wx, wy);
    return true;
}

void AutoPlayDriver::Click() {
    if (!window) {
        return;
    }
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = window->GetHandle() ? SDL_GetWindowID(window->GetHandle()) : 0;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
        window->HandleEvent(event);
    }
    ++clicks;
}

void AutoPlayDriver::BeforeFrame(GUIGameLogicWindow* levelWindow, float dt) {
    GameLogic* logic = levelWindow ? levelWindow->GetLevel() : nullptr;
    if (!logic || !levelWindow->IsShown() || !levelWindow->IsActive() ||
        logic->GetState() != GameLogic::Playing || !levelWindow->IsViewSettled() || !gui ||
        !gui->GetDefaultCursor()) {
        pending.reset();
        return;
    }
    if (!pending) {
        PlayerInput next = player.NextInput(*logic, dt);
        if (!next.mousePressed) {
            return;
        }
        pending = next;
        waited = 0;
        MoveCursorTo(next.cursorX, next.cursorY);
        return;
    }
    const VarnelEngine::GUIPoint at = gui->GetDefaultCursor()->position;
    if (std::abs(at.x - pending->cursorX) <= kTolerance &&
        std::abs(at.y - pending->cursorY) <= kTolerance) {
        Click();
        pending.reset();
        return;
    }
    if (++waited > kMaxWaitFrames) {
        pending.reset();
        return;
    }
    MoveCursorTo(pending->cursorX, pending->cursorY);
}

}  // namespace Dewdrop
