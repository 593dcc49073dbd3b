/*
 * Builds the menu art: meshes and models for menu elements, and procedurally painted textures.
 * AddTable walks an element table and adds one model per element, choosing geometry from QuadOf,
 * NineSlice or GrowIn and shader data by role. PanelPicture, PillSheet and GameIcon paint images
 * through Painter::PaintSmooth, each as a function of normalised u and v. TextPicture rasterises
 * the distinct code points of a string and composites the glyphs left to right, and FitInto scales
 * a picture into a fixed canvas. The functions keep no shared mutable state.
 */
#include "content/menus/MenuArt.h"

#include <algorithm>
#include <cmath>

#include "tools/contentlib/FontRasteriser.h"

namespace MenuArt {

Mesh QuadOf(const Rect& r, float u0, float v0, float u1, float v1) {
    return Mesh::Quad(r.x0, r.y0, r.x1, r.y1, u0, v0, u1, v1);
}

// The border is clamped to half the width and height so opposite corners never overlap; tb is the
// texture fraction given to each corner slice, and the same us list serves as both u and v.
// Example: rect 0..100 by 0..60, border 20, tb 0.125, closed: xs {0,20,80,100}, ys {0,20,40,60},
// us {0,0.125,0.875,1}, giving a 3 by 3 grid of quads.
Mesh NineSlice(const Rect& r, float border, float tb, float openCentre) {
    const float b = std::min({border, r.W() / 2, r.H() / 2});
    // With an open centre the middle slice is cut once more where the picture turns clear,
    // and the inner cell is left out: a full-screen frame then costs no blending there.
    const bool open = openCentre > tb && openCentre < 0.5f;
    // t maps openCentre from the stretched texture span [tb, 1-tb] onto a fraction of the inner
    // geometry. Example: tb 0.125, openCentre 0.25 gives t = 1/6; with w = 60 the extra cuts land
    // at x 30 and 70, and n becomes 5.
    const float t = open ? (openCentre - tb) / (1 - 2 * tb) : 0;
    std::vector<float> xs = {r.x0, r.x0 + b}, ys = {r.y0, r.y0 + b}, us = {0, tb};
    if (open) {
        const float w = r.W() - 2 * b, h = r.H() - 2 * b;
        xs.insert(xs.end(), {r.x0 + b + t * w, r.x1 - b - t * w});
        ys.insert(ys.end(), {r.y0 + b + t * h, r.y1 - b - t * h});
        us.insert(us.end(), {openCentre, 1 - openCentre});
    }
    xs.insert(xs.end(), {r.x1 - b, r.x1});
    ys.insert(ys.end(), {r.y1 - b, r.y1});
    us.insert(us.end(), {1 - tb, 1});
    // Closed, hole equals n, which no index below n reaches, so no cell is skipped; open, the
    // middle cell (2,2) of the 5 by 5 grid is dropped.
    const size_t n = xs.size() - 1, hole = open ? 2 : n;
    Mesh m;
    for (size_t j = 0; j < n; ++j) {
        for (size_t i = 0; i < n; ++i) {
            // Zero-width cells appear when the border was clamped to half the size, so coincident
            // cuts produce no quad.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j] || (i == hole && j == hole)) {
                continue;
            }
            m.Append(
                Mesh::Quad(xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], us[j], us[i + 1], us[j + 1]));
        }
    }
    return m;
}

