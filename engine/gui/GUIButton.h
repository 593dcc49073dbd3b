#pragma once

#include "engine/gui/GUIWindow.h"

namespace VarnelEngine {

class GUISoundManager;

// Normal, highlighted, pushed or disabled; `clicked` is set for the one update in which the
// mouse button is released over a button that was pressed over it.
class GUIButton : public GUIWindow {
public:
    enum State : int { Normal = 0, Highlighted = 1, Pushed = 2, Disabled = 3 };

    GUIButton(MessageManager* log, GUIFontManager* fontManager, GUITextManager* textManager,
              GUISoundManager* sounds, unsigned flags, GUIPoint position, GUIPoint size,
              GUIWindow* parent);

    bool Update(GUIPoint point, bool held, bool pressed) override;
    bool Render() override;
    void RefreshVisibility() override;
    virtual void SetEnabled(bool enabled);
    // The model frame to show.
    virtual int GetState() const { return state; }

    bool IsPressed() const { return pressed; }
    // Pressed from the keyboard or a controller: clicked in the next update, as if the
    // mouse had clicked it.
    void Activate() { activated = true; }
    // This update's click came from Activate, not from the mouse.
    bool WasActivated() const { return wasActivated; }

    // The keyboard's and controllers' focus rests on the button: shown as highlighted.
    bool focused = false;
    int GetButtonState() const { return state; }

    bool clicked = false;
    int hoverSound = 0;
    int pressSound = 1;

protected:
    void PlaySound(int id) const;

    GUISoundManager* sounds;
    int state = Normal;
    bool pressed = false;
    bool wasOver = true;
    bool activated = false;
    bool wasActivated = false;
};

}  // namespace VarnelEngine
