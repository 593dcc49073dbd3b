#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/contentlib/FontWriter.h"
#include "tools/contentlib/Image.h"

namespace ContentTools {

// Character sets the game's fonts cover.
namespace CharacterSets {
std::vector<uint32_t> Latin1();          // U+0020-007E, U+00A0-00FF
std::vector<uint32_t> LatinExtendedA();  // U+0100-017F
std::vector<uint32_t> Cyrillic();        // U+0400-045F
std::vector<uint32_t> All();             // the three together
}  // namespace CharacterSets

struct FontStyle {
    std::string faceFile;      // a TrueType file, e.g. .../dejavu/DejaVuSans-Bold.ttf
    std::string fallbackFile;  // optional: draws the characters faceFile lacks
    uint32_t cellHeight = 32;  // texels of every cell
    uint32_t pad = 0;          // texels kept free above the ascender and below the descender
    Colour fill = Colour::Hex(0xFFFFFF);
    std::optional<Colour> fillBottom;  // gradient from the ascender line to the baseline
    std::optional<Colour> outline;
    float outlineWidth = 0;      // texels
    std::optional<Colour> glow;  // alpha = strength
    float glowRadius = 0;        // texels
};

// A glyph atlas (32-bit, power-of-two sides, width >= height) with its glyph records.
// The face is scaled so that ascender - descender spans cellHeight - 2 pad texels; every
// cell is cellHeight texels high and as wide as its advance (rounded up), the pen at its
// left edge and the baseline pad + descender texels above its bottom. Cells are packed
// in code order, one texel apart, into the smallest picture that holds them. A record's
// advance is the face's advance in texels / cellHeight, in units of the font size.
struct RasterFont {
    Image atlas;
    std::vector<Glyph> glyphs;
    std::vector<uint32_t> missing;  // requested characters neither face has
};

class FontRasteriser {
public:
    // Where Debian's font packages put their TrueType files, one folder per family
    // (dejavu/ from fonts-dejavu-core, comfortaa/ from fonts-comfortaa).
    static std::string DefaultFontFolder();
    // Throws std::runtime_error when a face cannot be opened.
    static RasterFont Rasterise(const FontStyle& style, const std::vector<uint32_t>& codes);
};

}  // namespace ContentTools
