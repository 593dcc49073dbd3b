#pragma once

#include <string>

namespace VarnelEngine {
class ShaderDescriptor;
}

namespace Dewdrop {

// The one picture holding the five wing sheets and the five shadow silhouettes. Every
// butterfly and shadow shows its own place of it, so a software rasteriser's driver draws
// them all at once instead of once per colour. The content generator lays it out from the
// same places.
class ButterflyAtlas {
public:
    static constexpr unsigned kWidth = 1024;
    static constexpr unsigned kHeight = 512;
    static constexpr unsigned kWingSize = 256;
    static constexpr unsigned kShadowSize = 128;
    static constexpr int kColours = 5;

    // A square of the picture, its corner nearest u = v = 0 in texels (v, like the
    // content's pictures, grows upwards).
    struct Place {
        unsigned x, y, size;
    };

    // Colours 0..4; others are clamped.
    static constexpr Place Wings(int colour) {
        const unsigned c = Clamp(colour);
        return {kWingSize * (c % 4), kWingSize * (c / 4), kWingSize};
    }
    static constexpr Place Shadow(int colour) {
        return {kWingSize + kShadowSize * Clamp(colour), kWingSize, kShadowSize};
    }

    static const std::string& ColourName();
    static const std::string& OpacityName();
    // The blended picture over the place's square of the atlas.
    static VarnelEngine::ShaderDescriptor WingsShader(int colour);
    static VarnelEngine::ShaderDescriptor ShadowShader(int colour);

private:
    static constexpr unsigned Clamp(int colour) {
        return colour < 0 ? 0u : colour >= kColours ? unsigned(kColours - 1) : unsigned(colour);
    }
    static VarnelEngine::ShaderDescriptor ShaderFor(const Place& place);
};

}  // namespace Dewdrop
