#pragma once

#include "engine/gui/GUIButton.h"

namespace VarnelEngine {

// A button whose click toggles `checked`; its model frames 0–2 and 6 show it unchecked,
// 3–5 and 7 checked.
class GUICheckBox : public GUIButton {
public:
    GUICheckBox(MessageManager* log, GUIFontManager* fontManager, GUITextManager* textManager,
                GUISoundManager* sounds, GUIPoint position, GUIPoint size, GUIWindow* parent);

    bool Update(GUIPoint point, bool held, bool pressed) override;
    int GetState() const override;

    bool checked = false;
};

}  // namespace VarnelEngine
