#pragma once

#include <vector>

namespace VarnelEngine {
class Engine;
class MessageManager;
class FileManager;
class ShaderManager;
class ModelManager;
class SpriteGroupManager;
class ParticleSystemManager;
class ShaderUser;
class Model;
class SpriteGroup;
class Texture2D;
class ParticleSystem;
}  // namespace VarnelEngine

namespace GameFramework {

// A set of assets loaded together, usually on a worker thread (see GUILoadingWindowBase).
// Whatever the holder keeps in its own members it also enters in one of the four lists; the
// lists alone decide what is released.
class DataKeeper {
public:
    // engine may be null (tests): no managers, nothing to release through them.
    explicit DataKeeper(VarnelEngine::Engine* engine);
    // Releases shaders (through the shader manager), then models, sprite groups and
    // particle templates.
    virtual ~DataKeeper();

    DataKeeper(const DataKeeper&) = delete;
    DataKeeper& operator=(const DataKeeper&) = delete;

    // Loads everything on the calling thread.
    virtual void Load() = 0;
    void Start() { Load(); }
    // A texture the screen after the load shows at once (borrowed; it must outlive the
    // load). Finish reads it again if the load evicted it.
    void Prefetch(VarnelEngine::Texture2D* texture);
    // Main thread, once the load is done: prepares the prefetched textures.
    void Finish();

    const std::vector<VarnelEngine::ShaderUser*>& GetShaders() const { return shaders; }
    const std::vector<VarnelEngine::Model*>& GetModels() const { return models; }
    const std::vector<VarnelEngine::SpriteGroup*>& GetSpriteGroups() const { return spriteGroups; }
    const std::vector<VarnelEngine::ParticleSystem*>& GetParticleSystems() const {
        return particleSystems;
    }

protected:
    VarnelEngine::Engine* engine;
    VarnelEngine::MessageManager* messageManager = nullptr;
    VarnelEngine::FileManager* fileManager = nullptr;
    VarnelEngine::ShaderManager* shaderManager = nullptr;
    VarnelEngine::ModelManager* modelManager = nullptr;
    VarnelEngine::SpriteGroupManager* spriteGroupManager = nullptr;
    VarnelEngine::ParticleSystemManager* particleSystemManager = nullptr;

    std::vector<VarnelEngine::ShaderUser*> shaders;  // removed through the shader manager
    std::vector<VarnelEngine::Model*> models;        // unlisted models, deleted
    std::vector<VarnelEngine::SpriteGroup*> spriteGroups;
    std::vector<VarnelEngine::ParticleSystem*> particleSystems;  // templates, deleted
    std::vector<VarnelEngine::Texture2D*> prefetched;
};

}  // namespace GameFramework
