/*
 * Pools shadows for butterflies: a detached shadow keeps its model and is handed to the next
 * butterfly, and a model is loaded only when a new shadow is made. The destructor returns each
 * shadow's model to the model manager.
 */
#include "game/ShadowManager.h"

#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"

namespace Dewdrop {

ShadowManager::~ShadowManager() {
    if (models) {
        for (const auto& shadow : shadows) {
            models->Remove(shadow->GetModel());
        }
    }
}

Shadow* ShadowManager::Find(const Item* butterfly) const {
    for (const auto& shadow : shadows) {
        // A null butterfly never matches, so it is not taken for a free shadow, whose owner is
        // also null.
        if (butterfly && shadow->GetOwner() == butterfly) {
            return shadow.get();
        }
    }
    return nullptr;
}

Shadow* ShadowManager::Attach(const Item* butterfly) {
    if (!butterfly) {
        return nullptr;
    }
    if (Shadow* existing = Find(butterfly)) {
        return existing;
    }
    for (const auto& shadow : shadows) {
        if (!shadow->GetOwner()) {
            shadow->SetOwner(butterfly);
            return shadow.get();
        }
    }
    shadows.push_back(std::make_unique<Shadow>());
    if (models) {
        shadows.back()->SetModel(models->Load(kModelName, nullptr, 0));
    }
    shadows.back()->SetOwner(butterfly);
    return shadows.back().get();
}

void ShadowManager::Detach(const Item* butterfly) {
    if (Shadow* shadow = Find(butterfly)) {
        shadow->SetOwner(nullptr);
        // Updating here turns the model off at once rather than on the next UpdateAll.
        shadow->Update(planeHeight);
    }
}

void ShadowManager::UpdateAll() {
    for (const auto& shadow : shadows) {
        shadow->Update(planeHeight);
    }
}

}  // namespace Dewdrop
