/*
 * Turns a font face into a 32-bit glyph atlas for the game's font files. Rasterise opens the face,
 * and an optional fallback, through the Face wrapper and renders each requested code into a Cell
 * of coverage rows. It then packs the cells with Pack inside the smallest power-of-two picture
 * found by trial. Finally it paints each cell, using Dilate for the outline and Blur for the glow,
 * and writes the cell's Glyph record. Painting uses the positions left by the last successful
 * Pack, so packing must finish before painting starts. CharacterSets supplies ascending code lists
 * that callers can pass to Rasterise.
 */
#include "tools/contentlib/FontRasteriser.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <stdexcept>

namespace ContentTools {

namespace CharacterSets {

namespace {
// Adds first..last inclusive, so Range(out, 0x20, 0x7E) appends 95 codes.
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

// Concatenates the three sets in ascending order with no overlap: 95 + 96 + 128 + 96 = 415 codes.
std::vector<uint32_t> All() {
    auto out = Latin1();
    for (const auto& set : {LatinExtendedA(), Cyrillic()}) {
        out.insert(out.end(), set.begin(), set.end());
    }
    return out;
}

}  // namespace CharacterSets

namespace {

// Owns one FreeType library and one face opened from it; copying is deleted because the destructor
// releases both handles.
class Face {
public:
    explicit Face(const std::string& file) {
        if (FT_Init_FreeType(&lib)) {
            throw std::runtime_error("font: FreeType cannot start");
        }
        // When the face fails to open, the destructor will not run, so the library is released
        // here before throwing.
        if (FT_New_Face(lib, file.c_str(), 0, &face)) {
            FT_Done_FreeType(lib);
            throw std::runtime_error("font: cannot open " + file +
                                     " (its Debian font package is missing: run scripts/setup.sh)");
        }
    }
    ~Face() {
        FT_Done_Face(face);
        FT_Done_FreeType(lib);
    }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    FT_Face operator->() const { return face; }
    FT_Face Get() const { return face; }

private:
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
};

// One cell's layers, row 0 at the bottom.
struct Cell {
    uint32_t code = 0;
    // Texels across: the advance rounded up, at least 1.
    uint32_t width = 0;
    float advance = 0;  // texels
    // Coverage 0..1, width × cellHeight values, row-major with row 0 at the bottom.
    std::vector<float> ink;
    // Set by Pack; only valid after a successful Pack over the whole list.
    uint32_t x = 0, y = 0;  // bottom-left corner in the atlas
};

// Alpha of a disc of the given radius around each inked texel: the outline.
std::vector<float> Dilate(const std::vector<float>& cov, uint32_t w, uint32_t h, float radius) {
    std::vector<float> out(cov.size(), 0.0f);
    // Radius plus half a texel, rounded up: radius 1.5 reaches 2 texels each way.
    const int reach = int(std::ceil(radius + 0.5f));
    for (int y = 0; y < int(h); ++y) {
        for (int x = 0; x < int(w); ++x) {
            float best = 0;
            for (int dy = -reach; dy <= reach; ++dy) {
                for (int dx = -reach; dx <= reach; ++dx) {
                    const int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= int(w) || sy >= int(h)) {
                        continue;
                    }
                    const float c = cov[size_t(sy) * w + size_t(sx)];
                    // A neighbour can add at most its own coverage, so it is skipped when it
                    // cannot beat the best so far.
                    if (c <= best) {
                        continue;
                    }
                    const float d = std::sqrt(float(dx * dx + dy * dy));
                    // Coverage fades over the last texel of the disc: with radius 1.5 a neighbour
                    // at distance 1 counts fully, one at √2 ≈ 1.41 by 0.59, and one at distance 2
                    // not at all.
                    best = std::max(best, c * std::clamp(radius + 0.5f - d, 0.0f, 1.0f));
                }
            }
            out[size_t(y) * w + size_t(x)] = best;
        }
    }
    return out;
}

// Separable Gaussian blur with sigma = radius / 2, edges clamped to zero.
std::vector<float> Blur(const std::vector<float>& src, uint32_t w, uint32_t h, float radius) {
    // At least one tap each side and sigma at least 0.5, so tiny radii still blur; radius 4 gives
    // 9 taps with sigma 2.
    const int reach = std::max(1, int(std::ceil(radius)));
    const float sigma = std::max(0.5f, radius / 2);
    std::vector<float> kernel;
    float sum = 0;
    for (int i = -reach; i <= reach; ++i) {
        kernel.push_back(std::exp(-float(i * i) / (2 * sigma * sigma)));
        sum += kernel.back();
    }
    // Normalised so the taps sum to 1 and an even area keeps its value; taps falling outside the
    // picture are dropped, which darkens the borders.
    for (float& k : kernel) {
        k /= sum;
    }
    // A horizontal pass into tmp, then a vertical pass from tmp, which equals the full 2D kernel.
    std::vector<float> tmp(src.size(), 0.0f), out(src.size(), 0.0f);
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            float v = 0;
            for (int i = -reach; i <= reach; ++i) {
                const int sx = int(x) + i;
                if (sx >= 0 && sx < int(w)) {
                    v += kernel[size_t(i + reach)] * src[size_t(y) * w + size_t(sx)];
                }
            }
            tmp[size_t(y) * w + x] = v;
        }
    }
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            float v = 0;
            for (int i = -reach; i <= reach; ++i) {
                const int sy = int(y) + i;
                if (sy >= 0 && sy < int(h)) {
                    v += kernel[size_t(i + reach)] * tmp[size_t(sy) * w + x];
                }
            }
            out[size_t(y) * w + x] = v;
        }
    }
    return out;
}

