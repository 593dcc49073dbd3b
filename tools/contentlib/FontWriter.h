#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ContentTools {

struct Glyph {
    uint16_t code = 0;     // one UTF-16 code unit
    float u = 0, v = 0;    // left and bottom edge in the texture (v from the bottom)
    float du = 0, dv = 0;  // extent in texture coordinates
    float advance = 0;     // cell width in units of the font size
};

// Writes "VEFNT" version 201 files: a glyph count, then 22-byte glyph records.
class FontWriter {
public:
    static constexpr uint32_t version = 201;
    // Throws std::invalid_argument when a code appears twice (the reader keeps the first).
    static std::vector<uint8_t> Write(const std::vector<Glyph>& glyphs);
};

// One entry of a language's font table ("data\ui\fonts\" + code + ".ini").
struct FontTableEntry {
    std::string fontFile;       // relative to data, e.g. ui\fonts\body.fnt
    std::string colourTexture;  // relative to data
    std::string alphaTexture;   // "32bit" for a picture with its own alpha
    float size = 16;            // GUI units: the height of every glyph quad
    float spaceWidth = 0.3f;    // in units of size
    float spacing = 1;          // factor on every advance
    bool lowercaseAliases = false;
    bool monospace = false;
};

class FontTableWriter {
public:
    static std::vector<uint8_t> Write(const std::vector<FontTableEntry>& fonts,
                                      uint32_t consoleFont);
};

}  // namespace ContentTools
