/*
 * Keeps the device lights in a table of slots: slots holds the pointers, freeSlots the emptied
 * slots kept for reuse, and used the live slots in creation order. Create names each light with
 * the lowest unused light number, and Update pushes the ambient colour before refreshing the
 * lights.
 */
#include "engine/render/LightManager.h"

#include <algorithm>

#include "engine/render/RenderSystem.h"

namespace VarnelEngine {

LightManager::LightManager(RenderSystem* renderSystem, MessageManager* log)
    : renderSystem(renderSystem), log(log) {}

LightManager::~LightManager() {
    // Only live slots are deleted, because emptied slots hold null.
    for (unsigned slot : used) {
        delete slots[slot];
    }
}

Light* LightManager::Create() {
    unsigned number = 0;
    // Linear search from 0: with lights 0, 1 and 3 alive, numbers 0 and 1 are taken, so 2 is
    // chosen.
    for (;;) {
        bool taken = std::any_of(used.begin(), used.end(),
                                 [&](unsigned slot) { return slots[slot]->lightIndex == number; });
        if (!taken) {
            break;
        }
        ++number;
    }
    Light* light = renderSystem->CreateLight(number);
    unsigned slot;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
        slots[slot] = light;
    } else {
        slot = static_cast<unsigned>(slots.size());
        slots.push_back(light);
    }
    used.push_back(slot);
    return light;
}

void LightManager::Delete(Light* light) {
    auto it = std::find_if(used.begin(), used.end(),
                           [&](unsigned slot) { return light && slots[slot] == light; });
    if (it == used.end()) {
        return;
    }
    unsigned slot = *it;
    used.erase(it);
    delete slots[slot];
    slots[slot] = nullptr;
    freeSlots.push_back(slot);
}

void LightManager::Update() {
    renderSystem->SetAmbientColor(ambient);
    for (unsigned slot : used) {
        slots[slot]->Refresh();
    }
}

void LightManager::Enable(bool on) {
    renderSystem->SetLighting(on);
}

}  // namespace VarnelEngine
