/*
 * Shows an animated marker on the selected cell and fades it out once the selection moves on.
 * Update steps each live selection through the Appear, Hold and Vanish clips, sets the marker's
 * alpha from the clip clock and returns retired markers to the pool. The markers vector owns every
 * marker; the pool and the live selections only point into it.
 */
#include "game/CellSelectionManager.h"

#include <algorithm>

#include "engine/math/Matrix4.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "game/Cell.h"

namespace Dewdrop {

namespace {
constexpr const char* kMarkerModel = "game_objects\\cell\\cell_select.mlf";
// Frame ranges of the Appear, Hold and Vanish clips, indexed by Clip.
constexpr int kClipFirst[3] = {0, 10, 40};
constexpr int kClipLast[3] = {10, 40, 50};
}  // namespace

CellSelectionManager::CellSelectionManager(VarnelEngine::ModelManager* models) : models(models) {
    for (unsigned i = 0; i < kStartPool; ++i) {
        pool.push_back(TakeMarker());
    }
}

CellSelectionManager::~CellSelectionManager() {
    if (models) {
        for (const auto& marker : markers) {
            models->Remove(marker->model);
        }
    }
}

SelectionMarker* CellSelectionManager::TakeMarker() {
    // A pooled marker is reused only once kStartPool markers exist, so each call from the
    // constructor builds a new one.
    if (!pool.empty() && markers.size() >= kStartPool) {
        SelectionMarker* marker = pool.back();
        pool.pop_back();
        return marker;
    }
    VarnelEngine::Model* model = models ? models->Load(kMarkerModel, nullptr, 0) : nullptr;
    // Without a model the clock gets 51 frames, enough for the last clip's end frame 50.
    const unsigned frames =
        model ? model->GetFrameCount() : static_cast<unsigned>(kClipLast[2] + 1);
    auto marker = std::make_unique<SelectionMarker>(frames);
    marker->model = model;
    // A model with fewer frames than the clips name keeps every clip inside its frames.
    const int lastFrame = static_cast<int>(frames) - 1;
    for (int clip = 0; clip < 3; ++clip) {
        marker->animation.AddRange(clip, std::min(kClipFirst[clip], lastFrame),
                                   std::min(kClipLast[clip], lastFrame));
    }
    markers.push_back(std::move(marker));
    Show(*markers.back(), nullptr, false);
    return markers.back().get();
}

void CellSelectionManager::Play(SelectionMarker& marker, int clip, bool loop) {
    marker.animation.currentRange = clip;
    marker.animation.clock = 0.0f;
    marker.animation.speed = kClipSpeed;
    marker.animation.looping = loop;
    marker.animation.playing = true;
    marker.animation.Update(0.0f);
}

void CellSelectionManager::Show(SelectionMarker& marker, const Cell* cell, bool visible) {
    VarnelEngine::Model* model = marker.model;
    if (!model) {
        return;
    }
    model->SetActive(visible);
    if (cell) {
        model->world = VarnelEngine::Matrix4::Translation(cell->GetCentre());
    }
    if (model->animation) {
        // The marker's own clock drives the model; the model only derives its frames.
        *model->animation = marker.animation;
        model->animation->playing = false;
    }
}

void CellSelectionManager::Update(const Cell* selected, float dt) {
    bool shown = false;
    for (const auto& selection : live) {
        // With no cell selected, every selection turns inactive and so vanishes.
        selection->active = selected && selection->cell == selected;
        SelectionMarker& marker = *selection->marker;
        VarnelEngine::AnimationControl& animation = marker.animation;
        animation.Update(dt);
        // An ended Vanish retires the selection; an ended Appear moves to a looping Hold if still
        // active, else to Vanish; a Hold whose cell lost the selection goes straight to Vanish.
        if (animation.currentRange == Vanish && !animation.playing) {
            selection->alive = false;
        } else if (!animation.playing) {
            Play(marker, selection->active ? Hold : Vanish, selection->active);
        } else if (animation.currentRange == Hold && !selection->active) {
            Play(marker, Vanish, false);
        }
        const auto [first, last] = animation.GetRange(animation.currentRange);
        // Appear spans frames 0 to 10, so clock 5 gives alpha 0.5; the max with 1 keeps a
        // one-frame range from dividing by zero.
        const float span = static_cast<float>(std::max(last - first, 1));
        const float progress = std::clamp(animation.clock / span, 0.0f, 1.0f);
        marker.alpha = animation.currentRange == Appear   ? progress
                       : animation.currentRange == Vanish ? 1.0f - progress
                                                          : 1.0f;
        if (selection->alive) {
            Show(marker, nullptr, true);
            // Records that the selected cell already has an active marker, so no second one is
            // added below.
            shown = shown || selection->active;
        }
    }
    // Retired selections are erased after the loop, and their markers are hidden and pooled.
    for (auto it = live.begin(); it != live.end();) {
        if (!(*it)->alive) {
            Show(*(*it)->marker, nullptr, false);
            pool.push_back((*it)->marker);
            it = live.erase(it);
        } else {
            ++it;
        }
    }
    // A selected cell without an active marker gets a new selection that starts Appear at alpha 0.
    if (selected && !shown) {
        auto selection = std::make_unique<CellSelection>();
        selection->cell = selected;
        selection->active = true;
        selection->marker = TakeMarker();
        Play(*selection->marker, Appear, false);
        selection->marker->alpha = 0.0f;
        Show(*selection->marker, selected, true);
        live.push_back(std::move(selection));
    }
}

}  // namespace Dewdrop
