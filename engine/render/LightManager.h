#pragma once

#include <vector>

#include "engine/render/Color.h"
#include "engine/render/Light.h"

namespace VarnelEngine {

class MessageManager;
class RenderSystem;

// Owns the lights and the scene's ambient colour.
class LightManager {
public:
    LightManager(RenderSystem* renderSystem, MessageManager* log);
    ~LightManager();

    LightManager(const LightManager&) = delete;
    LightManager& operator=(const LightManager&) = delete;

    // The light gets the smallest light number no existing light uses.
    Light* Create();
    void Delete(Light* light);
    // Once per frame: ambient through the cache, then every light refreshed.
    void Update();
    void Enable(bool on);

    unsigned GetLightCount() const { return static_cast<unsigned>(used.size()); }

    Color ambient{0, 0, 0, 1};

private:
    RenderSystem* renderSystem;
    MessageManager* log;
    std::vector<Light*> slots;
    std::vector<unsigned> freeSlots;
    std::vector<unsigned> used;
};

}  // namespace VarnelEngine
