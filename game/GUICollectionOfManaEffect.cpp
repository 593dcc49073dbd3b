/*
 * Moves mana along a quadratic Bézier curve over kFlightTime seconds: from the start point to the
 * bar end, pulled toward a control point offset by -180 in x and +250 in y from the end.
 */
#include "game/GUICollectionOfManaEffect.h"

#include <algorithm>

namespace Dewdrop {

void GUICollectionOfManaEffect::Start(GuiPoint from, GuiPoint barEnd) {
    p0 = from;
    p2 = barEnd;
    p1 = {barEnd.x - 180.0f, barEnd.y + 250.0f};
    age = 0.0f;
    finished = false;
}

void GUICollectionOfManaEffect::Update(float dt) {
    if (finished) {
        return;
    }
    age += dt;
    if (age > kFlightTime) {
        finished = true;
    }
}

GuiPoint GUICollectionOfManaEffect::PointAt(float t) const {
    const float u = std::clamp(t / kFlightTime, 0.0f, 1.0f);
    // These are the Bernstein weights; for example at age 0.6, u is 0.5 and the weights are 0.25,
    // 0.5 and 0.25.
    const float a = (1 - u) * (1 - u), b = 2 * u * (1 - u), c = u * u;
    return {a * p0.x + b * p1.x + c * p2.x, a * p0.y + b * p1.y + c * p2.y};
}

}  // namespace Dewdrop
