/*
 * Loads templates with a fallback to the default system and keeps running copies in an
 * ObjectManager that deletes them when it is destroyed. Update steps every copy, then deactivates
 * the model of each hide-list system that has finished and drops it from that list. Remove takes a
 * system off the hide list before deleting it, so Update never reaches a freed pointer.
 */
#include "engine/render/ParticleSystemManager.h"

#include <algorithm>

#include "engine/files/FileManager.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"
#include "engine/render/Model.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/SpriteGroupManager.h"

namespace VarnelEngine {

ParticleSystemManager::ParticleSystemManager(MessageManager* log, FileManager* fileManager,
                                             TimerManager* timers,
                                             SpriteGroupManager* spriteGroupManager)
    : log(log), fileManager(fileManager), timers(timers), spriteGroupManager(spriteGroupManager) {}

ParticleSystemManager::~ParticleSystemManager() = default;

ParticleSystem* ParticleSystemManager::Load(const std::string& name, Camera* camera) {
    ParticleSystemFile parameters;
    ShaderDescriptor descriptor;
    try {
        // A file error is logged and turned into Error, so the outer handler swaps in the default
        // parameters and descriptor; a shader failure alone keeps the file's parameters with a
        // default descriptor.
        try {
            auto file = fileManager->OpenBinary(FileManager::MakeDataPath(name), false, true);
            parameters = ParticleSystemFile::Read(*file, name);
        } catch (const FileError& e) {
            if (log) {
                log->Error(e.text);
            }
            throw Error(e.text);
        }
        try {
            descriptor =
                ShaderDescriptor(*fileManager, FileManager::SetExtension("srf", name), log);
        } catch (const FatalError&) {
            throw;
        } catch (const Error&) {
            descriptor = ShaderDescriptor();  // already logged by the reader
        }
    } catch (const FatalError&) {
        throw;
    } catch (const Error&) {
        parameters = ParticleSystemFile();
        descriptor = ShaderDescriptor();
    }
    return new ParticleSystem(log, timers, spriteGroupManager, parameters, descriptor, camera);
}

ParticleSystem* ParticleSystemManager::Copy(const ParticleSystem& source) {
    auto* system = new ParticleSystem(source);
    systems.Add(system);
    return system;
}

void ParticleSystemManager::Remove(ParticleSystem* system) {
    if (!systems.Remove(system)) {
        return;
    }
    std::erase(hideList, system);
    delete system;
}

void ParticleSystemManager::Release(ParticleSystem* system) {
    if (systems.Contains(system)) {
        Remove(system);
    } else {
        delete system;
    }
}

void ParticleSystemManager::HideWhenFinished(ParticleSystem* system) {
    if (systems.Contains(system) &&
        std::find(hideList.begin(), hideList.end(), system) == hideList.end()) {
        hideList.push_back(system);
    }
}

void ParticleSystemManager::Update() {
    systems.ForEach([](ParticleSystem* system) { system->Update(); });
    // Once its model is inactive, Update(dt) returns early, so the system stays frozen until the
    // model is activated again.
    std::erase_if(hideList, [](ParticleSystem* system) {
        if (system->IsEmitting() || system->GetLiveCount() != 0) {
            return false;
        }
        system->GetModel()->SetActive(false);
        return true;
    });
}

}  // namespace VarnelEngine
