// Fonts: every font of content/fonts/fonts.txt rasterised into ui\fonts\<name>.fnt and
// ui\fonts\<name>.tga; the font tables content/fonts/<code>.ini copied to ui\fonts\.
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tools/contentlib/ContentRegistry.h"
#include "tools/contentlib/FontDescription.h"
#include "tools/contentlib/ImageWriter.h"

using namespace ContentTools;

// Stops with an exception at the first font whose face lacks a requested code point. Fonts parsed
// before it have already been added to the tree.
CONTENT_GENERATOR(fonts) {
    const auto folder = ctx.sourceFolder / "fonts";
    std::ifstream in(folder / "fonts.txt", std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read content/fonts/fonts.txt");
    }
    std::ostringstream text;
    // Reading in binary mode hands Parse the whole file with its line endings untranslated.
    text << in.rdbuf();
    for (const auto& font : FontDescription::Parse(text.str(), ctx.fontFolder)) {
        const RasterFont raster = FontRasteriser::Rasterise(font.style, font.codes);
        if (!raster.missing.empty()) {
            std::ostringstream codes;
            for (uint32_t c : raster.missing) {
                // Missing codes are listed in upper-case hex, so code 233 prints as U+E9.
                codes << " U+" << std::hex << std::uppercase << c;
            }
            throw std::runtime_error("font " + font.name + ": the face lacks" + codes.str());
        }
        ctx.tree.Add("ui\\fonts\\" + font.name + ".fnt", FontWriter::Write(raster.glyphs));
        ctx.tree.Add("ui\\fonts\\" + font.name + ".tga", ImageWriter::Tga(raster.atlas));
    }
    // The .ini font tables are copied only after every listed font has rasterised without gaps.
    ctx.tree.AddFiles(folder, "ui\\fonts", ".ini");
}
