#pragma once

#include <map>
#include <string>

namespace VarnelEngine {

class FileManager;
class MessageManager;
class RenderSystem;
class Texture2D;

// Shares textures by a key built from the colour picture, the optional opacity picture and
// the mip-map choice, and counts references.
class TextureManager {
public:
    enum LoadFlags : unsigned { kWithOpacity = 1, kMipMapped = 2 };

    TextureManager(MessageManager* log, FileManager* fileManager, RenderSystem* renderSystem);
    virtual ~TextureManager();

    TextureManager(const TextureManager&) = delete;
    TextureManager& operator=(const TextureManager&) = delete;

    // Names are content names ("data\" is prepended unless absolute); a missing colour picture
    // becomes the checkerboard. Never null.
    Texture2D* Load(const std::string& colourName, const std::string& opacityName, unsigned flags);
    // Destroys the texture with its last reference; unknown textures are ignored.
    void Release(Texture2D* texture);
    unsigned TotalVideoBytes() const;
    const std::map<std::string, Texture2D*>& GetTextures() const { return textures; }

    // "data\" + name unless absolute, in lower case.
    static std::string NormalizeName(const std::string& name);
    static std::string MakeKey(const std::string& colour, const std::string& opacity,
                               unsigned flags);

private:
    MessageManager* log;
    FileManager* fileManager;
    RenderSystem* renderSystem;
    std::map<std::string, Texture2D*> textures;
};

}  // namespace VarnelEngine
