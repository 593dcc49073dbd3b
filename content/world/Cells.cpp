// Board cells: the three layer models, the web overlay, the selection ring, the tutorial
// pointer and the six pictures that replace the look of single and double cells.
#include "content/world/WorldShapes.h"
#include "tools/contentlib/ContentRegistry.h"
#include "tools/contentlib/ImageWriter.h"

// Each generator keeps its helpers in its own namespace.
namespace WorldCells {

using namespace ContentTools;
using namespace World;

namespace {

const std::string folder = "game_objects\\cell\\";
const std::string textures = "game_objects\\cell\\textures\\";

// Distance from the cell centre in picture units (1 = circumradius) and the hexagon's
// own signed distance, for painting over the planar UVs of the slabs.
struct CellPoint {
    float x, y, hex, r;
};
CellPoint At(float u, float v) {
    const float x = (u - 0.5f) * 2, y = (v - 0.5f) * 2;
    return {x, y, Painter::Hexagon(x, y, 0, 0, cellInset / cellRadius), std::hypot(x, y)};
}

// Polished stone for one layer, a brighter raised wood plate for two.
Colour Layer(float u, float v, int layers) {
    const CellPoint p = At(u, v);
    const float grain = Painter::Fractal(u, v, 6, 4, 31 + layers);
    const float rimMoss = Painter::SmoothStep(-0.16f, -0.02f, p.hex);
    Colour c;
    if (layers == 1) {
        c = Colour::Hex(0xB9C7B0).Lerp(Colour::Hex(0xD8DFCB), grain);
    } else {
        const float rings = 0.5f + 0.5f * std::sin(p.r * 38 + grain * 6);
        c = Colour::Hex(0xF0D9A0).Lerp(Colour::Hex(0xFFF1C8), 0.6f * rings);
        // The raised inner plate: a bright bevel and a dark step around it.
        const float plate = Painter::Hexagon(p.x, p.y, 0, 0, 0.8f);
        c = c.Lerp(Colour::Hex(0xFFF8E2), Painter::Fill(std::abs(plate + 0.03f) - 0.02f, 0.015f));
        c = c.Lerp(Colour::Hex(0x9C7A45),
                   0.8f * Painter::Fill(std::abs(plate - 0.03f) - 0.025f, 0.02f));
    }
    // Soft highlight towards the top-left and a moss rim.
    c = c.Scaled(0.92f + 0.12f * (p.y - p.x) * 0.5f);
    return c.Lerp(Palette::Moss.Lerp(Colour::Hex(0x4F8A4A), grain), 0.85f * rimMoss);
}

// A leaf seal over the cell: the cell can hold nothing until it opens.
Colour Closed(float u, float v, int layers) {
    Colour base = Layer(u, v, layers).Scaled(0.55f);
    const CellPoint p = At(u, v);
    // A broad leaf along the diagonal with a midrib and side veins.
    const float a = 0.7853982f;
    const float lx = p.x * std::cos(a) + p.y * std::sin(a),
                ly = -p.x * std::sin(a) + p.y * std::cos(a);
    const float leaf = std::hypot(lx / 0.78f, ly / 0.46f) - 1;
    const float shade = Painter::Fractal(u, v, 8, 3, 57);
    Colour green =
        Colour::Hex(0x2E6B2F).Lerp(Colour::Hex(0x5FA043), 0.5f + 0.5f * ly + 0.2f * shade);
    const float rib = Painter::Fill(std::abs(ly) - 0.025f, 0.015f);
    const float veins =
        Painter::Fill(std::abs(std::sin((lx - std::abs(ly) * 0.8f) * 14)) - 0.12f, 0.08f) *
        Painter::SmoothStep(0.05f, 0.15f, std::abs(ly));
    green =
        green.Lerp(Colour::Hex(0xA8D47A), 0.8f * rib).Lerp(Colour::Hex(0x24552A), 0.35f * veins);
    // A golden clasp in the middle says "sealed".
    const float clasp = Painter::Circle(p.x, p.y, 0, 0, 0.16f);
    green = green.Lerp(Palette::PaleGold, Painter::Fill(clasp, 0.02f));
    green = green.Lerp(Palette::Bark, Painter::Fill(std::abs(clasp) - 0.025f, 0.015f));
    return base.Lerp(green, Painter::Fill(leaf, 0.03f));
}

// Silvery threads: spokes from the centre and a spiral of rings between them.
float Web(float x, float y) {
    const float r = std::hypot(x, y), a = std::atan2(y, x);
    const float spoke = std::abs(std::sin(a * 4)) * r;  // 8 spokes
    const float spokes = Painter::Fill(spoke - 0.018f, 0.012f);
    const float ring = std::fmod(r + a * 0.022f + 1, 0.14f);
    const float thread = Painter::Fill(std::min(ring, 0.14f - ring) - 0.01f, 0.008f);
    return std::clamp(std::max(spokes, thread * Painter::SmoothStep(0.08f, 0.14f, r)), 0.0f, 1.0f) *
           Painter::Fill(r - 0.92f, 0.03f);
}

Colour Blocked(float u, float v, int layers) {
    Colour base = Layer(u, v, layers).Scaled(0.7f).Lerp(Colour::Hex(0x6D7C86), 0.3f);
    const CellPoint p = At(u, v);
    return base.Lerp(Colour::Hex(0xF4F8FF), 0.9f * Web(p.x * 1.05f, p.y * 1.05f));
}

void AddCellPicture(ContentTree& tree, const std::string& name,
                    const std::function<Colour(float, float)>& paint) {
    Image img(128, 128, 3);
    Painter::PaintSmooth(img, paint, 2);
    tree.Add(textures + name + ".jpg", ImageWriter::Jpeg(img));
}

// A flat hexagonal band between two radii lying at height z, u along the rim, v across.
Mesh HexBand(float inner, float outer, float z) {
    Mesh m;
    for (int i = 0; i <= 6; ++i) {
        const float a = float(i) * pi / 3;
        const float c = std::cos(a), s = std::sin(a);
        m.vertices.push_back({float(i) / 6, 0, {0, 0, 1}, {inner * c, inner * s, z}});
        m.vertices.push_back({float(i) / 6, 1, {0, 0, 1}, {outer * c, outer * s, z}});
    }
    for (uint32_t i = 0; i < 6; ++i) {
        const uint32_t a = 2 * i;
        m.indices.insert(m.indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    return m;
}

// Across a rim band (v from one edge to the other): a dark outline on both sides of a
// bright glowing core, so the rim shows on pale stone and on dark moss alike.
Image RimPicture(const Colour& glow, uint32_t height) {
    Image img(4, height, 4);
    Painter::Paint(img, [glow](float, float v) {
        const float d = std::abs(v - 0.5f) * 2;  // 0 at the core, 1 at the edges
        const float core = std::exp(-std::pow(d / 0.22f, 2));
        const float outline = std::exp(-std::pow((d - 0.68f) / 0.12f, 2));
        Colour c = glow.Lerp(Colour::Hex(0xFFFFFF), core);
        c = c.Lerp(Palette::NightTeal.Scaled(0.6f), Painter::SmoothStep(0.45f, 0.62f, d));
        c.a = std::clamp(0.75f * (1 - Painter::SmoothStep(0.55f, 0.62f, d)) + core +
                             0.85f * outline * Painter::SmoothStep(0.45f, 0.6f, d),
                         0.0f, 1.0f) *
              (1 - Painter::SmoothStep(0.85f, 1.0f, d));
        return c;
    });
    return img;
}

// The tip marker's picture: the arrow below this v, the ring on the cell from the second.
constexpr float kTipArrowV = 0.75f;
constexpr float kTipRingV = 0.8f;

}  // namespace

CONTENT_GENERATOR(world_cells) {
    auto& tree = ctx.tree;

    // One layer: a slab of the cell's size. Two layers: the same slab with a raised inner
    // plate; both end at z = 0 so butterflies rest at one height on every cell.
    tree.AddModel(
        folder + "cell_single.mlf",
        HexSlab(cellInset, cellBottom, 0).ToStatic(ModelFlags::WorldOpaque | ModelFlags::CullBack),
        ShaderData::Texture(textures + "cell_1.jpg"));
    Mesh twoLayers = HexSlab(cellInset, cellBottom, -2);
    twoLayers.Append(HexSlab(cellInset * 0.8f, -2, 0));
    tree.AddModel(folder + "cell_double.mlf",
                  twoLayers.ToStatic(ModelFlags::WorldOpaque | ModelFlags::CullBack),
                  ShaderData::Texture(textures + "cell_2.jpg"));
    // Cleaned: a dark mossy hollow in the stone, sunk to show that nothing is left.
    Mesh empty = HexSlab(cellInset, cellBottom, -1.5f);
    // A flat rim at z = 0 around the hollow, and the hollow's inner wall.
    Mesh band = HexBand(cellInset * 0.86f, cellInset, 0);
    PlanarUV(band, cellRadius);
    empty.Append(band);
    Mesh wall = Mesh::Prism(Mesh::Hexagon(cellInset * 0.86f), -1.5f, 0);
    // Keep the side quads only (caps follow the two hexagons' fans).
    wall.indices.erase(wall.indices.begin(), wall.indices.begin() + 2 * 3 * 4);
    PlanarUV(wall, cellRadius);
    empty.Append(wall);
    Mesh outerWall = Mesh::Prism(Mesh::Hexagon(cellInset), -1.5f, 0);
    outerWall.indices.erase(outerWall.indices.begin(), outerWall.indices.begin() + 2 * 3 * 4);
    PlanarUV(outerWall, cellRadius);
    empty.Append(outerWall);
    tree.AddModel(folder + "cell_empty.mlf", empty.ToStatic(ModelFlags::WorldOpaque),
                  ShaderData::Texture(textures + "cell_empty.jpg"));

    AddCellPicture(tree, "cell_1", [](float u, float v) { return Layer(u, v, 1); });
    AddCellPicture(tree, "cell_2", [](float u, float v) { return Layer(u, v, 2); });
    AddCellPicture(tree, "cell_1_closed", [](float u, float v) { return Closed(u, v, 1); });
    AddCellPicture(tree, "cell_2_closed", [](float u, float v) { return Closed(u, v, 2); });
    AddCellPicture(tree, "cell_1_blocked", [](float u, float v) { return Blocked(u, v, 1); });
    AddCellPicture(tree, "cell_2_blocked", [](float u, float v) { return Blocked(u, v, 2); });
    AddCellPicture(tree, "cell_empty", [](float u, float v) {
        const CellPoint p = At(u, v);
        const float grain = Painter::Fractal(u, v, 5, 4, 71);
        Colour c = Palette::NightTeal.Lerp(Colour::Hex(0x24463F), grain);
        c = c.Lerp(Palette::Moss.Lerp(Colour::Hex(0x5B8F4E), grain),
                   Painter::SmoothStep(-0.22f, -0.1f, p.hex));
        return c.Lerp(Palette::DewBlue, 0.12f * Painter::Fill(p.r - 0.25f, 0.2f));
    });

    // The web overlay, a little above the cell top.
    Mesh web = Disc(cellInset * 0.95f, 0.6f, 24, cellRadius);
    Image webPicture(128, 128, 4);
    Painter::PaintSmooth(webPicture, [](float u, float v) {
        const CellPoint p = At(u, v);
        Colour c = Colour::Hex(0xF6FAFF).Lerp(Palette::DewBlue, 0.3f * p.r);
        c.a = 0.95f * Web(p.x * 1.02f, p.y * 1.02f);
        // Dew drops caught in the threads.
        for (int k = 0; k < 7; ++k) {
            const float a = float(k) * 0.9f + 0.3f, rr = 0.25f + 0.09f * float(k);
            const float d = Painter::Circle(p.x, p.y, rr * std::cos(a), rr * std::sin(a), 0.035f);
            c = c.Lerp(Palette::DewBlue.Lerp(Palette::Cream, 0.5f), Painter::Fill(d, 0.01f));
            c.a = std::max(c.a, Painter::Fill(d, 0.01f));
        }
        return c;
    });
    tree.Add(folder + "cell_block.tga", ImageWriter::Tga(webPicture));
    tree.AddModel(folder + "cell_block.mlf", web.ToStatic(blendedStatic | ModelFlags::Lighting),
                  ShaderData::Texture("cell_block.tga", "", true));

    // Selection ring: appear 0-10, hold 10-40 (frame 40 = frame 10), vanish 40-50. It
    // stands a little above the cell and breathes once a second: larger and higher, then
    // back.
    std::vector<Mesh> ring;
    for (int f = 0; f <= 50; ++f) {
        float scale = 1, lift = 2.5f;
        if (f < 10) {
            const float t = Mesh::EaseInOut(float(f) / 10);
            scale = 0.7f + 0.3f * t;
            lift *= t;
        } else if (f <= 40) {
            const float pulse = std::sin(2 * pi * float(f - 10) / 30);
            scale = 1 + 0.06f * pulse;
            lift += 1.2f * pulse;
        } else {
            const float t = Mesh::EaseInOut(float(f - 40) / 10);
            scale = 1 + 0.2f * t;
            lift += 3 * t;
        }
        ring.push_back(HexBand(17.5f * scale, 29.5f * scale, lift));
    }
    tree.Add(folder + "cell_select.tga", ImageWriter::Tga(RimPicture(Palette::DewBlue, 64)));
    tree.AddModel(folder + "cell_select.mlf", Mesh::ToFrames(ring, 30, blendedAnimated),
                  ShaderData::Texture("cell_select.tga", "", true));

    // Tip marker: a large golden arrow pointing down at the butterfly, bobbing and turning,
    // over a ring on the cell that swells and settles, so that it reads from above as well
    // (31 frames at 30 fps, last = first). The arrow takes the upper picture, the ring the
    // strip at its foot.
    const std::vector<std::array<float, 2>> arrow = {{0, 16}, {6, 22}, {14, 31}, {6, 31},
                                                     {6, 50}, {4, 53}, {0, 54}};
    const ModelData tip = Mesh::Animate(31, 30, blendedAnimated, [&](float t) {
        Mesh m = Mesh::Lathe(arrow, 24);
        for (auto& v : m.vertices) {
            v.v *= kTipArrowV;
        }
        m = m.RotatedZ(2 * pi * t).Translated({0, 0, 6 * std::sin(2 * pi * t)});
        const float swell = 1 + 0.12f * std::sin(2 * pi * t);
        Mesh target = HexBand(15 * swell, 30 * swell, 1.5f);
        for (auto& v : target.vertices) {
            v.v = kTipRingV + (1 - kTipRingV) * v.v;
        }
        m.Append(target);
        return m;
    });
    Image tipPicture(64, 128, 4);
    const Image rim = RimPicture(Palette::PaleGold, 128);
    Painter::Paint(tipPicture, [&rim](float u, float v) {
        if (v >= kTipRingV) {
            const float t = (v - kTipRingV) / (1 - kTipRingV);
            return rim.Get(0, std::min(uint32_t(t * float(rim.Height())), rim.Height() - 1));
        }
        // Warm orange at the point to cream at the tail, with bright stripes that show the
        // arrow turning.
        const float along = std::clamp(v / kTipArrowV, 0.0f, 1.0f);
        Colour c = Colour::Hex(0xFF8A1E).Lerp(Palette::PaleGold, std::min(along * 2, 1.0f));
        c = c.Lerp(Colour::Hex(0xFFFBE8), 0.5f * Painter::SmoothStep(0.4f, 1.0f, along));
        c = c.Lerp(Colour::Hex(0xFFFFFF),
                   0.45f * Painter::SmoothStep(0.6f, 0.9f, std::sin(u * 2 * pi * 4)));
        c.a = 1;
        return c;
    });
    tree.Add(folder + "cell_tip.tga", ImageWriter::Tga(tipPicture));
    tree.AddModel(folder + "cell_tip.mlf", tip, ShaderData::Texture("cell_tip.tga", "", true));
}

}  // namespace WorldCells
