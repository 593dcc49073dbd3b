#pragma once

#include <vector>

#include "engine/config/Controls.h"

namespace VarnelEngine {

class GUIButton;
class GUIWindow;

// The keyboard's and game controllers' way through a window's buttons: a focus that steps
// through them in reading order (wrapping at both ends), a press of the focused one and the
// window's way back. It rests on the buttons below one window, the scope; without a scope
// it does nothing. It stays hidden until a key or a controller moves it and hides again
// when the mouse moves, so mouse players never see it.
class GUIFocusRing {
public:
    // Rows of buttons whose centres lie this close (GUI units) count as one row.
    static constexpr float kRowTolerance = 12.0f;

    // The buttons below root that take the focus (on screen, enabled), in reading order:
    // top row first, each row left to right.
    static std::vector<GUIButton*> Order(const GUIWindow* root,
                                         const std::vector<GUIButton*>& buttons);
    // The index after one step: up and left go back, down and right forward, wrapping.
    static int Step(int index, int count, NavStep step);

    // back is pressed by "back" (may be null); preferred takes the focus first (may be null:
    // the first button).
    void SetScope(GUIWindow* root, GUIButton* back, GUIButton* preferred);
    // Drops the scope if it is root.
    void ReleaseScope(const GUIWindow* root);
    // Forgets a window or button that is going away.
    void Forget(const GUIWindow* window);
    GUIWindow* GetScope() const { return root; }

    struct Input {
        NavStep step = NavStep::None;
        bool accept = false;
        bool back = false;
        bool mouseMoved = false;
    };
    // One frame with every button of the GUI; returns the button to press, or null. Sets
    // the buttons' focused flags.
    GUIButton* Update(const std::vector<GUIButton*>& buttons, const Input& input);
    // The focused button while the ring is shown, else null.
    GUIButton* GetFocused() const { return shown ? focused : nullptr; }
    bool IsShown() const { return shown; }

private:
    GUIWindow* root = nullptr;
    GUIButton* back = nullptr;
    GUIButton* preferred = nullptr;
    GUIButton* focused = nullptr;
    bool shown = false;
    bool steered = false;  // the player moved the focus in this scope
};

}  // namespace VarnelEngine
