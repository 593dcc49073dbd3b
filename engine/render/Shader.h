#pragma once

#include <string>
#include <vector>

#include "engine/render/ShaderDescriptor.h"

namespace VarnelEngine {

class MessageManager;
class RenderSystem;
class ShaderUser;
class Texture2D;
class TextureManager;

// The shared, loaded part of a material: the textures of every stage and frame. Users with
// the same textures share one Shader.
class Shader {
public:
    Shader(MessageManager* log, RenderSystem* renderSystem, TextureManager* textureManager,
           const ShaderDescriptor& descriptor);
    virtual ~Shader();

    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // Brings the render state up to the user's blending, textures, filters, addressing and
    // texture matrices.
    void Apply(const ShaderUser& user) const;

    // Null for a stage without texture or a frame out of range.
    Texture2D* GetTexture(unsigned stage, unsigned frame) const;
    std::size_t GetFrameCount(unsigned stage) const { return textures[stage].size(); }

    // name with its last digits before the extension replaced by frame, zero-padded to the
    // number of digits of frameCount: ("flame10.jpg", 3, 12) gives "flame03.jpg".
    static std::string FrameName(const std::string& name, unsigned frame, unsigned frameCount);

    unsigned userCount = 0;

private:
    MessageManager* log;
    RenderSystem* renderSystem;
    TextureManager* textureManager;
    std::vector<Texture2D*> textures[ShaderDescriptor::kMaxStages];
};

}  // namespace VarnelEngine
