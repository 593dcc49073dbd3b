/*
 * Builds a track whose thumb button spans the whole travel. Update maps a drag along that travel
 * to one of positions values, and Render places the thumb's model at the point for the current
 * value. Only value is stored; the thumb's place is worked out from it on each call.
 */
#include "engine/gui/GUISlider.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Model.h"

namespace VarnelEngine {

GUISlider::GUISlider(MessageManager* log, GUIFontManager* fontManager, GUITextManager* textManager,
                     GUISoundManager* sounds, unsigned flags, GUIPoint position, GUIPoint size,
                     bool vertical, GUIPoint trackMin, GUIPoint trackMax, GUIWindow* parent)
    : GUIWindow(log, fontManager, textManager, flags | WINDOW_COLOURED, position, size, parent),
      sounds(sounds),
      vertical(vertical),
      trackMin(trackMin),
      trackMax(trackMax) {
    // Virtual dispatch inside this constructor reaches this class's CreateThumb, which uses the
    // default order 1 and sounds 6 and 7.
    CreateThumb({0, 0});
}

GUISlider::~GUISlider() = default;

GUIButton* GUISlider::CreateThumb(GUIPoint newThumbSize) {
    thumbSize = newThumbSize;
    // The thumb button starts at trackMin and its size is travel plus thumbSize. With trackMin
    // (10,0), trackMax (110,0) and thumbSize (20,20), it covers (10,0) to (130,20).
    GUIPoint travel{trackMax.x - trackMin.x, trackMax.y - trackMin.y};
    thumb.reset();
    thumb = std::make_unique<GUIButton>(
        log, fontManager, textManager, sounds, WINDOW_VISIBLE | WINDOW_COLOURED, trackMin,
        GUIPoint{thumbSize.x + travel.x, thumbSize.y + travel.y}, this);
    // GUIWindow::Render must not stretch the thumb's model over that whole area, so Render below
    // places the model at the value's point instead.
    thumb->drawModel = false;
    thumb->hoverSound = thumbHoverSound;
    thumb->pressSound = thumbPressSound;
    thumb->SetOrder(thumbOrder);
    if (state == Disabled) {
        thumb->SetEnabled(false);
    }
    return thumb.get();
}

GUIButton* GUISlider::CreateThumb(GUIPoint newThumbSize, const Model& source) {
    GUIButton* button = CreateThumb(newThumbSize);
    button->SetModelServices(modelManager, camera);
    button->AttachModel(button->CopyModel(source, true));
    return button;
}

unsigned GUISlider::ValueForFraction(float t) const {
    if (positions <= 1) {
        return 0;
    }
    t = std::clamp(t, 0.0f, 1.0f);
    if (inverted) {
        t = 1 - t;
    }
    // With 5 positions, t 0.45 gives 1.8, which rounds to 2; t 0.375 gives exactly 1.5, which also
    // goes up to 2.
    float scaled = t * float(positions - 1);
    // Half up, with room for the float error of fractions like 0.45.
    auto v = unsigned(std::floor(scaled + 0.5f + 0.0001f));
    return std::min(v, positions - 1);
}

bool GUISlider::Update(GUIPoint point, bool held, bool pressed) {
    bool visible = GUIWindow::Update(point, held, pressed);
    bool thumbResult = thumb->Update(point, held, pressed);
    // While hidden or disabled, the slider keeps its value and its state.
    if (!visible || !thumbResult || state == Disabled) {
        return false;
    }
    state = mouseOver ? Highlighted : Normal;
    if (thumb->IsPressed()) {
        GUIPoint a = GetAbsolutePosition();
        float t;
        // The travel is at least 1, which avoids dividing by zero. Horizontally, take absolute x
        // 100, trackMin.x 10, trackMax.x 110, thumbSize.x 20 and the cursor at 170. The default
        // grab is 10, so t = 50/100 = 0.5, which is value 2 with 5 positions.
        if (vertical) {
            float grab = hasGrabOffset ? grabOffset.y : 0.0f;
            t = (point.y - a.y - trackMin.y - grab) / std::max(trackMax.y - trackMin.y, 1.0f);
        } else {
            float grab = hasGrabOffset ? grabOffset.x : thumbSize.x * 0.5f;
            t = (point.x - a.x - trackMin.x - grab) / std::max(trackMax.x - trackMin.x, 1.0f);
        }
        value = ValueForFraction(t);
    }
    return true;
}

float GUISlider::GetFraction() const {
    // A single position has nowhere to travel.
    float f = positions <= 1 ? 0.0f : float(std::min(value, positions - 1)) / float(positions - 1);
    return inverted ? 1 - f : f;
}

GUIPoint GUISlider::GetThumbPosition() const {
    GUIPoint a = GetAbsolutePosition();
    float f = GetFraction();
    return {a.x + trackMin.x + f * (trackMax.x - trackMin.x),
            a.y + trackMin.y + f * (trackMax.y - trackMin.y)};
}

bool GUISlider::Render() {
    bool result = GUIWindow::Render();
    if (Model* thumbModel = thumb->GetModel()) {
        // The thumb's model is drawn as a unit shape, scaled to thumbSize and moved to the value's
        // point.
        GUIPoint p = GetThumbPosition();
        thumbModel->world =
            Matrix4::Translation({p.x, p.y, 0}) * Matrix4::Scaling({thumbSize.x, thumbSize.y, 1});
    }
    thumb->Render();
    if (model) {
        // The track's model shows the frame picked by state: 0 normal, 1 highlighted, 2 disabled.
        ShowFrame(*model, state);
    }
    return result;
}

void GUISlider::SetColour(const Color& c) {
    GUIWindow::SetColour(c);
    thumb->SetColour(c);
}

void GUISlider::RefreshVisibility() {
    GUIWindow::RefreshVisibility();
    // A slider that has just been shown drops any highlight left over from before it was hidden,
    // but a disabled one stays disabled.
    if (justBecameVisible && state != Disabled) {
        state = Normal;
    }
}

void GUISlider::SetEnabled(bool enabled) {
    if (enabled == (state != Disabled)) {
        return;
    }
    state = enabled ? Normal : Disabled;
    thumb->SetEnabled(enabled);
}

bool GUISlider::IsThumbPressed() const {
    return thumb->IsPressed();
}

}  // namespace VarnelEngine
