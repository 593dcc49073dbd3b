/*
 * Declares the scroll bar: a slider whose owned increase and decrease buttons move the value by
 * step, once per press and repeatedly while the mouse holds them.
 */
#pragma once

#include <memory>

#include "engine/gui/GUISlider.h"

namespace VarnelEngine {

class TimerManager;

// A slider with two step buttons that repeat every 0.15 s while held.
class GUIScroll : public GUISlider {
public:
    // Seconds of frame time between repeated steps while a step button is held.
    static constexpr float kRepeatPeriod = 0.15f;

    GUIScroll(MessageManager* log, GUIFontManager* fontManager, GUITextManager* textManager,
              GUISoundManager* sounds, TimerManager* timerManager, unsigned flags,
              GUIPoint position, GUIPoint size, bool vertical, GUIPoint trackMin, GUIPoint trackMax,
              GUIWindow* parent);
    ~GUIScroll() override;

    bool Update(GUIPoint point, bool held, bool pressed) override;
    bool Render() override;
    void SetColour(const Color& colour) override;
    using GUISlider::CreateThumb;
    GUIButton* CreateThumb(GUIPoint thumbSize) override;
    void SetEnabled(bool enabled) override;
    bool IsThumbPressed() const override;

    GUIButton* SetIncreaseButton(GUIPoint position, GUIPoint size, const Model* model = nullptr);
    GUIButton* SetDecreaseButton(GUIPoint position, GUIPoint size, const Model* model = nullptr);
    GUIButton* GetIncreaseButton() const { return increaseButton.get(); }
    GUIButton* GetDecreaseButton() const { return decreaseButton.get(); }

    // Values moved per step, capped at positions - 1 going up and at 0 going down.
    int step = 1;

private:
    std::unique_ptr<GUIButton> MakeStepButton(GUIPoint position, GUIPoint size, const Model* model);

    TimerManager* timerManager;
    std::unique_ptr<GUIButton> increaseButton, decreaseButton;
    // Frame time gathered while a step button is held; it is reset to 0 when neither is held or
    // when the slider's Update returns false.
    float repeatTimer = 0;
};

}  // namespace VarnelEngine
