#pragma once

#include <map>
#include <string>

namespace VarnelEngine {

class FileManager;
class Image;
class MessageManager;
class RenderSystem;
class Texture2D;

// Shares textures by a key built from the colour picture, the optional opacity picture and
// the mip-map choice, and counts references. Textures read from files can read their picture
// again, so the manager lets go of the ones nobody draws: their decoded pictures and device
// copies would otherwise stay in memory for the whole run.
class TextureManager {
public:
    enum LoadFlags : unsigned { kWithOpacity = 1, kMipMapped = 2 };
    // About five seconds at 60 frames per second: nothing drawn now and then within a scene
    // goes, and the last screen's small pictures go soon after it.
    static constexpr unsigned kIdleFramesBeforeEviction = 300;
    // Read again within a millisecond or so; a larger picture would make a visible hitch if
    // it came back in the middle of play, so those go only when a screen is left.
    static constexpr unsigned kMaxTexelsEvictedInPlay = 256 * 256;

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

    // Main thread, once per frame after drawing: counts the frame and evicts the textures of
    // at most maxTexels texels not bound for idleFrames frames (a texture still set on a
    // stage counts as bound). Textures without a picture source are never evicted.
    void EndFrame(unsigned idleFrames = kIdleFramesBeforeEviction,
                  unsigned maxTexels = kMaxTexelsEvictedInPlay);
    // Main thread, when a screen is left for a load: evicts every texture not bound in the
    // last frame, before the load decodes the next screen's pictures.
    void EvictUnused() { Sweep(1, ~0u); }
    const std::map<std::string, Texture2D*>& GetTextures() const { return textures; }

    // "data\" + name unless absolute, in lower case.
    static std::string NormalizeName(const std::string& name);
    static std::string MakeKey(const std::string& colour, const std::string& opacity,
                               unsigned flags);

private:
    // Reads the colour picture and applies the opacity picture as Load describes; false when
    // the colour picture cannot be read. A first load warns about sizes and depths and falls
    // back to the checkerboard; a later read just fails.
    bool ReadPicture(const std::string& colour, const std::string& opacity, unsigned flags,
                     Image& picture, bool firstLoad) const;
    void Sweep(unsigned idleFrames, unsigned maxTexels);

    MessageManager* log;
    FileManager* fileManager;
    RenderSystem* renderSystem;
    std::map<std::string, Texture2D*> textures;
    unsigned frame = 0;
};

}  // namespace VarnelEngine
