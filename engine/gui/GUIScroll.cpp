/*
 * Extends the slider with two step buttons that it owns as children. Update runs the slider first,
 * then both buttons, and moves value by step in two cases: on a keyboard or controller activation,
 * or while a button is held under the mouse. A held button steps on its first frame and then every
 * kRepeatPeriod of frame time. Render, SetColour, SetEnabled and IsThumbPressed pass each call to
 * the slider first and then to both buttons.
 */
#include "engine/gui/GUIScroll.h"

#include <algorithm>

#include "engine/kernel/TimerManager.h"

namespace VarnelEngine {

GUIScroll::GUIScroll(MessageManager* log, GUIFontManager* fontManager, GUITextManager* textManager,
                     GUISoundManager* sounds, TimerManager* timerManager, unsigned flags,
                     GUIPoint position, GUIPoint size, bool vertical, GUIPoint trackMin,
                     GUIPoint trackMax, GUIWindow* parent)
    : GUISlider(log, fontManager, textManager, sounds, flags, position, size, vertical, trackMin,
                trackMax, parent),
      timerManager(timerManager) {
    thumbHoverSound = 8;
    thumbPressSound = 9;
    thumbOrder = 2;
    // The slider's constructor already built a thumb with order 1 and sounds 6 and 7; rebuilding
    // it here gives the thumb this class's order and sounds.
    GUIScroll::CreateThumb({0, 0});
    // These default buttons have zero size, and GUIWindow::Update's strict bounds test means the
    // mouse is never over them until SetIncreaseButton or SetDecreaseButton replaces them.
    increaseButton = MakeStepButton({0, 0}, {0, 0}, nullptr);
    decreaseButton = MakeStepButton({0, 0}, {0, 0}, nullptr);
}

GUIScroll::~GUIScroll() = default;

std::unique_ptr<GUIButton> GUIScroll::MakeStepButton(GUIPoint position, GUIPoint size,
                                                     const Model* source) {
    // Step buttons must be visible to be pressed; colour follows the scroll bar.
    unsigned f = WINDOW_VISIBLE | (flags & WINDOW_COLOURED);
    auto button =
        std::make_unique<GUIButton>(log, fontManager, textManager, sounds, f, position, size, this);
    if (source) {
        // The model is copied through the scroll's own model manager and camera; without a model
        // manager CopyModel gives null and the button has no model.
        button->SetModelServices(modelManager, camera);
        button->AttachModel(button->CopyModel(*source, (f & WINDOW_COLOURED) != 0));
    }
    button->hoverSound = 10;
    button->pressSound = 11;
    if (state == Disabled) {
        button->SetEnabled(false);
    }
    return button;
}

GUIButton* GUIScroll::SetIncreaseButton(GUIPoint position, GUIPoint size, const Model* model) {
    // The old button is destroyed first, which takes it out of this scroll's children and removes
    // its model.
    increaseButton.reset();
    increaseButton = MakeStepButton(position, size, model);
    return increaseButton.get();
}

GUIButton* GUIScroll::SetDecreaseButton(GUIPoint position, GUIPoint size, const Model* model) {
    decreaseButton.reset();
    decreaseButton = MakeStepButton(position, size, model);
    return decreaseButton.get();
}

GUIButton* GUIScroll::CreateThumb(GUIPoint newThumbSize) {
    thumbOrder = 2;
    thumbHoverSound = 8;
    thumbPressSound = 9;
    return GUISlider::CreateThumb(newThumbSize);
}

bool GUIScroll::Update(GUIPoint point, bool held, bool pressed) {
    if (!GUISlider::Update(point, held, pressed)) {
        repeatTimer = 0;
        return false;
    }
    increaseButton->Update(point, held, pressed);
    decreaseButton->Update(point, held, pressed);
    // With positions 0 or 1, last is 0, so both step paths leave the value at 0.
    unsigned last = positions > 0 ? positions - 1 : 0;
    // A step button pressed from the keyboard or a controller moves one step.
    if (increaseButton->WasActivated()) {
        value = std::min(value + unsigned(std::max(step, 0)), last);
    }
    if (decreaseButton->WasActivated()) {
        value = value > unsigned(std::max(step, 0)) ? value - unsigned(step) : 0;
    }
    bool up = increaseButton->IsPressed() && increaseButton->IsMouseOver();
    bool down = decreaseButton->IsPressed() && decreaseButton->IsMouseOver();
    if (!up && !down) {
        repeatTimer = 0;
        return true;
    }
    repeatTimer += timerManager ? timerManager->GetFrameTime() : 0.0f;
    // The first held frame steps at once, and each step takes kRepeatPeriod off the timer. With
    // 0.016 s frames, the first frame steps and leaves -0.134; the next step comes nine frames
    // later, when the sum turns positive again.
    while (repeatTimer > 0.0001f) {
        repeatTimer -= kRepeatPeriod;
        if (up) {
            value = std::min(value + unsigned(std::max(step, 0)), last);
        } else {
            value = value > unsigned(std::max(step, 0)) ? value - unsigned(step) : 0;
        }
    }
    return true;
}

bool GUIScroll::Render() {
    bool result = GUISlider::Render();
    increaseButton->Render();
    decreaseButton->Render();
    return result;
}

void GUIScroll::SetColour(const Color& c) {
    GUISlider::SetColour(c);
    increaseButton->SetColour(c);
    decreaseButton->SetColour(c);
}

void GUIScroll::SetEnabled(bool enabled) {
    if (enabled == (state != Disabled)) {
        return;
    }
    GUISlider::SetEnabled(enabled);
    increaseButton->SetEnabled(enabled);
    decreaseButton->SetEnabled(enabled);
}

bool GUIScroll::IsThumbPressed() const {
    return GUISlider::IsThumbPressed() || increaseButton->IsPressed() ||
           decreaseButton->IsPressed();
}

}  // namespace VarnelEngine
