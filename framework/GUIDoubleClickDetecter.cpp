/*
 * Detects a double click by polling MOUSE1 once per frame against the main timer. A press on a
 * registered window starts a sequence with releaseCount at 1, and a firstPressTime of -1 means
 * idle. Windows are tested in registration order, so the first visible one under the mouse wins.
 */
#include "framework/GUIDoubleClickDetecter.h"

#include <algorithm>

#include "engine/config/Controls.h"
#include "engine/gui/GUIWindow.h"
#include "engine/kernel/Timer.h"
#include "engine/kernel/TimerManager.h"

namespace GameTools {

using namespace VarnelEngine;

GUIDoubleClickDetecter::GUIDoubleClickDetecter(TimerManager* timerManager, Controls* controls)
    : timerManager(timerManager), controls(controls) {}

void GUIDoubleClickDetecter::Register(GUIWindow* window) {
    windows.push_back(window);
}

void GUIDoubleClickDetecter::Unregister(GUIWindow* window) {
    auto it = std::find(windows.begin(), windows.end(), window);
    if (it != windows.end()) {
        windows.erase(it);
    }
    // Drops a sequence aimed at the removed window so GetTarget no longer returns it.
    if (target == window) {
        target = nullptr;
        firstPressTime = -1;
        releaseCount = 0;
    }
}

GUIWindow* GUIDoubleClickDetecter::HitWindow() const {
    for (GUIWindow* w : windows) {
        if (w->IsEffectivelyVisible() && w->IsMouseOver()) {
            return w;
        }
    }
    return nullptr;
}

void GUIDoubleClickDetecter::Update() {
    doubleClicked = false;
    float now = timerManager->GetMainTimer()->GetTime();
    bool pressed = controls->WasKeyPressed("MOUSE1");
    bool held = controls->IsKeyDown("MOUSE1");
    // Once 0.6 s have passed, the old sequence is ignored and only a new press counts.
    if (firstPressTime >= 0 && now - firstPressTime < kInterval) {
        if (pressed) {
            GUIWindow* hit = HitWindow();
            if (!hit) {
                releaseCount = 0;
                target = nullptr;
                firstPressTime = -1;
            } else if (hit != target) {
                target = hit;
                firstPressTime = now;
                releaseCount = 1;
            }
        } else if (heldLastFrame && !held) {
            if (releaseCount < 2) {
                ++releaseCount;
            } else {
                releaseCount = 0;
                doubleClicked = true;
                firstPressTime = -1;
            }
        }
    } else if (pressed) {
        if (GUIWindow* hit = HitWindow()) {
            target = hit;
            firstPressTime = now;
            releaseCount = 1;
        }
    }
    heldLastFrame = held;
}

}  // namespace GameTools
