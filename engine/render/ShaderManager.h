#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VarnelEngine {

class FileManager;
class MessageManager;
class RenderSystem;
class ShaderDescriptor;
class ShaderUser;
class TextureManager;
class TimerManager;

// Creates shader users, shares one Shader between users with the same textures, advances
// every user's animation once per frame, and owns the texture manager.
class ShaderManager {
public:
    ShaderManager(MessageManager* log, FileManager* fileManager, TimerManager* timerManager,
                  RenderSystem* renderSystem);
    virtual ~ShaderManager();

    ShaderManager(const ShaderManager&) = delete;
    ShaderManager& operator=(const ShaderManager&) = delete;

    // Reads the descriptor file (a content name); a missing or damaged file gives the default
    // descriptor. Never null.
    ShaderUser* Load(const std::string& name);
    ShaderUser* Register(const ShaderDescriptor& descriptor);
    // Fatal for a user that is not registered.
    void Remove(ShaderUser* user);
    // Once per frame, with the timer manager's frame time.
    void Update();
    void Update(float frameTime);

    unsigned GetShaderCount() const { return shaderCount; }
    unsigned GetUserCount() const { return unsigned(users.size()); }
    TextureManager* GetTextureManager() const { return textureManager.get(); }

    // Two descriptors can share a Shader: same flags apart from blending, same stages with
    // the same sequence kinds, frame counts and texture names.
    static bool SharesTextures(const ShaderDescriptor& a, const ShaderDescriptor& b);

private:
    MessageManager* log;
    FileManager* fileManager;
    TimerManager* timerManager;
    RenderSystem* renderSystem;
    std::unique_ptr<TextureManager> textureManager;
    std::multimap<std::uint32_t, ShaderUser*> users;  // by name checksum
    std::vector<ShaderUser*> updated;                 // the same users, walked every frame
    unsigned shaderCount = 0;
};

}  // namespace VarnelEngine
