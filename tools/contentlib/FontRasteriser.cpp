#include "tools/contentlib/FontRasteriser.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace ContentTools {

namespace CharacterSets {

namespace {
void Range(std::vector<uint32_t>& out, uint32_t first, uint32_t last) {
    for (uint32_t c = first; c <= last; ++c) {
        out.push_back(c);
    }
}
}  // namespace

std::vector<uint32_t> Latin1() {
    std::vector<uint32_t> out;
    Range(out, 0x20, 0x7E);
    Range(out, 0xA0, 0xFF);
    return out;
}

std::vector<uint32_t> LatinExtendedA() {
    std::vector<uint32_t> out;
    Range(out, 0x100, 0x17F);
    return out;
}

std::vector<uint32_t> Cyrillic() {
    std::vector<uint32_t> out;
    Range(out, 0x400, 0x45F);
    return out;
}

std::vector<uint32_t> All() {
    auto out = Latin1();
    for (auto set : {LatinExtendedA(), Cyrillic()}) {
        out.insert(out.end(), set.begin(), set.end());
    }
    return out;
}

}  // namespace CharacterSets

namespace {

struct Cell {
    uint32_t code;
    uint32_t width;
    std::vector<float> coverage;  // width x height, row 0 at the top
    uint32_t x = 0, y = 0;        // bottom-left corner in the atlas (y from the bottom)
};

class Library {
public:
    Library() {
        if (FT_Init_FreeType(&lib)) {
            throw std::runtime_error("font: FreeType cannot start");
        }
    }
    ~Library() {
        if (face) {
            FT_Done_Face(face);
        }
        FT_Done_FreeType(lib);
    }
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
};

uint32_t NextPowerOfTwo(uint32_t v) {
    uint32_t p = 1;
    while (p < v) {
        p <<= 1;
    }
    return p;
}

}  // namespace

std::string FontRasteriser::DefaultFontFolder() {
    return "/usr/share/fonts/truetype/dejavu";
}

RasterFont FontRasteriser::Rasterise(const FontStyle& style, const std::vector<uint32_t>& codes) {
    Library ft;
    if (FT_New_Face(ft.lib, style.faceFile.c_str(), 0, &ft.face)) {
        throw std::runtime_error("font: cannot open " + style.faceFile);
    }
    FT_Face face = ft.face;
    // Choose the pixel size so that ascent + descent fills the cell height.
    const float lineUnits = float(face->ascender - face->descender);
    const uint32_t pixelSize = std::max<uint32_t>(
        1, uint32_t(std::floor(style.cellHeight * face->units_per_EM / lineUnits)));
    FT_Set_Pixel_Sizes(face, 0, pixelSize);
    const float scale = float(pixelSize) / float(face->units_per_EM);
    const int descent = int(std::ceil(-face->descender * scale));
    const uint32_t H = style.cellHeight;
    const int baseline = descent;  // texels above the cell's bottom edge

    RasterFont result;
    std::vector<Cell> cells;
    std::vector<uint32_t> seen;
    for (uint32_t code : codes) {
        if (code > 0xFFFF || std::find(seen.begin(), seen.end(), code) != seen.end()) {
            continue;
        }
        seen.push_back(code);
        const FT_UInt index = FT_Get_Char_Index(face, code);
        if (index == 0) {
            result.missing.push_back(code);
            continue;
        }
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL)) {
            result.missing.push_back(code);
            continue;
        }
        const FT_GlyphSlot g = face->glyph;
        Cell cell{code, std::max<uint32_t>(1, uint32_t(std::lround(g->advance.x / 64.0))), {}};
        cell.coverage.assign(size_t(cell.width) * H, 0.0f);
        const FT_Bitmap& bm = g->bitmap;
        for (uint32_t r = 0; r < bm.rows; ++r) {
            // Row r of the bitmap lies bitmap_top - r texels above the baseline.
            const int yUp = baseline + g->bitmap_top - 1 - int(r);
            if (yUp < 0 || yUp >= int(H)) {
                continue;
            }
            const uint32_t topRow = H - 1 - uint32_t(yUp);
            for (uint32_t c = 0; c < bm.width; ++c) {
                const int x = g->bitmap_left + int(c);
                if (x < 0 || x >= int(cell.width)) {
                    continue;  // ink beyond the advance would be cut by the quad anyway
                }
                const uint8_t value = bm.buffer[r * bm.pitch + c];
                cell.coverage[topRow * cell.width + x] = value / 255.0f;
            }
        }
        cells.push_back(std::move(cell));
    }

    // Shelf packing in request order, one texel between cells.
    const uint32_t W = style.atlasWidth;
    uint32_t penX = 1, shelf = 0;
    for (auto& c : cells) {
        if (c.width + 2 > W) {
            throw std::runtime_error("font: a glyph is wider than the atlas");
        }
        if (penX + c.width + 1 > W) {
            penX = 1;
            ++shelf;
        }
        c.x = penX;
        c.y = 1 + shelf * (H + 1);  // counted from the top for now
        penX += c.width + 1;
    }
    const uint32_t usedHeight = 1 + (shelf + 1) * (H + 1);
    const uint32_t atlasHeight = NextPowerOfTwo(usedHeight);
    result.atlas = Image(W, atlasHeight, 4);
    Colour clear = style.bottom;
    clear.a = 0;
    result.atlas.Fill(clear);

    const int radius = int(style.outlineRadius);
    const bool outline = radius > 0 && style.outline.a > 0;
    for (auto& c : cells) {
        const uint32_t bottomY = atlasHeight - c.y - H;  // cell's bottom row, from the bottom
        for (uint32_t row = 0; row < H; ++row) {
            const float t = H > 1 ? float(row) / float(H - 1) : 0;  // 0 at the top
            const Colour fill = style.top.Lerp(style.bottom, t);
            for (uint32_t x = 0; x < c.width; ++x) {
                const float cov = c.coverage[row * c.width + x];
                float ring = 0;
                if (outline) {
                    for (int dy = -radius; dy <= radius; ++dy) {
                        for (int dx = -radius; dx <= radius; ++dx) {
                            const int rx = int(x) + dx, ry = int(row) + dy;
                            if (rx < 0 || ry < 0 || rx >= int(c.width) || ry >= int(H) ||
                                dx * dx + dy * dy > radius * radius) {
                                continue;
                            }
                            ring = std::max(ring, c.coverage[ry * c.width + rx]);
                        }
                    }
                }
                // Without an outline the colour stays the fill so filtered edges do not darken.
                Colour px = (outline ? style.outline : fill).Lerp(fill, cov);
                px.a = std::max(cov * fill.a, ring * style.outline.a);
                result.atlas.Set(c.x + x, bottomY + (H - 1 - row), px);
            }
        }
        Glyph g;
        g.code = static_cast<uint16_t>(c.code);
        g.u = float(c.x) / float(W);
        g.v = float(bottomY) / float(atlasHeight);
        g.du = float(c.width) / float(W);
        g.dv = float(H) / float(atlasHeight);
        g.advance = float(c.width) / float(H);
        result.glyphs.push_back(g);
    }
    return result;
}

}  // namespace ContentTools