// Each frame copies the rest mesh and scales its vertices about the rect centre by s, which runs
// from 0.92 when EaseInOut gives 0 to 1 when it gives 1, so a 100-wide panel grows from 92 to 100.
ModelData GrowIn(const Mesh& rest, const Rect& r, int frames, float fps) {
    const Vec3 c{(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2, 0};
    return Mesh::Animate(uint32_t(frames), fps, ModelFlags::GuiAnimated, [&](float t) {
        const float s = 0.92f + 0.08f * Mesh::EaseInOut(t);
        Mesh m = rest;
        for (auto& v : m.vertices) {
            v.position.x = c.x + (v.position.x - c.x) * s;
            v.position.y = c.y + (v.position.y - c.y) * s;
        }
        return m;
    });
}

// Each element becomes one model named ui\menus\<name>.mlf, and its role picks the geometry and
// shader.
void AddTable(ContentTree& tree, const std::vector<Element>& table) {
    for (const auto& e : table) {
        const std::string name = "ui\\menus\\" + e.name + ".mlf";
        switch (e.role) {
            case Role::Area:
                tree.AddModel(name, QuadOf(e.rect).ToStatic(), ShaderData::Empty());
                break;
            case Role::Picture:
                tree.AddModel(name, QuadOf(e.rect).ToStatic(),
                              ShaderData::Texture(e.texture, "", true));
                break;
            case Role::Panel: {
                // Corner slices take 1/8 of the texture, matching the corner leaves PanelPicture
                // keeps inside that fraction.
                const Mesh rest = e.border > 0 ? NineSlice(e.rect, e.border, 0.125f, e.openCentre)
                                               : QuadOf(e.rect);
                const ModelData model =
                    e.frames > 1 ? GrowIn(rest, e.rect, e.frames, 32) : rest.ToStatic();
                tree.AddModel(name, model, ShaderData::Texture(e.texture, "", true));
                break;
            }
            case Role::Sheet:
                tree.AddModel(name, QuadOf(e.rect).ToStatic(),
                              ShaderData::StateSheet(e.texture, "", uint32_t(e.columns),
                                                     uint32_t(e.rows), uint32_t(e.frames)));
                break;
            case Role::Bar: {
                // Two frames: the full bar and a 0.01-wide sliver at its left edge whose u range
                // shrinks to 0.01/W so the texture is cut, not squeezed; with W = 0.5 the sliver
                // samples u 0 to 0.02.
                std::vector<Mesh> frames = {
                    QuadOf(e.rect), Mesh::Quad(e.rect.x0, e.rect.y0, e.rect.x0 + 0.01f, e.rect.y1,
                                               0, 0, 0.01f / e.rect.W(), 1)};
                tree.AddModel(name, Mesh::ToFrames(frames, 1),
                              ShaderData::Texture(e.texture, "", true));
                break;
            }
        }
    }
}

// outer and inner are distances to two rounded rectangles, and Fill turns a distance into a blend
// weight with the given softness; the bark frame lies between them and the teal surface inside
// inner.
Image PanelPicture(uint32_t size, bool leafy, float surfaceAlpha) {
    Image img(size, size, 4);
    Painter::PaintSmooth(img, [leafy, surfaceAlpha](float u, float v) {
        const float outer = Painter::RoundedRect(u, v, 0.5f, 0.5f, 0.485f, 0.485f, 0.09f);
        const float inner = Painter::RoundedRect(u, v, 0.5f, 0.5f, 0.41f, 0.41f, 0.04f);
        // Carved bark rim with grain along the edges.
        const float grain = Painter::Fractal(u * 0.5f, v * 3, 6, 3, 11) * 0.6f +
                            Painter::Fractal(u * 3, v * 0.5f, 6, 3, 12) * 0.4f;
        Colour bark = Palette::Bark.Lerp(Colour::Hex(0x8A6444), grain * 0.8f);
        // Darkens a thin groove a fixed distance in from the outer edge.
        const float groove = Painter::Fill(std::abs(outer + 0.045f) - 0.006f, 0.004f);
        bark = bark.Lerp(Colour::Hex(0x2E1F15), 0.6f * groove);
        // Translucent dark teal writing surface with a soft glow at the top.
        Colour teal = Palette::NightTeal.Lerp(Colour::Hex(0x1D4A50), v * 0.6f);
        teal.a = surfaceAlpha;
        const float rim = Painter::Fill(inner, 0.006f);
        Colour c = bark.Lerp(teal, rim);
        const float lip = Painter::Fill(std::abs(inner) - 0.004f, 0.004f);
        c = c.Lerp(Palette::PaleGold, 0.45f * lip);
        // Inside the surface the alpha stays at surfaceAlpha; elsewhere it follows the outer
        // shape, so the area beyond the frame is transparent.
        c.a = rim > 0.5f ? c.a : Painter::Fill(outer, 0.006f);
        if (leafy) {
            // Vine leaves on the four corners, inside the corner slices (1/8): a leaf
            // reaching into an edge slice would be stretched into a line along the edge.
            float leaves = 0;
            for (int k = 0; k < 4; ++k) {
                // k%2 selects the right side and k/2 the bottom; dx and dy point the two small
                // leaves inward. The farthest reach is 0.065 + 0.033 + 0.02 = 0.118, just inside
                // the 0.125 corner slice.
                const float cx = k % 2 ? 0.935f : 0.065f, cy = k / 2 ? 0.935f : 0.065f;
                const float dx = k % 2 ? -1.f : 1.f, dy = k / 2 ? -1.f : 1.f;
                leaves =
                    std::max(leaves, Painter::Fill(Painter::Circle(u, v, cx, cy, 0.042f), 0.01f));
                leaves = std::max(leaves, Painter::Fill(Painter::Circle(u, v, cx + dx * 0.033f,
                                                                        cy + dy * 0.01f, 0.02f),
                                                        0.005f));
                leaves = std::max(leaves, Painter::Fill(Painter::Circle(u, v, cx + dx * 0.01f,
                                                                        cy + dy * 0.033f, 0.02f),
                                                        0.005f));
            }
            const Colour leaf = Palette::Moss.Lerp(LeafLight, v * 0.7f + 0.1f);
            c = c.Lerp(leaf, leaves);
            // Leaves raise the alpha so they still show where they overhang the frame's
            // transparent corners.
            c.a = std::max(c.a, leaves);
        }
        return c;
    });
    return img;
}

// Paints four state cells and packs them into a 2 by 2 sprite sheet. State 1 is brighter with a
// gold rim, state 2 darker with its gradient flipped and a weaker sheen, and state 3 grey.
Image PillSheet(uint32_t cellW, uint32_t cellH) {
    std::vector<Image> cells;
    // x runs from 0 to aspect, so the pill keeps round ends in any cell shape; a 256 by 64 cell
    // gives aspect 4.
    const float aspect = float(cellW) / float(cellH);
    for (int state = 0; state < 4; ++state) {
        Image cell(cellW, cellH, 4);
        Painter::PaintSmooth(cell, [=](float u, float v) {
            const float x = u * aspect, y = v;
            const float d =
                Painter::RoundedRect(x, y, aspect / 2, 0.5f, aspect / 2 - 0.05f, 0.44f, 0.42f);
            Colour top = LeafLight, bottom = Palette::Moss;
            if (state == 1) {
                top = Colour::Hex(0xC4F08A);
                bottom = Colour::Hex(0x4D8F3F);
            } else if (state == 2) {
                top = Palette::Moss;
                bottom = Colour::Hex(0x1F3F27);
            } else if (state == 3) {
                top = Colour::Hex(0x8A9A8C);
                bottom = Colour::Hex(0x4A554C);
            }
            Colour c = bottom.Lerp(top, Painter::SmoothStep(0.1f, 0.9f, state == 2 ? 1 - v : v));
            const float sheen = Painter::Fill(
                Painter::RoundedRect(x, y, aspect / 2, 0.7f, aspect / 2 - 0.2f, 0.1f, 0.1f), 0.06f);
            c = c.Lerp(Palette::Cream, 0.25f * sheen * (state == 2 ? 0.3f : 1.f));
            const float ring = Painter::Fill(std::abs(d + 0.03f) - 0.03f, 0.012f);
            const Colour rimColour = state == 1 ? Palette::PaleGold : Palette::Bark;
            c = c.Lerp(rimColour, ring);
            c.a = Painter::Fill(d, 0.012f);
            return c;
        });
        cells.push_back(cell);
    }
    return Image::SpriteSheet(cells, 2, 2);
}

namespace {

// Reads ASCII bytes as they are, a two-byte lead together with its following byte, and every other
// byte as the lead of a three-byte sequence.
std::vector<uint32_t> Decode(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out.push_back(c);
            i += 1;
        } else if ((c & 0xE0) == 0xC0 && i + 1 < s.size()) {
            out.push_back(((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu));
            i += 2;
        } else {
            out.push_back(((c & 0x0Fu) << 12) |
                          ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) |
                          (static_cast<unsigned char>(s[i + 2]) & 0x3Fu));
            i += 3;
        }
    }
    return out;
}

}  // namespace

