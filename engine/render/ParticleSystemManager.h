#pragma once

#include <string>
#include <vector>

#include "engine/render/ObjectManager.h"
#include "engine/render/ParticleSystem.h"

namespace VarnelEngine {

class FileManager;

// Loads particle system templates, makes and removes running copies, updates the copies once
// per frame and hides finished one-shot systems.
class ParticleSystemManager {
public:
    ParticleSystemManager(MessageManager* log, FileManager* fileManager, TimerManager* timers,
                          SpriteGroupManager* spriteGroupManager);
    virtual ~ParticleSystemManager();

    ParticleSystemManager(const ParticleSystemManager&) = delete;
    ParticleSystemManager& operator=(const ParticleSystemManager&) = delete;

    // A template read from the file (the default system on any error); not added to the list,
    // the caller owns it. camera null: the default camera.
    ParticleSystem* Load(const std::string& name, Camera* camera);
    // A running copy of a template, added to the list.
    ParticleSystem* Copy(const ParticleSystem& source);
    // Off the list and the hide list, then destroyed; systems not held are ignored.
    void Remove(ParticleSystem* system);
    // Frees a system the caller holds, whether a running copy on the list or a template from
    // Load (which Remove would ignore).
    void Release(ParticleSystem* system);
    // The system's model is deactivated once it no longer emits and has no live particles.
    void HideWhenFinished(ParticleSystem* system);
    void Update();

    ObjectManager<ParticleSystem>& GetSystems() { return systems; }
    const std::vector<ParticleSystem*>& GetHideList() const { return hideList; }

private:
    MessageManager* log;
    FileManager* fileManager;
    TimerManager* timers;
    SpriteGroupManager* spriteGroupManager;
    ObjectManager<ParticleSystem> systems;
    std::vector<ParticleSystem*> hideList;
};

}  // namespace VarnelEngine
