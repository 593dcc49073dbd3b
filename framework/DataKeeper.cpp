/*
 * Sets up and releases the keeper. Managers are copied from the engine once, prefetched textures
 * are prepared on Finish, and the destructor releases the four owned lists.
 */
#include "framework/DataKeeper.h"

#include "engine/kernel/Engine.h"
#include "engine/render/Model.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/ShaderUser.h"
#include "engine/render/SpriteGroup.h"
#include "engine/render/Texture2D.h"

namespace GameFramework {

DataKeeper::DataKeeper(VarnelEngine::Engine* engine) : engine(engine) {
    // With a null engine every manager pointer stays null.
    if (engine) {
        messageManager = engine->messageManager;
        fileManager = engine->fileManager;
        shaderManager = engine->shaderManager;
        modelManager = engine->modelManager;
        spriteGroupManager = engine->spriteGroupManager;
        particleSystemManager = engine->particleSystemManager;
    }
}

void DataKeeper::Prefetch(VarnelEngine::Texture2D* texture) {
    if (texture) {
        prefetched.push_back(texture);
    }
}

void DataKeeper::Finish() {
    for (VarnelEngine::Texture2D* texture : prefetched) {
        // The list is not cleared, so a second Finish prepares the same textures again.
        texture->Prefetch();
    }
}

DataKeeper::~DataKeeper() {
    // Without a shader manager the shader users are only dropped from the list, not removed
    // through it.
    if (shaderManager) {
        for (VarnelEngine::ShaderUser* user : shaders) {
            shaderManager->Remove(user);
        }
    }
    shaders.clear();
    for (VarnelEngine::Model* model : models) {
        delete model;
    }
    models.clear();
    for (VarnelEngine::SpriteGroup* group : spriteGroups) {
        delete group;
    }
    spriteGroups.clear();
    for (VarnelEngine::ParticleSystem* system : particleSystems) {
        delete system;
    }
    particleSystems.clear();
}

}  // namespace GameFramework
