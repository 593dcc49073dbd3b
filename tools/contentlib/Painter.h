#pragma once

#include <cstdint>
#include <functional>

#include "tools/contentlib/Image.h"

namespace ContentTools {

// Procedural painting: pictures are functions of (u, v) in [0, 1], v up, sampled at
// texel centres. Noise is a seeded hash, so every run paints the same bytes.
class Painter {
public:
    using Shader = std::function<Colour(float u, float v)>;

    static void Paint(Image& image, const Shader& shader);
    // Supersampled (n x n per texel) for smooth signed-distance edges.
    static void PaintSmooth(Image& image, const Shader& shader, uint32_t n = 3);

    // Value noise in [0, 1] with a lattice of the given frequency, tiling over [0, 1).
    static float Noise(float u, float v, uint32_t frequency, uint32_t seed);
    // Sum of octaves of Noise, normalised to [0, 1].
    static float Fractal(float u, float v, uint32_t frequency, uint32_t octaves, uint32_t seed);

    // Signed distances (negative inside).
    static float Circle(float x, float y, float cx, float cy, float r);
    static float RoundedRect(float x, float y, float cx, float cy, float halfW, float halfH,
                             float radius);
    static float Hexagon(float x, float y, float cx, float cy, float r);
    // Coverage of a shape from its distance with a soft edge of the given width.
    static float Fill(float distance, float softness);
    static float SmoothStep(float e0, float e1, float x);
};

// The art direction's colours.
namespace Palette {
inline const Colour NightTeal = Colour::Hex(0x0E2A2F);
inline const Colour Moss = Colour::Hex(0x2F5D3A);
inline const Colour DewBlue = Colour::Hex(0x8FD3E8);
inline const Colour PaleGold = Colour::Hex(0xF2D27A);
inline const Colour Bark = Colour::Hex(0x5A3E2B);
inline const Colour Cream = Colour::Hex(0xF6F1DC);
// Butterfly colours 0-4, each with its own wing pattern.
inline const Colour Crimson = Colour::Hex(0xE0453A);    // spots
inline const Colour Amber = Colour::Hex(0xF2A531);      // stripes
inline const Colour LeafGreen = Colour::Hex(0x6CC04A);  // rings
inline const Colour SkyBlue = Colour::Hex(0x3FA7E0);    // crescents
inline const Colour Violet = Colour::Hex(0x9B5FD6);     // veins
inline const Colour Butterflies[5] = {Crimson, Amber, LeafGreen, SkyBlue, Violet};
}  // namespace Palette

}  // namespace ContentTools
