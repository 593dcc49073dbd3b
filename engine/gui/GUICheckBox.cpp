/*
 * A button whose clicks, from the mouse or from Activate, flip checked, with its own hover and
 * press sounds.
 */
#include "engine/gui/GUICheckBox.h"

namespace VarnelEngine {

GUICheckBox::GUICheckBox(MessageManager* log, GUIFontManager* fontManager,
                         GUITextManager* textManager, GUISoundManager* sounds, GUIPoint position,
                         GUIPoint size, GUIWindow* parent)
    : GUIButton(log, fontManager, textManager, sounds, WINDOW_COLOURED, position, size, parent) {
    hoverSound = 2;
    pressSound = 3;
}

bool GUICheckBox::Update(GUIPoint point, bool held, bool pressed) {
    bool result = GUIButton::Update(point, held, pressed);
    if (result && clicked) {
        checked = !checked;
    }
    return result;
}

int GUICheckBox::GetState() const {
    if (state == Disabled) {
        return checked ? 7 : 6;
    }
    // Being checked adds 3 to the frame, so Highlighted and checked gives 1 + 3 = 4; Disabled
    // shows frame 6 or 7.
    return state + (checked ? 3 : 0);
}

}  // namespace VarnelEngine
