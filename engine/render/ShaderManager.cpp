/*
 * Owns every ShaderUser, filed in a multimap under its name checksum and listed again in a vector
 * walked each frame. Load and Register copy a descriptor, look among users with the same checksum
 * for one whose textures SharesTextures accepts and reuse its Shader, or else create a new Shader.
 * Each user holds a reference on its Shader, so Remove and the destructor, by deleting users, also
 * free shaders once their last user goes. Update advances the animation of every user.
 */
#include "engine/render/ShaderManager.h"

#include <algorithm>

#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"
#include "engine/kernel/TimerManager.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderUser.h"
#include "engine/render/TextureManager.h"

namespace VarnelEngine {

namespace {
// The log's message kinds hide the exception's name inside the namespace.
using EngineError = class Error;
}  // namespace

ShaderManager::ShaderManager(MessageManager* log, FileManager* fileManager,
                             TimerManager* timerManager, RenderSystem* renderSystem)
    : log(log),
      fileManager(fileManager),
      timerManager(timerManager),
      renderSystem(renderSystem),
      textureManager(std::make_unique<TextureManager>(log, fileManager, renderSystem)) {}

ShaderManager::~ShaderManager() {
    // Users hold the shaders, and shaders hold textures of the texture manager.
    for (auto& entry : users) {
        delete entry.second;
    }
    users.clear();
}

ShaderUser* ShaderManager::Load(const std::string& name) {
    try {
        if (fileManager) {
            // Without a file manager the default descriptor is registered.
            return Register(ShaderDescriptor(*fileManager, name, log));
        }
    } catch (const FatalError&) {
        throw;
    } catch (const EngineError&) {
        // Already logged by the reader.
    }
    return Register(ShaderDescriptor());
}

bool ShaderManager::SharesTextures(const ShaderDescriptor& a, const ShaderDescriptor& b) {
    // Bit 0, blending, does not change which textures are loaded, so it may differ.
    if ((a.flags & ~1u) != (b.flags & ~1u) || a.stageCount != b.stageCount) {
        return false;
    }
    for (unsigned j = 0; j < a.stageCount; ++j) {
        const ShaderDescriptor::Stage& x = a.stages[j];
        const ShaderDescriptor::Stage& y = b.stages[j];
        // Only bits from 2 up are compared, so the mip-mapping and random-phase bits may differ.
        if ((x.stageFlags >> 2) != (y.stageFlags >> 2)) {
            return false;
        }
        // Frame counts matter only when either stage is a sequence; kinds 0 and 1 load a single
        // picture.
        if ((x.kind >= 2 || y.kind >= 2) && (x.kind != y.kind || x.frameCount != y.frameCount)) {
            return false;
        }
        if (x.colourTexture != y.colourTexture || x.opacityTexture != y.opacityTexture) {
            return false;
        }
    }
    return true;
}

ShaderUser* ShaderManager::Register(const ShaderDescriptor& descriptor) {
    ShaderDescriptor copy(descriptor);
    // Recomputed on the copy so a descriptor whose names changed since its last checksum still
    // lands in the right bucket.
    copy.UpdateNameChecksum();
    Shader* shader = nullptr;
    auto range = users.equal_range(copy.nameChecksum);
    for (auto it = range.first; it != range.second; ++it) {
        // The first user in the bucket whose textures match lends its Shader.
        if (SharesTextures(*it->second, copy)) {
            shader = it->second->GetShader();
            break;
        }
    }
    if (!shader) {
        shader = new Shader(log, renderSystem, textureManager.get(), copy);
        // shaderCount counts distinct Shaders, not users.
        ++shaderCount;
    }
    auto* user = new ShaderUser(copy, log, shader);
    users.emplace(copy.nameChecksum, user);
    updated.push_back(user);
    return user;
}

void ShaderManager::Remove(ShaderUser* user) {
    if (user) {
        auto range = users.equal_range(user->nameChecksum);
        for (auto it = range.first; it != range.second; ++it) {
            if (it->second == user) {
                users.erase(it);
                // Users mostly go in the reverse order they came.
                auto kept = std::find(updated.rbegin(), updated.rend(), user);
                if (kept != updated.rend()) {
                    *kept = updated.back();
                    updated.pop_back();
                }
                // Checked before the delete below, since the user's destructor drops the count to
                // 0 and deletes the Shader.
                if (user->GetShader() && user->GetShader()->userCount == 1) {
                    --shaderCount;
                }
                delete user;
                return;
            }
        }
    }
    // Reached for a null user or one not found in its bucket.
    const std::string text = "Shader Manager: Failed to remove shader";
    if (log) {
        log->Fatal(text);
    }
    throw FatalError(text);
}

void ShaderManager::Update() {
    // Without a timer the time step is 0 and no animation advances.
    Update(timerManager ? timerManager->GetFrameTime() : 0.0f);
}

void ShaderManager::Update(float frameTime) {
    for (ShaderUser* user : updated) {
        user->Update(frameTime);
    }
}

}  // namespace VarnelEngine