// Shelf packing one texel apart; false when the cells do not fit.
bool Pack(std::vector<Cell>& cells, uint32_t W, uint32_t H, uint32_t cellHeight) {
    // Cells go left to right along shelves of cellHeight rows, with the first shelf at the top of
    // the picture; one free texel separates cells and shelves.
    uint32_t penX = 0, shelfTop = 0;
    for (auto& c : cells) {
        if (c.width > W) {
            return false;
        }
        if (penX + c.width > W) {
            penX = 0;
            shelfTop += cellHeight + 1;
        }
        // With H = 64 and cellHeight 32, the first shelf sits at y = 32; a second would need 33 +
        // 32 = 65 rows, so only one shelf fits.
        if (shelfTop + cellHeight > H) {
            return false;
        }
        c.x = penX;
        c.y = H - shelfTop - cellHeight;  // rows filled from the top of the picture
        penX += c.width + 1;
    }
    return true;
}

}  // namespace

std::string FontRasteriser::DefaultFontFolder() {
    return "/usr/share/fonts/truetype";
}

RasterFont FontRasteriser::Rasterise(const FontStyle& style, const std::vector<uint32_t>& codes) {
    Face face(style.faceFile);
    const uint32_t H = style.cellHeight;
    // Padding must leave at least one row for the line, or the unsigned H - 2 pad below would be
    // zero or wrap.
    if (H <= 2 * style.pad) {
        throw std::invalid_argument("font: the cell is not higher than its padding");
    }
    // Scale so that ascender - descender spans the cell without its padding.
    const float lineUnits = float(face->ascender - face->descender);
    // Example: cell 32, pad 2, 2048 units per em, ascender 1900 and descender -500 give lineUnits
    // 2400 and ppem 28 × 2048 / 2400 ≈ 23.89. The baseline is then lround(2 + 500 × 0.01167) = 8,
    // and ascentRow ≈ 8 + 22.17 = 30.17.
    const float ppem = float(H - 2 * style.pad) * float(face->units_per_EM) / lineUnits;
    // The char size is in 26.6 fixed point at 72 dpi, so points equal pixels.
    FT_Set_Char_Size(face.Get(), 0, FT_F26Dot6(std::lround(ppem * 64)), 72, 72);
    const float scale = ppem / float(face->units_per_EM);
    const int baseline = int(std::lround(float(style.pad) - float(face->descender) * scale));
    const float ascentRow = float(baseline) + float(face->ascender) * scale;
    // The fallback spans the same line, so its letters stand on the same baseline at a
    // matching height.
    std::optional<Face> fallback;
    if (!style.fallbackFile.empty()) {
        fallback.emplace(style.fallbackFile);
        const float units = float((*fallback)->ascender - (*fallback)->descender);
        const float em = float(H - 2 * style.pad) * float((*fallback)->units_per_EM) / units;
        FT_Set_Char_Size(fallback->Get(), 0, FT_F26Dot6(std::lround(em * 64)), 72, 72);
    }
    // Returns null when the face maps the code to glyph 0 or fails to load it; the rendered slot
    // holds an 8-bit coverage bitmap that the next load on the same face overwrites.
    auto load = [](const Face& f, uint32_t code) -> FT_GlyphSlot {
        const FT_UInt index = FT_Get_Char_Index(f.Get(), code);
        if (index == 0 || FT_Load_Glyph(f.Get(), index, FT_LOAD_RENDER | FT_LOAD_NO_HINTING)) {
            return nullptr;
        }
        return f->glyph;
    };

    RasterFont result;
    // The set drops duplicate codes and orders them ascending, so cells are packed in code order
    // and no code reaches the records twice.
    std::set<uint32_t> ordered(codes.begin(), codes.end());
    std::vector<Cell> cells;
    for (uint32_t code : ordered) {
        // Glyph records hold one 16-bit code unit, so codes above 0xFFFF are reported as missing.
        if (code > 0xFFFF) {
            result.missing.push_back(code);
            continue;
        }
        FT_GlyphSlot g = load(face, code);
        // The fallback is tried only for codes the main face lacks.
        if (!g && fallback) {
            g = load(*fallback, code);
        }
        if (!g) {
            result.missing.push_back(code);
            continue;
        }
        Cell cell;
        cell.code = code;
        // linearHoriAdvance is 16.16 fixed point in pixels; the small bias keeps an advance of
        // 10.00005 at width 10 rather than 11.
        cell.advance = float(g->linearHoriAdvance) / 65536.0f;
        cell.width = std::max<uint32_t>(1, uint32_t(std::ceil(cell.advance - 1e-4f)));
        cell.ink.assign(size_t(cell.width) * H, 0.0f);
        const FT_Bitmap& bm = g->bitmap;
        for (uint32_t r = 0; r < bm.rows; ++r) {
            // Bitmap row r lies bitmap_top - 1 - r texels above the baseline.
            const int y = baseline + g->bitmap_top - 1 - int(r);
            if (y < 0 || y >= int(H)) {
                continue;
            }
            for (uint32_t c = 0; c < bm.width; ++c) {
                const int x = g->bitmap_left + int(c);
                // Ink left of the pen or past the advance is cut off, as are rows outside the
                // cell.
                if (x >= 0 && x < int(cell.width)) {
                    cell.ink[size_t(y) * cell.width + size_t(x)] =
                        bm.buffer[size_t(r) * size_t(bm.pitch) + c] / 255.0f;
                }
            }
        }
        cells.push_back(std::move(cell));
    }

    // The smallest power-of-two picture, width >= height, that holds the cells.
    uint32_t W = 0, Hpic = 0;
    // Areas grow from 16 texels, and each area tries heights from the squarest down; area 32, for
    // example, tries 8×4, then 16×2, then 32×1. Pack reruns on each try, and the loop stops at the
    // first fit, so the cells keep the positions of that fit.
    for (uint32_t e = 4; e <= 28 && !W; ++e) {  // area 2^e, most square first
        for (uint32_t h = 1u << (e / 2); h >= 1 && !W; h >>= 1) {
            const uint32_t w = (1u << e) / h;
            if (w >= h && w <= 16384 && Pack(cells, w, h, H)) {
                W = w;
                Hpic = h;
            }
        }
    }
    if (!W) {
        throw std::runtime_error("font: the glyphs do not fit a 16384 texel atlas");
    }

    result.atlas = Image(W, Hpic, 4);
    const Colour rest = style.outline ? *style.outline : style.fill;
    // Every texel starts with the colour of the outermost drawn layer (outline, else fill) at zero
    // alpha, so sampling an empty texel beside a glyph mixes in that colour.
    result.atlas.Fill({rest.r, rest.g, rest.b, 0});
    for (const auto& c : cells) {
        // Without an outline this zero layer leaves the glow body equal to the ink.
        const auto outline = style.outline && style.outlineWidth > 0
                                 ? Dilate(c.ink, c.width, H, style.outlineWidth)
                                 : std::vector<float>(c.ink.size(), 0.0f);
        std::vector<float> glow;
        if (style.glow && style.glowRadius > 0) {
            std::vector<float> body(c.ink.size());
            for (size_t i = 0; i < body.size(); ++i) {
                body[i] = std::max(c.ink[i], outline[i]);
            }
            // The glow blurs ink and outline together, so it spreads from the outer edge.
            glow = Blur(body, c.width, H, style.glowRadius);
        }
        for (uint32_t y = 0; y < H; ++y) {
            // Gradient from the ascender line (t = 0) to the baseline and below (t = 1).
            const float span = ascentRow - float(baseline);
            // With baseline 8 and ascentRow 30.17, row 19 gets t ≈ 0.5; rows at or below the
            // baseline get 1, rows above the ascender get 0.
            const float t = span > 0 ? std::clamp((ascentRow - float(y)) / span, 0.0f, 1.0f) : 0;
            const Colour fill =
                style.fillBottom ? style.fill.Lerp(*style.fillBottom, t) : style.fill;
            for (uint32_t x = 0; x < c.width; ++x) {
                const size_t i = size_t(y) * c.width + x;
                // Glow, outline and ink composited bottom to top (premultiplied).
                float r = 0, g = 0, b = 0, a = 0;
                // Source-over in premultiplied form: each layer covers what lies beneath it by its
                // alpha.
                auto over = [&](const Colour& col, float alpha) {
                    r = col.r * alpha + r * (1 - alpha);
                    g = col.g * alpha + g * (1 - alpha);
                    b = col.b * alpha + b * (1 - alpha);
                    a = alpha + a * (1 - alpha);
                };
                if (!glow.empty()) {
                    // Glow strength is capped at 1 before the glow colour's alpha scales it.
                    over(*style.glow, std::min(1.0f, glow[i]) * style.glow->a);
                }
                if (style.outline) {
                    over(*style.outline, outline[i] * style.outline->a);
                }
                over(fill, c.ink[i] * fill.a);
                // Unpremultiplies for storage; a texel no layer touched keeps the background
                // colour at zero alpha.
                Colour px =
                    a > 0 ? Colour{r / a, g / a, b / a, a} : Colour{rest.r, rest.g, rest.b, 0};
                result.atlas.Set(c.x + x, c.y + y, px);
            }
        }
        Glyph gl;
        gl.code = static_cast<uint16_t>(c.code);
        // UVs are fractions of the atlas, with v from the bottom like the atlas rows.
        gl.u = float(c.x) / float(W);
        gl.v = float(c.y) / float(Hpic);
        gl.du = float(c.width) / float(W);
        gl.dv = float(H) / float(Hpic);
        // A 15-texel advance in a 32-texel cell gives 0.469 of the font size.
        gl.advance = c.advance / float(H);
        result.glyphs.push_back(gl);
    }
    return result;
}

}  // namespace ContentTools
