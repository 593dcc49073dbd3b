#pragma once

#include "framework/WindowResult.h"

namespace GameFramework {

// The game layer's view of a screen. Each screen has its own base (GUI...WindowBase) that
// adds a Show with the screen's arguments. A screen reports the player's choice by storing a
// result; the game object reads it in the same frame, hides the screen and shows the next.
class GUIScreenWindowBase {
public:
    GUIScreenWindowBase() = default;
    virtual ~GUIScreenWindowBase();

    GUIScreenWindowBase(const GUIScreenWindowBase&) = delete;
    GUIScreenWindowBase& operator=(const GUIScreenWindowBase&) = delete;

    // Once per frame, shown or not.
    virtual void Update() = 0;
    virtual void Hide() { shown = false; }

    WindowResult GetResult() const { return result; }
    void SetResult(WindowResult value) { result = value; }
    void ClearResult() { result = WindowResult::None; }
    bool IsShown() const { return shown; }

protected:
    WindowResult result = WindowResult::None;
    bool shown = false;
};

}  // namespace GameFramework
