#include "game/Shadow.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/Item.h"

namespace Dewdrop {

float Shadow::AlphaAt(float ownerZ, float planeHeight) {
    const float value = 1.0f - (std::fabs(ownerZ - planeHeight) - 1.0f) / kFadeDistance;
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

void Shadow::Update(float planeHeight) {
    if (!owner) {
        lastOwner = nullptr;
        visible = false;
        return;
    }
    if (owner != lastOwner) {
        color = owner->GetColor();
        lastOwner = owner;
    }
    clip = owner->GetClip();
    playing = owner->IsClipPlaying();
    const VarnelEngine::Vector3& at = owner->GetPosition();
    position = {at.x, at.y, planeHeight};
    turn = owner->GetHeading() + std::numbers::pi_v<float> / 2.0f;
    alpha = AlphaAt(at.z, planeHeight);
    visible = alpha >= 0.0001f && owner->IsVisible();
}

}  // namespace Dewdrop
