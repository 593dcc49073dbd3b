/*
 * Ages a floating score each frame and derives its size, opacity and height from that age alone;
 * AddPoints folds a later sum into the same text.
 */
#include "game/GUIGameLogicText.h"

#include <algorithm>

namespace Dewdrop {

void GUIGameLogicText::Update(float dt) {
    age += dt;
    if (age > kLifeTime) {
        alive = false;
    }
}

void GUIGameLogicText::AddPoints(int more) {
    points += more;
    text = std::to_string(points);
    text.insert(text.begin(), '+');
    // Pinning anchorY at the current height before rewinding the age keeps a risen text from
    // dropping back to its start.
    if (age > kGrowTime) {
        anchorY = GetY();
        age = kGrowTime;
    }
}

float GUIGameLogicText::GetFontSize() const {
    // Size grows linearly to full over kGrowTime: at age 0.1 it is 22 * 0.1 * 5 = 11, from 0.2 on
    // it stays 22.
    return kFontSize * std::min(age, kGrowTime) * 5.0f;
}

float GUIGameLogicText::GetAlpha() const {
    if (age <= kFadeStart) {
        return 1.0f;
    }
    return std::clamp(1.0f - 2.0f * (age - kFadeStart), 0.0f, 1.0f);
}

float GUIGameLogicText::GetY() const {
    return anchorY + (age > kGrowTime ? kRiseSpeed * (age - kGrowTime) : 0.0f);
}

}  // namespace Dewdrop
