/*
 * Serialises glyph records into a binary VEFNT font file, and a language's font entries into a
 * table of words.
 */
#include "tools/contentlib/FontWriter.h"

#include <set>
#include <stdexcept>

#include "tools/contentlib/BinaryWriter.h"
#include "tools/contentlib/TextFileWriter.h"

namespace ContentTools {

std::vector<uint8_t> FontWriter::Write(const std::vector<Glyph>& glyphs) {
    std::set<uint16_t> codes;
    BinaryWriter out("VEFNT", version);
    // The count goes first; each record then holds the code and five floats, 2 + 5 × 4 = 22 bytes.
    out.U32(static_cast<uint32_t>(glyphs.size()));
    for (const auto& g : glyphs) {
        // insert reports false for a code already written, and the whole write is abandoned.
        if (!codes.insert(g.code).second) {
            throw std::invalid_argument("font: character " + std::to_string(g.code) +
                                        " appears twice");
        }
        out.U16(g.code);
        out.F32(g.u);
        out.F32(g.v);
        out.F32(g.du);
        out.F32(g.dv);
        out.F32(g.advance);
    }
    return out.Finish();
}

std::vector<uint8_t> FontTableWriter::Write(const std::vector<FontTableEntry>& fonts,
                                            uint32_t consoleFont) {
    // The console font is an index into the table, so it must name an existing entry; an empty
    // table always fails.
    if (consoleFont >= fonts.size()) {
        throw std::invalid_argument("font table: the console font is not in the table");
    }
    TextFileWriter out(TextFileWriter::Mode::Words);
    out.Value(int64_t(fonts.size()));
    out.Value(int64_t(consoleFont));
    for (const auto& f : fonts) {
        // An empty alpha texture is written as 32bit, meaning the colour texture carries its own
        // alpha; the flags become 1 or 0.
        out.Words({f.fontFile, f.colourTexture, f.alphaTexture.empty() ? "32bit" : f.alphaTexture,
                   TextFileWriter::FormatFloat(f.size), TextFileWriter::FormatFloat(f.spaceWidth),
                   TextFileWriter::FormatFloat(f.spacing), f.lowercaseAliases ? "1" : "0",
                   f.monospace ? "1" : "0"});
    }
    return out.Bytes();
}

}  // namespace ContentTools
