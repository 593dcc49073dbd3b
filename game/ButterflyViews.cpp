/*
 * Gives each butterfly its own model, loaded the first time the butterfly is shown and stored by
 * the item's address until destruction. Update, run after the pool update, hides the models of
 * hidden or dead butterflies and moves the others to the butterfly's position and heading. It also
 * sets their clip and clock from the butterfly and copies its alpha into both the alpha map and
 * the model's first colour.
 */
#include "game/ButterflyViews.h"

#include <algorithm>
#include <numbers>
#include <string>

#include "engine/math/Matrix4.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ShaderDescriptor.h"
#include "game/ButterflyAtlas.h"
#include "game/Item.h"
#include "game/ItemManager.h"

namespace Dewdrop {

using VarnelEngine::Matrix4;
using VarnelEngine::Model;

namespace {
// Frame ranges of the butterfly model's clips.
constexpr int kClipFirst[6] = {0, 10, 15, 25, 60, 70};
// Each clip ends on the frame where the next begins.
constexpr int kClipLast[6] = {10, 15, 25, 60, 70, 75};
}  // namespace

ButterflyViews::ButterflyViews(const ItemManager& items, VarnelEngine::ModelManager& models)
    : items(items), models(models) {}

ButterflyViews::~ButterflyViews() {
    for (const auto& [item, model] : views) {
        models.Remove(model);
    }
}

Model* ButterflyViews::MakeModel(const Item& item) {
    // Each first showing loads a separate model, then swaps its shader for the atlas square of the
    // butterfly's colour.
    Model* model = models.Load(kModelName, nullptr, 0);
    model->ReplaceShaderDescriptor(ButterflyAtlas::WingsShader(item.GetColor()));
    if (model->animation) {
        // Clips past the model's last frame stay on it.
        const int last = static_cast<int>(model->GetFrameCount()) - 1;
        // Example: with 50 frames, last is 49; clip 3 becomes 25..49 and clips 4 and 5 both become
        // 49..49.
        for (int clip = 0; clip < 6; ++clip) {
            model->animation->AddRange(clip, std::min(kClipFirst[clip], last),
                                       std::min(kClipLast[clip], last));
        }
    }
    views[&item] = model;
    return model;
}

Model* ButterflyViews::GetModel(const Item* item) const {
    auto it = views.find(item);
    return it != views.end() ? it->second : nullptr;
}

float ButterflyViews::GetAlpha(const Item* item) const {
    auto it = alphas.find(item);
    // 0 for a butterfly never shown.
    return it != alphas.end() ? it->second : 0.0f;
}

void ButterflyViews::Update() {
    for (const auto& owned : items.GetItems()) {
        const Item& item = *owned;
        Model* model = GetModel(&item);
        const bool shown = item.IsVisible() && item.IsAlive();
        // The model is only deactivated, not removed, and its alpha entry keeps its last value.
        if (!shown) {
            if (model) {
                model->SetActive(false);
            }
            continue;
        }
        if (!model) {
            model = MakeModel(item);
        }
        model->SetActive(true);
        model->world = Matrix4::Translation(item.GetPosition()) *
                       Matrix4::RotationZ(item.GetHeading() + std::numbers::pi_v<float> / 2);
        // A negative clip leaves the animation as it was.
        if (model->animation && item.GetClip() >= 0) {
            // The butterfly's clip clock drives the model; the model only derives frames.
            VarnelEngine::AnimationControl& animation = *model->animation;
            animation.currentRange = item.GetClip();
            animation.clock = item.GetClipClock();
            animation.looping = item.IsClipLooping();
            // Not playing, and updated with zero time, so the frame comes from the copied clock
            // alone and the model's own clock never advances.
            animation.playing = false;
            animation.Update(0.0f);
        }
        alphas[&item] = item.GetAlpha();
        if (model->privateDescriptor) {
            model->privateDescriptor->colours[0].a = item.GetAlpha();
        }
    }
}

}  // namespace Dewdrop
