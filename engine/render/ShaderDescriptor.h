#pragma once

#include <cstdint>
#include <string>

#include "engine/render/Color.h"

namespace VarnelEngine {

class FileBinary;
class FileManager;
class MessageManager;

// A material as described by a "VESRF" file or built by code: blending and up to two
// texture stages with their textures, addressing, texture matrix and animation.
class ShaderDescriptor {
public:
    static constexpr std::uint32_t kVersion = 211;
    static constexpr std::uint32_t kMaxStages = 2;
    // Descriptor files asking for more frames or cells than this are refused as damaged.
    static constexpr std::uint32_t kMaxFrames = 4096;

    enum Kind : std::uint32_t {
        kSingle = 0,
        kSpriteSheet = 1,
        kColourSequence = 2,
        kOpacitySequence = 3,
        kBothSequences = 4,
    };

    struct Stage {
        std::uint32_t stageFlags = 0;  // bit 0 mip-mapped, bit 1 random phase, bit 2 no texture
        std::uint32_t kind = kSingle;
        std::uint32_t columns = 1;
        std::uint32_t rows = 1;
        std::uint32_t frameCount = 0;
        float framesPerSecond = 0;
        std::string colourTexture;
        std::string opacityTexture;
        std::uint32_t addressU = 0;  // 0 clamp, other wrap
        std::uint32_t addressV = 0;
        float scaleU = 1;
        float scaleV = 1;
        float offsetU = 0;
        float offsetV = 0;
        std::uint32_t currentFrame = 0;
    };

    // The default descriptor: no blending, no stage.
    ShaderDescriptor();
    // Reads "data\" + name. Errors are logged and raised again as Error.
    ShaderDescriptor(FileManager& fileManager, const std::string& name, MessageManager* log);
    ShaderDescriptor(const ShaderDescriptor&) = default;
    ShaderDescriptor& operator=(const ShaderDescriptor&) = default;
    virtual ~ShaderDescriptor() = default;

    // One stage of kind 0 showing the colour picture, blended when an opacity picture is
    // given; the opacity name "32bit" keeps the colour picture's own alpha.
    static ShaderDescriptor MakeTextureDescriptor(const std::string& colourName,
                                                  const std::string& opacityName);

    // Reads the descriptor from an opened file; name gives the folder that texture names
    // without a folder are relative to. FileErrors are logged and raised again as Error.
    void Read(FileBinary& file, const std::string& name, MessageManager* log);

    // Fatal beyond two stages.
    void AddStage(const Stage& stage, MessageManager* log);
    void UpdateNameChecksum();

    std::uint32_t flags = 0;  // bit 0: alpha blending
    Color colours[4];
    float value1 = 0;
    std::uint32_t value2 = 0;
    std::uint32_t srcBlend = 0;
    std::uint32_t dstBlend = 0;
    std::uint32_t stageCount = 0;
    Stage stages[kMaxStages];
    std::uint32_t nameChecksum = 0;

private:
    void ReadFields(FileBinary& file, const std::string& name, MessageManager* log);
};

}  // namespace VarnelEngine
