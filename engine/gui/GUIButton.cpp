/*
 * Tracks one button's press, hover and keyboard activation across updates, and draws the model
 * frame picked by the virtual GetState. Update must run once per frame. It clears the one-update
 * flags clicked and wasActivated, turns a press over the button into a click when it is released
 * over it, and turns a pending Activate into a click.
 */
#include "engine/gui/GUIButton.h"

#include "engine/gui/GUISoundManager.h"

namespace VarnelEngine {

GUIButton::GUIButton(MessageManager* log, GUIFontManager* fontManager, GUITextManager* textManager,
                     GUISoundManager* sounds, unsigned flags, GUIPoint position, GUIPoint size,
                     GUIWindow* parent)
    : GUIWindow(log, fontManager, textManager, flags, position, size, parent), sounds(sounds) {}

void GUIButton::PlaySound(int id) const {
    if (sounds) {
        sounds->Play(id);
    }
}

bool GUIButton::Update(GUIPoint point, bool held, bool mousePressed) {
    clicked = false;
    // Activate's flag is read and cleared before the early return, so an activation made while the
    // base update fails or the button is disabled is dropped.
    const bool activatedNow = activated;
    activated = false;
    wasActivated = false;
    if (!GUIWindow::Update(point, held, mousePressed) || state == Disabled) {
        return false;
    }
    if (mouseOver && mousePressed && !pressed) {
        pressed = true;
        PlaySound(pressSound);
    }
    if (pressed) {
        if (held) {
            state = mouseOver ? Pushed : Normal;
        } else {
            clicked = mouseOver;
            pressed = false;
        }
    }
    if (!pressed) {
        state = mouseOver || focused ? Highlighted : Normal;
        // wasOver starts true, so a cursor that is already over the button at the first update
        // plays no hover sound.
        if (mouseOver && !wasOver) {
            PlaySound(hoverSound);
        }
    }
    wasOver = mouseOver;
    // An activation that arrives during a mouse press is used up without a click.
    if (activatedNow && !pressed) {
        clicked = true;
        wasActivated = true;
        PlaySound(pressSound);
    }
    return true;
}

bool GUIButton::Render() {
    bool result = GUIWindow::Render();
    if (model) {
        ShowFrame(*model, GetState());
    }
    return result;
}

void GUIButton::RefreshVisibility() {
    GUIWindow::RefreshVisibility();
    // A button that is shown again starts Normal instead of keeping an old Pushed or Highlighted
    // state.
    if (justBecameVisible && state != Disabled) {
        state = Normal;
    }
}

void GUIButton::SetEnabled(bool enabled) {
    if (enabled == (state != Disabled)) {
        return;
    }
    state = enabled ? Normal : Disabled;
    // Clearing pressed stops a press that began before disabling from becoming a click after the
    // button is enabled again.
    if (!enabled) {
        pressed = false;
    }
}

}  // namespace VarnelEngine
