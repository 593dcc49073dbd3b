#pragma once

#include <memory>

#include "engine/gui/GUIButton.h"

namespace VarnelEngine {

class GUISoundManager;

// A track with a thumb that picks one of `positions` discrete values.
class GUISlider : public GUIWindow {
public:
    enum State : int { Normal = 0, Highlighted = 1, Disabled = 2 };

    GUISlider(MessageManager* log, GUIFontManager* fontManager, GUITextManager* textManager,
              GUISoundManager* sounds, unsigned flags, GUIPoint position, GUIPoint size,
              bool vertical, GUIPoint trackMin, GUIPoint trackMax, GUIWindow* parent);
    ~GUISlider() override;

    bool Update(GUIPoint point, bool held, bool pressed) override;
    bool Render() override;
    void SetColour(const Color& colour) override;
    void RefreshVisibility() override;
    // The thumb's clickable area covers the whole travel; it draws no model of its own.
    virtual GUIButton* CreateThumb(GUIPoint thumbSize);
    // The same with a thumb drawn from a copy of model or from a loaded model file.
    GUIButton* CreateThumb(GUIPoint thumbSize, const Model& model);
    virtual void SetEnabled(bool enabled);
    virtual bool IsThumbPressed() const;

    int GetState() const { return state; }
    GUIButton* GetThumb() const { return thumb.get(); }
    // Where the thumb is drawn (absolute), from the value.
    GUIPoint GetThumbPosition() const;
    float GetFraction() const;
    // The value for a fraction of the travel, rounded half up.
    unsigned ValueForFraction(float t) const;

    bool inverted = false;
    unsigned positions = 2;
    unsigned value = 0;
    // Where the cursor holds a dragged thumb, from the thumb's drawn origin. Without it a
    // horizontal thumb is held at half its size and a vertical one at its origin; a thumb
    // drawn from a model placed away from its origin sets the model's centre here so that
    // it stays under the cursor.
    bool hasGrabOffset = false;
    GUIPoint grabOffset;

protected:
    GUISoundManager* sounds;
    int state = Normal;
    bool vertical;
    GUIPoint trackMin, trackMax;
    GUIPoint thumbSize;
    std::unique_ptr<GUIButton> thumb;
    int thumbOrder = 1;
    int thumbHoverSound = 6, thumbPressSound = 7;
};

}  // namespace VarnelEngine