Image TextPicture(const std::string& fontFolder, const std::string& utf8, uint32_t height,
                  const Colour& fill, const Colour& outline) {
    const auto codes = Decode(utf8);
    // Only distinct code points are rasterised; the sort and unique remove repeats such as the
    // second l in "ball".
    std::vector<uint32_t> unique = codes;
    std::sort(unique.begin(), unique.end());
    unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
    FontStyle style;
    style.faceFile = fontFolder + "/comfortaa/Comfortaa-Bold.ttf";
    style.fallbackFile = fontFolder + "/dejavu/DejaVuSans-Bold.ttf";
    style.cellHeight = height;
    style.pad = 2;
    style.fill = fill;
    style.fillBottom = fill.Lerp(Palette::PaleGold, 0.6f);
    style.outline = outline;
    style.outlineWidth = 2;
    style.glow = Colour{0, 0, 0, 0.5f};
    style.glowRadius = 3;
    const RasterFont font = FontRasteriser::Rasterise(style, unique);
    // Advances are fractions of the cell height; a code with no glyph adds no width and is not
    // drawn.
    float width = 0;
    for (uint32_t code : codes) {
        for (const auto& g : font.glyphs) {
            if (g.code == code) {
                width += g.advance * float(height);
                break;
            }
        }
    }
    // The extra 2 pixels give a one-pixel margin on each side, which is why the pen starts at 1.
    Image out(uint32_t(std::ceil(width)) + 2, height, 4);
    out.Fill(Colour{0, 0, 0, 0});
    const float aw = float(font.atlas.Width()), ah = float(font.atlas.Height());
    float pen = 1;
    for (uint32_t code : codes) {
        for (const auto& g : font.glyphs) {
            if (g.code != code) {
                continue;
            }
            const uint32_t sx = uint32_t(std::lround(g.u * aw)),
                           sy = uint32_t(std::lround(g.v * ah));
            const uint32_t w = uint32_t(std::lround(g.du * aw)),
                           h = uint32_t(std::lround(g.dv * ah));
            // Glyph rows beyond the image height and columns beyond its width are skipped, not
            // wrapped.
            for (uint32_t y = 0; y < h && y < height; ++y) {
                for (uint32_t x = 0; x < w; ++x) {
                    const uint32_t tx = uint32_t(pen) + x;
                    if (tx >= out.Width()) {
                        continue;
                    }
                    const Colour src = font.atlas.Get(sx + x, sy + y);
                    const Colour dst = out.Get(tx, y);
                    // Source-over compositing on straight alpha, so an outline or glow overlapping
                    // the previous glyph blends with it instead of replacing it; a fully
                    // transparent result becomes transparent black.
                    const float a = src.a + dst.a * (1 - src.a);
                    Colour c = a > 0 ? Colour{(src.r * src.a + dst.r * dst.a * (1 - src.a)) / a,
                                              (src.g * src.a + dst.g * dst.a * (1 - src.a)) / a,
                                              (src.b * src.a + dst.b * dst.a * (1 - src.a)) / a, a}
                                     : Colour{0, 0, 0, 0};
                    out.Set(tx, y, c);
                }
            }
            pen += g.advance * float(height);
            break;
        }
    }
    return out;
}

}  // namespace MenuArt

