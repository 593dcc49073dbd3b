// Seed font: one DejaVu Sans atlas covering Latin-1, Latin Extended-A and Cyrillic,
// used by every font id of the English table at the sizes the screens expect.
#include "tools/contentlib/ContentRegistry.h"
#include "tools/contentlib/FontRasteriser.h"
#include "tools/contentlib/ImageWriter.h"

using namespace ContentTools;

CONTENT_GENERATOR(seed_fonts) {
    FontStyle style;
    style.faceFile = ctx.fontFolder + "/DejaVuSans.ttf";
    style.cellHeight = 32;
    style.atlasWidth = 512;
    const RasterFont font = FontRasteriser::Rasterise(style, CharacterSets::All());
    ctx.tree.Add("ui\\fonts\\seed.fnt", FontWriter::Write(font.glyphs));
    ctx.tree.Add("ui\\fonts\\seed.tga", ImageWriter::Tga(font.atlas));

    // Ids: 0 console, 1 captions, 2 body, 3-5 lists, 6 edit box, 7-9 main menu, 10 scores.
    const float sizes[11] = {14, 22, 17, 18, 18, 18, 22, 22, 22, 22, 22};
    std::vector<FontTableEntry> table;
    for (float size : sizes) {
        FontTableEntry e;
        e.fontFile = "ui\\fonts\\seed.fnt";
        e.colourTexture = "ui\\fonts\\seed.tga";
        e.alphaTexture = "32bit";
        e.size = size;
        e.spaceWidth = 0.3f;
        table.push_back(e);
    }
    ctx.tree.Add("ui\\fonts\\en.ini", FontTableWriter::Write(table, 0));
}
