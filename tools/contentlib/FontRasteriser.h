#pragma once

#include <cstdint>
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
    std::string faceFile;                // a TrueType file, e.g. DejaVuSans-Bold.ttf
    uint32_t cellHeight = 32;            // texels from descent to ascent: every cell's height
    uint32_t atlasWidth = 512;           // power of two
    Colour top = Colour::Hex(0xFFFFFF);  // fill, vertical gradient over the cell
    Colour bottom = Colour::Hex(0xFFFFFF);
    Colour outline = Colour::Hex(0x000000, 0);  // alpha 0: no outline
    uint32_t outlineRadius = 0;                 // texels
};

// A glyph atlas (RGBA, power-of-two sides) with its glyph records. Every cell spans
// the full line height and is exactly advance x cell height texels wide, so the quad
// the game draws (advance x size by size) shows the glyph undistorted; cells are one
// texel apart for bilinear filtering.
struct RasterFont {
    Image atlas;
    std::vector<Glyph> glyphs;
    std::vector<uint32_t> missing;  // requested characters the face does not have
};

class FontRasteriser {
public:
    // The folder of the DejaVu fonts (fonts-dejavu-core).
    static std::string DefaultFontFolder();
    // Throws std::runtime_error when the face cannot be opened.
    static RasterFont Rasterise(const FontStyle& style, const std::vector<uint32_t>& codes);
};

}  // namespace ContentTools