namespace MenuArt {

// The scale never exceeds 1, and width - 2 keeps a one-pixel side margin. Example: a 200 by 50
// picture into 102 by 40 gives s = min(1, 0.5, 0.8) = 0.5, a 100 by 25 image offset by 1 and 7.5;
// pixels outside it stay transparent.
Image FitInto(const Image& picture, uint32_t width, uint32_t height) {
    Image out(width, height, 4);
    out.Fill(Colour{0, 0, 0, 0});
    const float s = std::min(
        {1.0f, float(width - 2) / float(picture.Width()), float(height) / float(picture.Height())});
    const float w = float(picture.Width()) * s, h = float(picture.Height()) * s;
    const float ox = (float(width) - w) / 2, oy = (float(height) - h) / 2;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            // Maps the output pixel centre back to source texel coordinates for bilinear sampling
            // from the four neighbouring texels.
            const float sx = (float(x) + 0.5f - ox) / s - 0.5f,
                        sy = (float(y) + 0.5f - oy) / s - 0.5f;
            if (sx < -0.5f || sy < -0.5f || sx > float(picture.Width()) - 0.5f ||
                sy > float(picture.Height()) - 0.5f) {
                continue;
            }
            const int x0 = std::clamp(int(std::floor(sx)), 0, int(picture.Width()) - 1);
            const int y0 = std::clamp(int(std::floor(sy)), 0, int(picture.Height()) - 1);
            const int x1 = std::min(x0 + 1, int(picture.Width()) - 1);
            const int y1 = std::min(y0 + 1, int(picture.Height()) - 1);
            const float fx = std::clamp(sx - float(x0), 0.f, 1.f),
                        fy = std::clamp(sy - float(y0), 0.f, 1.f);
            const Colour a = picture.Get(uint32_t(x0), uint32_t(y0))
                                 .Lerp(picture.Get(uint32_t(x1), uint32_t(y0)), fx);
            const Colour b = picture.Get(uint32_t(x0), uint32_t(y1))
                                 .Lerp(picture.Get(uint32_t(x1), uint32_t(y1)), fx);
            out.Set(x, y, a.Lerp(b, fy));
        }
    }
    return out;
}

Image GameIcon(uint32_t size) {
    // Edges stay about two thirds of a texel soft at every size.
    const float soft = 0.64f / float(size);
    Image icon(size, size, 4);
    Painter::PaintSmooth(icon, [soft](float u, float v) {
        const float d = Painter::Hexagon(u, v, 0.5f, 0.5f, 0.46f);
        Colour c = Palette::NightTeal.Lerp(Palette::Moss, v);
        c = c.Lerp(Palette::Bark, Painter::Fill(std::abs(d + 0.03f) - 0.03f, soft));
        // A round bottom under a point: the cone meets the circle at its widest row.
        const float cone =
            std::max({std::abs(u - 0.5f) * (0.35f / 0.17f) - (0.75f - v), v - 0.75f, 0.4f - v});
        const float drop = std::min(Painter::Circle(u, v, 0.5f, 0.4f, 0.17f), cone);
        c = c.Lerp(Palette::DewBlue, Painter::Fill(drop, soft));
        c = c.Lerp(Palette::Cream,
                   Painter::Fill(Painter::Circle(u, v, 0.45f, 0.45f, 0.04f), 2 * soft));
        // Alpha follows the hexagon, so everything outside it is transparent.
        c.a = Painter::Fill(d, soft);
        return c;
    });
    return icon;
}

}  // namespace MenuArt
