/*
 * Keeps a butterfly's shadow in step with its owner and pushes that state to an optional drawn
 * model. Update copies the owner's clip, position, heading and height-based alpha, then
 * ApplyToModel sets the model's shader, placement, frame and transparency; with no model only the
 * state is kept.
 */
#include "game/Shadow.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/math/Matrix4.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/Model.h"
#include "engine/render/ShaderDescriptor.h"
#include "game/ButterflyAtlas.h"
#include "game/Item.h"

namespace Dewdrop {

float Shadow::AlphaAt(float ownerZ, float planeHeight) {
    // The first unit of distance counts as none: 26 units from the plane give 1 - 25/50 = 0.5, and
    // 51 units give 0.
    const float value = 1.0f - (std::fabs(ownerZ - planeHeight) - 1.0f) / kFadeDistance;
    // A non-finite result, such as one from a NaN height, gives 0 instead of going through the
    // clamp.
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

void Shadow::Update(float planeHeight) {
    if (!owner) {
        // Clearing lastOwner makes the next owner, even the same butterfly again, count as a
        // change, so its silhouette is set anew.
        lastOwner = nullptr;
        visible = false;
        ApplyToModel(false);
        return;
    }
    const bool ownerChanged = owner != lastOwner;
    if (ownerChanged) {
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
    ApplyToModel(ownerChanged);
}

void Shadow::ApplyToModel(bool ownerChanged) {
    if (!model) {
        return;
    }
    // A new owner may first be out of sight (high above, fading in); its silhouette must
    // be set even so.
    if (ownerChanged) {
        model->ReplaceShaderDescriptor(ButterflyAtlas::ShadowShader(color));
    }
    model->SetActive(visible);
    if (!visible) {
        return;
    }
    model->world =
        VarnelEngine::Matrix4::Translation(position) * VarnelEngine::Matrix4::RotationZ(turn);
    if (model->animation && clip >= 0) {
        // Flaps with the owner: the owner's clip clock, frames derived by the model.
        VarnelEngine::AnimationControl& animation = *model->animation;
        if (!animation.HasRange(clip)) {
            static constexpr int kFirst[6] = {0, 10, 15, 25, 60, 70};
            static constexpr int kLast[6] = {10, 15, 25, 60, 70, 75};
            const int last = static_cast<int>(model->GetFrameCount()) - 1;
            // Only clips 0 to 5 have a frame table; each end is capped at the model's last frame,
            // so clip 3 on a 40-frame model gets frames 25 to 39.
            if (clip < 6) {
                animation.AddRange(clip, std::min(kFirst[clip], last), std::min(kLast[clip], last));
            }
        }
        animation.currentRange = clip;
        animation.clock = owner->GetClipClock();
        animation.looping = owner->IsClipLooping();
        // The clock comes from the owner each frame; with playing off and no elapsed time, the
        // update only turns that clock into a frame.
        animation.playing = false;
        animation.Update(0.0f);
    }
    if (model->privateDescriptor) {
        model->privateDescriptor->colours[0].a = alpha;
    }
}

}  // namespace Dewdrop
