#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/contentlib/FontRasteriser.h"

namespace ContentTools {

struct FontDefinition {
    std::string name;             // becomes ui\fonts\<name>.fnt and .tga
    FontStyle style;              // faceFile resolved against the font folder
    std::vector<uint32_t> codes;  // the glyph set, ascending
};

// Reads the font description of the content sources: "[glyphs <set>]" sections with
// "include" and "ranges" (hexadecimal code units, single or "a-b"), "[font <name>]"
// sections with face, fallback, cell, pad, glyphs, fill, fill_bottom, outline, outline_width, glow,
// glow_radius; "key = value" lines, "#" comment lines. Throws std::invalid_argument with
// the line number on anything it does not understand.
class FontDescription {
public:
    static std::vector<FontDefinition> Parse(const std::string& text,
                                             const std::string& fontFolder);
};

}  // namespace ContentTools
