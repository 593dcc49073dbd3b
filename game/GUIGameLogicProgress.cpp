/*
 * Keeps a bar's shown fraction and its target inside 0..1; each Update moves the shown value
 * toward the target by at most speed times dt.
 */
#include "game/GUIGameLogicProgress.h"

#include <algorithm>
#include <cmath>

namespace Dewdrop {

namespace {
// NaN and infinities become 0, because clamp alone would pass a NaN through unchanged.
float Fraction(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
}  // namespace

void GUIGameLogicProgress::Set(float v) {
    value = target = Fraction(v);
}

void GUIGameLogicProgress::SetTarget(float v) {
    target = Fraction(v);
}

float GUIGameLogicProgress::Update(float dt) {
    const float before = value;
    const float step = speed * dt;
    value = target > value ? std::min(value + step, target) : std::max(value - step, target);
    value = Fraction(value);
    return std::fabs(value - before);
}

}  // namespace Dewdrop
