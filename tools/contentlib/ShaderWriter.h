#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ContentTools {

// Blend factor codes of the render system.
namespace Blend {
constexpr uint32_t One = 1;
constexpr uint32_t SrcAlpha = 4;
constexpr uint32_t InvSrcAlpha = 5;
}  // namespace Blend

struct ShaderStage {
    uint32_t stageFlags = 0;  // bit 0 mip-mapped, bit 1 random start phase, bit 2 no texture
    uint32_t kind = 0;        // 0 one texture, 1 sprite sheet, 2/3/4 frame sequences
    uint32_t frameCount = 0;  // kinds 1-4
    float framesPerSecond = 0;
    uint32_t columns = 1, rows = 1;       // kind 1
    std::string colourTexture;            // lower case; without "\" relative to the .srf folder
    std::string opacityTexture;           // empty: none
    uint32_t addressU = 0, addressV = 0;  // 0 clamp, else wrap
    float scaleU = 1, scaleV = 1, offsetU = 0, offsetV = 0;
};

// Everything a "VESRF" file holds.
struct ShaderData {
    uint32_t flags = 0;  // bit 0 alpha blending
    float colours[4][4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}};
    float value1 = 0;
    uint32_t value2 = 0;
    uint32_t srcBlend = 0, dstBlend = 0;
    std::vector<ShaderStage> stages;  // 0 to 2

    // No stage, no blending: for layout-only models.
    static ShaderData Empty();
    // One clamped texture; with an opacity picture (or "" + a 32-bit picture and
    // blended = true) blending 4/5 and mip-mapping.
    static ShaderData Texture(const std::string& colour, const std::string& opacity = "",
                              bool blended = false);
    // Additive glow (4/1) for particles and sparkles.
    static ShaderData Additive(const std::string& colour, const std::string& opacity = "");
    // A state sheet of columns x rows cells shown by the code (0 frames per second).
    static ShaderData StateSheet(const std::string& colour, const std::string& opacity,
                                 uint32_t columns, uint32_t rows, uint32_t frames);
};

// Writes "VESRF" version 211 files; throws std::invalid_argument on more than two
// stages or names the reader would change (upper case).
class ShaderWriter {
public:
    static constexpr uint32_t version = 211;
    static std::vector<uint8_t> Write(const ShaderData& shader);
};

}  // namespace ContentTools
