// The menu background (scenery pieces restored stage by stage, frame, logo, title
// mounts and panel, the title in every language), the stage map's terrain and marks, the
// cursors and the window icon. The guide character is in Character.cpp.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <stdexcept>

#include "content/menus/MenuArt.h"
#include "tools/contentlib/ContentRegistry.h"
#include "tools/contentlib/ImageWriter.h"
#include "tools/contentlib/TextFileWriter.h"

using namespace ContentTools;
using namespace MenuArt;

namespace {

const std::string T = "ui\\menus\\textures\\";
const std::string BG = "ui\\menus\\background\\models\\";
const std::string FIXED = "ui\\menus\\models\\background\\";

// Scenery of the hollow, back to front: name, decoration, fromStage, rectangle.
// Stage pieces restore the glade stage by stage; the last (fromStage 5) appears once
// the whole game is complete.
struct Piece {
    std::string name;
    int decoration, fromStage;
    Rect rect;
};
// The guide stands at 16..136 x 24..174 and speaks in a bubble right of it up to y 100
// when it shows a stage's reward: the pieces it restores keep out of that corner.
const std::vector<Piece> pieces = {
    {"sky", 1, 0, {0, 0, 800, 600}},       {"hills", 1, 0, {0, 0, 800, 300}},
    {"moss", 0, 0, {0, 0, 800, 150}},      {"ferns", 0, 1, {136, 70, 256, 230}},
    {"pond", 0, 2, {520, 10, 790, 110}},   {"lanterns", 0, 3, {600, 120, 780, 330}},
    {"bridge", 0, 4, {250, 40, 560, 150}}, {"dew_tree", 0, 5, {20, 150, 260, 470}},
};

// How far the top of a plant sways to each side, in GUI units; 0 stands still.
float SwayOf(const std::string& name) {
    return name == "ferns" ? 5.0f : name == "dew_tree" ? 4.0f : name == "lanterns" ? 2.0f : 0.0f;
}
constexpr uint32_t kSwayFrames = 101;  // four seconds at 25 frames per second
// Butterflies over the menus; the background window moves them (kept in step with it).
constexpr int kMenuButterflies = 3;

Colour PiecePaint(const std::string& name, float u, float v) {
    Colour c{0, 0, 0, 0};
    if (name == "sky") {
        c = Palette::NightTeal.Lerp(Palette::DewBlue.Lerp(Palette::PaleGold, 0.35f),
                                    Painter::SmoothStep(0.1f, 0.95f, v) * 0.55f);
        const float mist = Painter::Fractal(u, v * 0.5f, 4, 3, 41);
        c = c.Lerp(Palette::Cream, 0.12f * mist * (1 - v));
        c.a = 1;
    } else if (name == "hills") {
        const float h1 =
            0.55f + 0.15f * std::sin(u * 7 + 1) + 0.1f * Painter::Fractal(u, 0.2f, 6, 3, 42);
        const float h2 =
            0.3f + 0.1f * std::sin(u * 11) + 0.08f * Painter::Fractal(u, 0.7f, 8, 3, 43);
        if (v < h2) {
            c = Palette::Moss.Scaled(0.6f);
            c.a = 1;
        } else if (v < h1) {
            c = Palette::Moss.Lerp(Palette::NightTeal, 0.6f);
            c.a = 1;
        }
    } else if (name == "moss") {
        const float top = 0.6f + 0.25f * Painter::Fractal(u, 0.1f, 12, 3, 44);
        c = Palette::Moss.Lerp(LeafLight, 0.3f * Painter::Fractal(u, v, 24, 3, 45));
        c.a = Painter::Fill(v - top, 0.02f);
    } else if (name == "ferns") {
        float f = 0;
        for (int k = 0; k < 5; ++k) {
            const float bx = 0.15f + 0.17f * float(k), lean = 0.25f * (float(k % 2) - 0.5f);
            const float x = u - bx - lean * v;
            const float frond =
                std::abs(x) - 0.03f * (1 - v) - 0.05f * std::abs(std::sin(v * 30)) * (1 - v);
            f = std::max(f, Painter::Fill(std::max(frond, v - 0.85f + 0.1f * float(k % 3)), 0.01f));
        }
        c = Palette::Moss.Lerp(LeafLight, v);
        c.a = f;
    } else if (name == "pond") {
        const float d = Painter::RoundedRect(u, v, 0.5f, 0.5f, 0.46f, 0.35f, 0.3f);
        c = Palette::SkyBlue.Lerp(Palette::DewBlue, v + 0.2f * Painter::Noise(u * 4, v, 8, 46));
        const float lily = std::min(Painter::Circle(u, v, 0.3f, 0.45f, 0.06f),
                                    Painter::Circle(u, v, 0.7f, 0.55f, 0.05f));
        c = c.Lerp(LeafLight, Painter::Fill(lily, 0.01f));
        c.a = Painter::Fill(d, 0.03f) * 0.9f;
    } else if (name == "lanterns") {
        float a = 0;
        Colour glow = Palette::PaleGold;
        for (int k = 0; k < 3; ++k) {
            const float cx = 0.2f + 0.3f * float(k), cy = 0.55f + 0.15f * float(k % 2);
            const float stem = std::max(std::abs(u - cx) - 0.01f, v - cy);
            a = std::max(
                {a, Painter::Fill(stem, 0.01f) * 0.8f,
                 Painter::Fill(Painter::Circle(u, v, cx, cy + 0.05f, 0.07f), 0.02f),
                 0.5f * Painter::Fill(Painter::Circle(u, v, cx, cy + 0.05f, 0.16f), 0.12f)});
        }
        c = glow;
        c.a = a;
    } else if (name == "bridge") {
        const float arch = std::abs(Painter::Circle(u, v, 0.5f, -0.5f, 1.0f)) - 0.06f;
        float rails = 1;
        for (int k = 0; k < 7; ++k) {
            rails = std::min(rails, std::max(std::abs(u - 0.1f - 0.133f * float(k)) - 0.012f,
                                             std::abs(v - 0.55f) - 0.2f));
        }
        c = Palette::Bark.Lerp(Colour::Hex(0x8A6444), Painter::Fractal(u * 4, v, 8, 2, 47));
        c.a = Painter::Fill(std::min(std::max(arch, -v + 0.2f),
                                     std::max(rails, -Painter::Circle(u, v, 0.5f, -0.5f, 1.0f))),
                            0.01f);
    } else {  // dew_tree
        const float trunk = std::abs(u - 0.5f - 0.05f * std::sin(v * 6)) - 0.08f * (1.2f - v);
        const float crown =
            Painter::Circle(u, v, 0.5f, 0.72f, 0.3f) - 0.05f * Painter::Noise(u, v, 12, 48);
        const float drops = Painter::Noise(u, v, 20, 49);
        c = Palette::Bark;
        float a = Painter::Fill(std::max(trunk, v - 0.6f), 0.01f);
        if (crown < 0) {
            c = Palette::Moss.Lerp(LeafLight, v - 0.3f);
            if (drops > 0.86f)
                c = Palette::DewBlue.Lerp(Palette::Cream, 0.4f);
        }
        a = std::max(a, Painter::Fill(crown, 0.01f));
        c.a = a;
    }
    return c;
}

// The game's title in each language, cut into two pieces in reading order.
struct Title {
    std::string code, first, second;
};
const std::vector<Title> titles = {
    {"en", "Legend of", "Dewdrop Hollow"},
    {"ru", "Легенда", "Росистой Лощины"},
    {"ge", "Die Legende vom", "Tautropfental"},
    {"fr", "La Légende du", "Val de Rosée"},
    {"it", "La Leggenda della", "Valle di Rugiada"},
    {"sp", "La Leyenda de la", "Hondonada del Rocío"},
};

// The stage map in GUI units: the start-game window's picture covers kMap inside a
// carved frame kMapFrame wide. The marks' places come from map.gmf, which the levels
// generator writes before this one runs; the trail between them, the level numbers and
// the stage emblems are painted into the terrain, so the marks themselves are rings that
// show only the state.
constexpr Rect kMap{30, 25, 770, 455};
constexpr float kMapFrame = 16;
// Half the quad of a mark (its glow reaches the quad's edge); the ring lies at 0.31 to
// 0.37 of the quad's width, the painted plate under it just inside.
constexpr float kMarkHalf = 20, kStageMarkHalf = 23;
constexpr float kRingInner = 0.31f, kRingOuter = 0.37f;

struct MapSpot {
    uint32_t kind;
    float x, y;
    int stage, index;
    float Half() const { return index == 0 ? kStageMarkHalf : kMarkHalf; }
    float Plate() const { return Half() * 2 * kRingInner + 0.3f; }
};

std::vector<MapSpot> ReadMapSpots(const std::vector<uint8_t>& gmf) {
    const auto u32 = [&](size_t at) {
        uint32_t v = 0;
        std::memcpy(&v, gmf.data() + at, 4);
        return v;
    };
    const auto f32 = [&](size_t at) {
        float v = 0;
        std::memcpy(&v, gmf.data() + at, 4);
        return v;
    };
    if (gmf.size() < 17 || gmf.size() < 17 + 68 * size_t(u32(13))) {
        throw std::runtime_error("map terrain: map.gmf is cut short");
    }
    std::vector<MapSpot> spots;
    int stage = 0, index = 0;
    for (uint32_t i = 0; i < u32(13); ++i) {
        const size_t at = 17 + 68 * size_t(i);
        const uint32_t kind = u32(at);
        if (kind == 2) {
            ++stage;
            index = 0;
        }
        spots.push_back({kind, f32(at + 4 + 3 * 4), f32(at + 4 + 7 * 4), stage, index++});
    }
    return spots;
}

// Lays a colour over another with coverage a (straight alpha).
void Over(Colour& c, const Colour& top, float a) {
    const float out = a + c.a * (1 - a);
    if (out > 0) {
        c = Colour{(top.r * a + c.r * c.a * (1 - a)) / out, (top.g * a + c.g * c.a * (1 - a)) / out,
                   (top.b * a + c.b * c.a * (1 - a)) / out, out};
    }
}

float SegmentDistance(float x, float y, float ax, float ay, float bx, float by) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float h = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy + 1e-6f), 0.f, 1.f);
    return std::hypot(px - dx * h, py - dy * h);
}

// Each stage's emblem in GUI units about the plate's centre: a dew drop, a firefly's
// spark, the great oak, a flower and the sun over the hollow. Returns the colour where
// the emblem covers the point (alpha = coverage).
Colour StageEmblem(int stage, float x, float y) {
    const auto fill = [](float d) { return Painter::Fill(d, 0.45f); };
    Colour c{0, 0, 0, 0};
    const auto over = [&c](const Colour& top, float a) { Over(c, top, a); };
    switch (stage % 5) {
        case 0: {
            const float ball = Painter::Circle(x, y, 0, -2.5f, 5.5f);
            const float cone = std::max((std::abs(x) - 0.62f * (8.5f - y)) * 0.85f, -y - 2.5f);
            const float drop = std::min(ball, std::max(cone, y - 8.5f));
            over(Palette::SkyBlue.Lerp(Palette::DewBlue, 0.3f), fill(drop));
            over(Palette::Cream, fill(Painter::Circle(x, y, -2, -1, 1.6f)));
            break;
        }
        case 1: {
            const float ax = std::abs(x), ay = std::abs(y);
            const float star = std::min(ax / 9 + ay / 2.4f - 1, ax / 2.4f + ay / 9 - 1) * 2.2f;
            const float small =
                std::min(std::abs(x + y) / 1.4142f / 1.6f + std::abs(x - y) / 1.4142f / 6 - 1,
                         std::abs(x - y) / 1.4142f / 1.6f + std::abs(x + y) / 1.4142f / 6 - 1);
            over(Palette::Amber, fill(std::min(star, small * 1.6f)));
            over(Palette::Cream.Lerp(Palette::PaleGold, 0.5f),
                 fill(Painter::Circle(x, y, 0, 0, 2.2f)));
            break;
        }
        case 2: {
            const float trunk = Painter::RoundedRect(x, y, 0, -5.5f, 1.4f, 3.5f, 0.4f);
            const float crown = std::min({Painter::Circle(x, y, 0, 2.5f, 5),
                                          Painter::Circle(x, y, -4.2f, 0.2f, 3.6f),
                                          Painter::Circle(x, y, 4.2f, 0.2f, 3.6f)});
            over(Palette::Bark, fill(trunk));
            over(Colour::Hex(0x3F8A3A), fill(crown));
            over(LeafLight, 0.8f * fill(Painter::Circle(x, y, -1.5f, 4, 1.8f)));
            break;
        }
        case 3: {
            float petals = 1e9f;
            for (int k = 0; k < 5; ++k) {
                const float a = 1.5708f + float(k) * 1.2566f;
                petals = std::min(
                    petals, Painter::Circle(x, y, 4.6f * std::cos(a), 4.6f * std::sin(a), 3.3f));
            }
            over(Colour::Hex(0xEE7FB0), fill(petals));
            over(Palette::Amber, fill(Painter::Circle(x, y, 0, 0, 2.6f)));
            break;
        }
        default: {
            const float a = std::atan2(y, x);
            const float r = std::hypot(x, y);
            const float rays =
                std::max(r - 8.5f, (std::abs(std::sin(4 * a)) - 0.35f) * r * 0.5f) * 1.0f;
            over(Palette::Amber, fill(std::max(rays, 4.5f - r)));
            over(Palette::PaleGold.Lerp(Palette::Cream, 0.2f), fill(r - 4.6f));
            break;
        }
    }
    return c;
}

// A level number drawn once as a picture, laid over the plate by bilinear sampling.
struct Label {
    Image text;
    float height;  // GUI units
};

Colour SampleLabel(const Label& l, float x, float y) {
    const float w = l.height * float(l.text.Width()) / float(l.text.Height());
    const float tx = (x + w / 2) / w * float(l.text.Width()) - 0.5f;
    const float ty = (y + l.height / 2) / l.height * float(l.text.Height()) - 0.5f;
    if (tx < -1 || ty < -1 || tx > float(l.text.Width()) || ty > float(l.text.Height())) {
        return {0, 0, 0, 0};
    }
    const int x0 = int(std::floor(tx)), y0 = int(std::floor(ty));
    const float fx = tx - float(x0), fy = ty - float(y0);
    Colour sum{0, 0, 0, 0};
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 2; ++i) {
            const int px = x0 + i, py = y0 + j;
            if (px < 0 || py < 0 || px >= int(l.text.Width()) || py >= int(l.text.Height())) {
                continue;
            }
            const float wgt = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
            const Colour c = l.text.Get(uint32_t(px), uint32_t(py));
            sum.r += c.r * c.a * wgt;
            sum.g += c.g * c.a * wgt;
            sum.b += c.b * c.a * wgt;
            sum.a += c.a * wgt;
        }
    }
    if (sum.a > 0) {
        sum.r /= sum.a;
        sum.g /= sum.a;
        sum.b /= sum.a;
    }
    return sum;
}

// Trees of the woods: one per cell of a jittered grid, where the woods' noise allows.
struct TreeHit {
    float d;       // signed distance to the nearest crown
    float lx, ly;  // point relative to that crown's centre, in crown radii
};

TreeHit NearestCrown(float x, float y, float cell) {
    TreeHit best{1e9f, 0, 0};
    const int cx = int(std::floor(x / cell)), cy = int(std::floor(y / cell));
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) {
            const uint32_t gx = uint32_t(cx + i + 1000), gy = uint32_t(cy + j + 1000);
            const float jx = Painter::Noise(float(gx) + 0.5f, float(gy) + 0.5f, 1, 71);
            const float hx = float(gx % 97) * 0.618f + float(gy % 89) * 0.377f;
            const float ox = hx - std::floor(hx), oy = jx;
            const float tx = (float(cx + i) + 0.2f + 0.6f * ox) * cell;
            const float ty = (float(cy + j) + 0.2f + 0.6f * oy) * cell;
            const float r = cell * (0.42f + 0.18f * std::fmod(ox * 7.3f + oy * 3.1f, 1.0f));
            const float d = std::hypot(x - tx, y - ty) - r;
            if (d < best.d) {
                best = {d, (x - tx) / r, (y - ty) / r};
            }
        }
    }
    return best;
}

struct MapScene {
    std::vector<MapSpot> spots;
    std::vector<Label> labels;  // one per spot (empty text for emblem marks)
};

// The stream runs down the map's left margin into a pond; the marks keep right of it.
float StreamDistance(float x, float y) {
    const float centre = 100 + 12 * std::sin(y * 0.045f) + 5 * std::sin(y * 0.13f + 1);
    const float width = 4.5f + 1.5f * std::sin(y * 0.07f);
    const float stream = std::max(std::abs(x - centre) - width, 255 - y);
    const float pond = Painter::RoundedRect(x, y, 98, 228, 38, 24, 20);
    return std::min(stream, pond);
}

Colour MapTerrain(const MapScene& scene, float x, float y) {
    const float u = (x - kMap.x0) / kMap.W(), v = (y - kMap.y0) / kMap.H();
    // Meadow, brighter towards the top, with light and shade.
    const float lay = Painter::Fractal(u, v * 0.6f, 5, 4, 61);
    Colour c = Colour::Hex(0x5E9E45).Lerp(Colour::Hex(0x8CC45A), 0.25f + 0.5f * lay);
    c = c.Lerp(Colour::Hex(0xB9D77A), 0.25f * Painter::SmoothStep(0.6f, 1.0f, v));
    c = c.Scaled(0.92f + 0.12f * Painter::Fractal(u * 3, v * 2, 16, 2, 62));

    float dPath = 1e9f, dSpot = 1e9f;
    size_t nearest = 0;
    for (size_t i = 0; i < scene.spots.size(); ++i) {
        const MapSpot& s = scene.spots[i];
        const float d = std::hypot(x - s.x, y - s.y);
        if (d < dSpot) {
            dSpot = d;
            nearest = i;
        }
        if (i + 1 < scene.spots.size()) {
            const MapSpot& n = scene.spots[i + 1];
            dPath = std::min(dPath, SegmentDistance(x, y, s.x, s.y, n.x, n.y));
        }
    }
    const float dWater = StreamDistance(x, y);
    const float open = std::min(dPath - 9, dSpot - 26);  // room kept free of trees

    // Flowers dotted over the meadow.
    const float bloom = Painter::Noise(u * 3.7f, v * 2.15f, 128, 63);
    if (bloom > 0.93f && open > 0 && dWater > 4) {
        const float hue = Painter::Noise(u, v, 40, 64);
        const Colour petal = hue < 0.33f   ? Colour::Hex(0xF6E27A)
                             : hue < 0.66f ? Colour::Hex(0xF29BC2)
                                           : Colour::Hex(0xFFFFFF);
        c = c.Lerp(petal, Painter::SmoothStep(0.93f, 0.96f, bloom));
    }

    // Woods: dark floor and round crowns lit from the top left.
    const float woods = Painter::Fractal(u, v, 4, 3, 65);
    const float woodsEdge = Painter::SmoothStep(0.5f, 0.56f, woods);
    if (woodsEdge > 0 && open > -6) {
        const float keep = woodsEdge * Painter::SmoothStep(-6.0f, 4.0f, open) *
                           Painter::SmoothStep(0.0f, 6.0f, dWater);
        c = c.Lerp(Colour::Hex(0x3B6A33), 0.5f * keep);
        const TreeHit t = NearestCrown(x, y, 15);
        if (keep > 0.5f) {
            // Shadow cast to the bottom right, then the crown.
            const TreeHit sh = NearestCrown(x - 2.2f, y + 2.2f, 15);
            c = c.Scaled(1 - 0.35f * Painter::Fill(sh.d, 0.8f));
            const float light = std::clamp(0.5f - 0.45f * (t.lx - t.ly), 0.0f, 1.0f);
            Colour crown = Colour::Hex(0x2F6B2C).Lerp(Colour::Hex(0x7DBE4F), light);
            crown = crown.Scaled(0.9f + 0.2f * Painter::Noise(u * 9, v * 9, 64, 66));
            crown = crown.Lerp(Colour::Hex(0x1F4420), 1 - Painter::Fill(t.d + 1.0f, 0.6f));
            c = c.Lerp(crown, Painter::Fill(t.d, 0.6f));
        }
    }

    // The stream and the pond, with a sandy bank.
    c = c.Lerp(Colour::Hex(0xCDBB84), Painter::Fill(dWater - 2.2f, 0.6f));
    {
        Colour water = Colour::Hex(0x3D8FC6).Lerp(Colour::Hex(0x8FD3E8),
                                                  Painter::SmoothStep(-18.0f, 0.0f, dWater));
        water = water.Lerp(
            Palette::Cream,
            0.35f * Painter::SmoothStep(0.8f, 0.9f, Painter::Noise(u * 2, v * 6, 64, 67)));
        c = c.Lerp(water, Painter::Fill(dWater, 0.6f));
        // Lily pads on the pond.
        const float lily =
            std::min(Painter::Circle(x, y, 84, 234, 5), Painter::Circle(x, y, 112, 220, 4));
        c = c.Lerp(Colour::Hex(0x5FAE48), Painter::Fill(std::max(lily, dWater + 3), 0.5f));
    }

    // The trail: packed earth with a darker rim and pebbles.
    {
        const float rim = Painter::Fill(dPath - 5.5f, 0.6f);
        c = c.Lerp(Colour::Hex(0x8A6A3E), rim);
        Colour earth =
            Colour::Hex(0xE7D3A0).Lerp(Colour::Hex(0xD2B67C), Painter::Noise(u * 5, v * 3, 96, 68));
        c = c.Lerp(earth, Painter::Fill(dPath - 4.3f, 0.6f));
    }

    // The plate of the nearest mark, its shadow, its number or its stage's emblem.
    {
        const MapSpot& s = scene.spots[nearest];
        const float lx = x - s.x, ly = y - s.y;
        const float plate = std::hypot(lx, ly) - s.Plate();
        const float shadow = std::hypot(lx - 1.5f, ly + 1.5f) - s.Plate();
        c = c.Scaled(1 - 0.35f * Painter::Fill(shadow, 1.5f));
        Colour face = Palette::Cream.Lerp(Colour::Hex(0xE9DDB6), 0.5f - 0.5f * ly / s.Plate());
        c = c.Lerp(face, Painter::Fill(plate, 0.5f));
        if (plate < 0) {
            const Colour mark = s.index == 0 ? StageEmblem(s.stage, lx, ly)
                                             : SampleLabel(scene.labels[nearest], lx, ly);
            c = c.Lerp(Colour{mark.r, mark.g, mark.b, 1}, mark.a);
        }
    }

    // The carved frame with a gold inlay, and the shade it casts inwards.
    const float edge = std::min({x - kMap.x0, kMap.x1 - x, y - kMap.y0, kMap.y1 - y});
    c = c.Scaled(1 - 0.35f * (1 - Painter::SmoothStep(kMapFrame, kMapFrame + 7, edge)));
    if (edge < kMapFrame) {
        const float grain = Painter::Fractal(u * 3, v * 5, 16, 3, 69);
        Colour bark = Palette::Bark.Lerp(Colour::Hex(0x8A6444), grain);
        bark = bark.Scaled(0.65f + 0.5f * Painter::SmoothStep(0.0f, 8.0f, edge) -
                           0.25f * Painter::SmoothStep(12.0f, kMapFrame, edge));
        bark = bark.Lerp(Palette::PaleGold, 0.8f * Painter::Fill(std::abs(edge - 11) - 0.7f, 0.4f));
        c = bark.Lerp(c, Painter::SmoothStep(kMapFrame - 0.8f, kMapFrame, edge));
    }
    c.a = 1;
    return c;
}

Image MapPicture(const MapScene& scene) {
    // 2.8 x 2.4 texels per GUI unit: at its display size up to a 1440-line picture.
    Image img(2048, 1024, 3);
    Painter::Paint(img, [&](float u, float v) {
        return MapTerrain(scene, kMap.x0 + u * kMap.W(), kMap.y0 + v * kMap.H());
    });
    return img;
}

// Mark frames: 0 ahead (dim), 1 finished (filled, ticked), 2 hovered, 3 current (glowing),
// 4 hidden, 5 shadow. One look for every kind of mark: a ring round the painted plate.
Image MarkSheet() {
    std::vector<Image> cells;
    for (int f = 0; f < 6; ++f) {
        Image cell(128, 128, 4);
        Painter::PaintSmooth(cell, [f](float u, float v) {
            const float r = std::hypot(u - 0.5f, v - 0.5f);
            const float mid = (kRingInner + kRingOuter) / 2, half = (kRingOuter - kRingInner) / 2;
            const float ring = std::abs(r - mid) - half;
            const float inside = r - kRingInner;
            Colour c{0, 0, 0, 0};
            const auto over = [&c](const Colour& top, float a) { Over(c, top, a); };
            switch (f) {
                case 0:  // ahead: a thin grey ring and a veil that dims the plate
                    over(Colour::Hex(0x22302A), 0.42f * Painter::Fill(inside, 0.01f));
                    over(Colour::Hex(0x6E6B62), Painter::Fill(ring + 0.01f, 0.008f));
                    break;
                case 1: {  // finished: a green fill and ring, a ticked badge
                    over(LeafLight, 0.12f * Painter::Fill(inside, 0.01f));
                    over(Colour::Hex(0x3F8F35), Painter::Fill(ring - 0.008f, 0.008f));
                    const float badge = Painter::Circle(u, v, 0.74f, 0.27f, 0.125f);
                    over(Palette::Cream, Painter::Fill(badge - 0.015f, 0.008f));
                    over(Colour::Hex(0x2F7A2A), Painter::Fill(badge, 0.008f));
                    const float tick =
                        std::min(SegmentDistance(u, v, 0.675f, 0.28f, 0.72f, 0.225f),
                                 SegmentDistance(u, v, 0.72f, 0.225f, 0.81f, 0.33f)) -
                        0.018f;
                    over(Palette::Cream, Painter::Fill(tick, 0.008f));
                    break;
                }
                case 2:  // hovered: a gold ring with a faint halo
                    over(Palette::PaleGold, 0.35f * (1 - Painter::SmoothStep(0.0f, 0.08f, ring)));
                    over(Palette::PaleGold.Lerp(Palette::Cream, 0.3f),
                         Painter::Fill(ring - 0.008f, 0.008f));
                    break;
                case 3: {  // current: a bright ring in a warm glow
                    const float glow =
                        r > kRingOuter ? 1 - Painter::SmoothStep(kRingOuter, 0.5f, r) : 0.0f;
                    over(Colour::Hex(0xFFD45A), 0.9f * glow * glow);
                    over(Colour::Hex(0xFFF3B0), 0.12f * Painter::Fill(inside, 0.01f));
                    over(Colour::Hex(0xFFFBE6), Painter::Fill(ring - 0.012f, 0.008f));
                    over(Colour::Hex(0xF2A531),
                         Painter::Fill(std::abs(r - kRingOuter - 0.004f) - 0.006f, 0.006f));
                    break;
                }
                case 4:
                    break;
                default:  // shadow
                    c = Shadow;
                    c.a = 0.45f * Painter::Fill(ring, 0.03f);
                    break;
            }
            return c;
        });
        cells.push_back(cell);
    }
    return Image::SpriteSheet(cells, 2, 4);
}

Colour Arrow(float u, float v) {
    const float x = u, y = 1 - v;  // measured from the top-left (the hot spot)
    const float edge = std::max(
        {-x, -y, (x + y) * 0.7071f - 0.62f, (y - 2.2f * x) * 0.41f, (x - 2.2f * y) * 0.41f});
    const float stem = Painter::RoundedRect(x, y, 0.42f, 0.42f, 0.07f, 0.3f, 0.05f);
    const float d = std::min(edge, stem);
    Colour c = Palette::PaleGold.Lerp(Palette::DewBlue, y * 1.2f);
    c = c.Lerp(Palette::Cream,
               0.5f * Painter::Fill(Painter::Circle(x, y, 0.18f, 0.18f, 0.06f), 0.04f));
    const float border = Painter::Fill(d + 0.05f, 0.01f);
    c = Palette::Bark.Lerp(c, border);
    c.a = Painter::Fill(d, 0.015f);
    return c;
}

// The keyboard's and controllers' focus: a gold band with a dark rim and a soft dew-blue
// glow around a button. Painted 4:1 so the band keeps its width on the usual pill buttons.
Colour FocusRing(float u, float v) {
    const float x = u * 4.0f, y = v;
    const float d = std::abs(Painter::RoundedRect(x, y, 2.0f, 0.5f, 1.86f, 0.36f, 0.3f));
    const float band = Painter::Fill(d - 0.05f, 0.015f);
    const float rim = Painter::Fill(d - 0.085f, 0.015f);
    const float glow = 1.0f - Painter::SmoothStep(0.0f, 0.13f, d);
    Colour c = Palette::DewBlue.Lerp(Palette::Bark, rim);
    c = c.Lerp(Palette::PaleGold.Lerp(Palette::Cream, 0.35f), band);
    c.a = std::max(rim, 0.45f * glow);
    return c;
}

// The controller's highlighted cell: the same gold band, round, laid over the cell.
Colour CellFocus(float u, float v) {
    const float d = std::abs(Painter::Circle(u, v, 0.5f, 0.5f, 0.38f));
    const float band = Painter::Fill(d - 0.035f, 0.01f);
    const float rim = Painter::Fill(d - 0.06f, 0.01f);
    const float glow = 1.0f - Painter::SmoothStep(0.0f, 0.11f, d);
    Colour c = Palette::DewBlue.Lerp(Palette::Bark, rim);
    c = c.Lerp(Palette::PaleGold.Lerp(Palette::Cream, 0.35f), band);
    c.a = std::max(rim, 0.5f * glow);
    return c;
}

}  // namespace

CONTENT_GENERATOR(menus_background) {
    auto& tree = ctx.tree;
    TextFileWriter list;
    list.Value(int64_t(pieces.size()));
    for (const auto& p : pieces) {
        list.Words({p.name, std::to_string(p.decoration), std::to_string(p.fromStage)});
        const uint32_t w = p.rect.W() >= 400 ? 256 : 128, h = p.rect.H() >= 250 ? 256 : 128;
        Image img(w, h, 4);
        Painter::PaintSmooth(
            img, [&](float u, float v) { return PiecePaint(p.name, u, v); }, 2);
        tree.Add(T + "bg_" + p.name + ".tga", ImageWriter::Tga(img));
        const auto shader = ShaderData::Texture(T + "bg_" + p.name + ".tga", "", true);
        const float sway = SwayOf(p.name);
        if (sway == 0) {
            tree.AddModel(BG + p.name + ".mlf", QuadOf(p.rect).ToStatic(), shader);
            continue;
        }
        // Plants sway in a slow loop: the quad's top edge leans to and fro while its foot
        // stays put. Looping is the background window's choice, the first and last poses
        // are equal.
        tree.AddModel(BG + p.name + ".mlf",
                      Mesh::Animate(kSwayFrames, 25, ModelFlags::GuiAnimated,
                                    [&](float t) {
                                        Mesh m = QuadOf(p.rect);
                                        const float dx = sway * std::sin(6.2831853f * t);
                                        for (auto& v : m.vertices) {
                                            if (v.position.y > p.rect.y0) {
                                                v.position.x += dx;
                                            }
                                        }
                                        return m;
                                    }),
                      shader);
    }
    tree.Add("ui\\menus\\background\\background.ini", list.Bytes());

    // The hollow's life while the menus show: butterflies of the board's colours crossing
    // and a soft light drifting over the glade. Small quads moved by the background window.
    for (int k = 0; k < kMenuButterflies; ++k) {
        const std::string wings =
            "game_objects\\butterfly\\textures\\butterfly_" + std::to_string(k * 2);
        tree.AddModel(
            FIXED + "butterfly_" + std::to_string(k) + ".mlf",
            Mesh::Animate(
                10, 25, ModelFlags::GuiAnimated,
                [](float t) {
                    // Wings beat by narrowing the span; the head
                    // (the picture's top) points right, the way it flies.
                    const float span = 0.3f + 0.7f * std::abs(std::cos(3.1415927f * t));
                    return Mesh::Quad(-21, -21, 21, 21).Scaled({span, 1, 1}).RotatedZ(-1.45f);
                }),
            ShaderData::Texture(wings + ".jpg", wings + "_alpha.jpg"));
    }
    {
        Image light(64, 64, 4);
        Painter::PaintSmooth(light, [](float u, float v) {
            const float d = std::hypot(u - 0.5f, v - 0.5f) * 2;
            Colour c = Palette::PaleGold.Lerp(Palette::Cream, 0.5f);
            c.a = 0.25f * std::pow(std::max(0.0f, 1 - d), 2.0f);
            return c;
        });
        tree.Add(T + "bg_light.tga", ImageWriter::Tga(light));
        tree.AddModel(FIXED + "light.mlf", Mesh::Quad(-110, -110, 110, 110).ToStatic(),
                      ShaderData::Additive(T + "bg_light.tga"));
    }

    // Fixed models, animated at 25 frames per second, resting on their last frame.
    const Rect frame{0, 0, 800, 600};
    tree.AddModel(FIXED + "frame.mlf",
                  GrowIn(NineSlice(frame, 40, 0.125f, kVineFrameClear), frame, 13, 25),
                  ShaderData::Texture(T + "vine_frame.tga", "", true));
    const Rect logo{676, 4, 796, 24};
    {
        Image text = TextPicture(ctx.fontFolder, "Brightmoss", 40, Palette::Cream, Palette::Moss);
        tree.Add(T + "logo.tga", ImageWriter::Tga(FitInto(text, 256, 64)));
        tree.AddModel(FIXED + "logo_brightmoss.mlf",
                      Mesh::Animate(13, 25, ModelFlags::GuiAnimated,
                                    [&](float t) {
                                        const float dy = -24 * (1 - Mesh::EaseInOut(t));
                                        return Mesh::Quad(logo.x0 - 10, logo.y0 - 2 + dy, logo.x1,
                                                          logo.y1 + 8 + dy);
                                    }),
                      ShaderData::Texture(T + "logo.tga", "", true));
    }
    // The title hangs from a branch; the title panel hangs below it on two vines.
    const auto slideDown = [](const Rect& r, float from) {
        return Mesh::Animate(16, 25, ModelFlags::GuiAnimated, [=](float t) {
            const float dy = from * (1 - Mesh::EaseInOut(t));
            return QuadOf({r.x0, r.y0 + dy, r.x1, r.y1 + dy});
        });
    };
    {
        Image branch(256, 32, 4);
        Painter::PaintSmooth(branch, [](float u, float v) {
            Colour c =
                Palette::Bark.Lerp(Colour::Hex(0x8A6444), Painter::Fractal(u * 4, v, 8, 2, 51));
            // Leaves grow from the branch out to a ragged reach and thin out towards its
            // ends, so no edge of the quad shows as a straight line.
            const float off = std::abs(v - 0.5f - 0.1f * std::sin(u * 20));
            const float reach = 0.26f + 0.16f * Painter::Fractal(u * 2, 0.5f, 8, 3, 53);
            const float taper =
                Painter::SmoothStep(0.0f, 0.1f, u) * Painter::SmoothStep(0.0f, 0.1f, 1 - u);
            const float leaf = Painter::SmoothStep(0.6f, 0.68f, Painter::Noise(u * 3, v, 12, 52)) *
                               (1 - Painter::SmoothStep(reach * 0.7f, reach, off)) * taper;
            c = c.Lerp(LeafLight, leaf * 0.8f);
            c.a = std::max(Painter::Fill(off - 0.18f * (0.4f + 0.6f * taper), 0.05f), leaf * 0.9f);
            return c;
        });
        tree.Add(T + "branch.tga", ImageWriter::Tga(branch));
    }
    tree.AddModel(FIXED + "mount_title.mlf", slideDown({100, 572, 700, 596}, 40),
                  ShaderData::Texture(T + "branch.tga", "", true));
    tree.AddModel(FIXED + "mount_text.mlf",
                  Mesh::Animate(16, 25, ModelFlags::GuiAnimated,
                                [](float t) {
                                    const float bottom = 560 - 68 * Mesh::EaseInOut(t);
                                    Mesh m = Mesh::Quad(170, bottom, 176, 580);
                                    m.Append(Mesh::Quad(624, bottom, 630, 580));
                                    return m;
                                }),
                  ShaderData::Texture(T + "vine.tga", "", true));
    const Rect panel{130, 458, 670, 514};
    tree.AddModel(FIXED + "text_appear.mlf", GrowIn(NineSlice(panel, 14), panel, 16, 25),
                  ShaderData::Texture(T + "plate.tga", "", true));
    tree.AddModel(FIXED + "text.mlf", GrowIn(NineSlice(panel, 14), panel, 8, 25),
                  ShaderData::Texture(T + "plate.tga", "", true));

    // Titles: two pieces on the branch, one text height, meeting at a word space and
    // centred together; a long title is drawn smaller rather than run off the branch.
    const float canvasW = 512, canvasH = 128, textTexels = 56;
    for (const auto& t : titles) {
        tree.Add("ui\\menus\\models\\background\\title_" + t.code + ".ini",
                 TextFileWriter().Value(int64_t(2)).Bytes());
        const std::string parts[2] = {t.first, t.second};
        Image text[2];
        for (int i = 0; i < 2; ++i) {
            text[i] = TextPicture(ctx.fontFolder, parts[i], uint32_t(textTexels), Palette::Cream,
                                  Palette::Bark);
        }
        const float w0 = float(text[0].Width()), w1 = float(text[1].Width());
        const float space = 0.3f * textTexels;  // texels between the pieces
        const float height = std::min(40.0f, 580.0f * textTexels / (w0 + space + w1));
        const float unit = height / textTexels;  // GUI units per text texel
        const float total = (w0 + space + w1) * unit;
        const float centres[2] = {400 - total / 2 + w0 * unit / 2, 400 + total / 2 - w1 * unit / 2};
        for (int i = 0; i < 2; ++i) {
            const std::string tex = T + "title_" + t.code + "_" + std::to_string(i) + ".tga";
            tree.Add(tex, ImageWriter::Tga(FitInto(text[i], uint32_t(canvasW), uint32_t(canvasH))));
            // FitInto scales the text by s and centres it; the quad undoes that scale so
            // both pieces keep one texel size and their text lands where it was planned.
            const float s = std::min(
                {1.0f, (canvasW - 2) / float(text[i].Width()), canvasH / float(text[i].Height())});
            const float g = unit / s;  // GUI units per canvas texel
            const float cy = 550;
            tree.AddModel(FIXED + "title_" + t.code + "_" + std::to_string(i) + ".mlf",
                          QuadOf({centres[i] - canvasW * g / 2, cy - canvasH * g / 2,
                                  centres[i] + canvasW * g / 2, cy + canvasH * g / 2})
                              .ToStatic(),
                          ShaderData::Texture(tex, "", true));
        }
    }
}

CONTENT_GENERATOR(menus_map_and_cursors) {
    auto& tree = ctx.tree;
    const std::string M = "ui\\menus\\map\\models\\";
    const auto gmf = tree.Files().find("ui\\menus\\map\\map.gmf");
    if (gmf == tree.Files().end()) {
        throw std::runtime_error("map terrain: the levels generator has not written map.gmf");
    }
    MapScene scene;
    scene.spots = ReadMapSpots(gmf->second);
    if (scene.spots.empty()) {
        throw std::runtime_error("map terrain: map.gmf has no mark");
    }
    for (const MapSpot& s : scene.spots) {
        Label l{Image(1, 1, 4), 0};
        l.text.Fill(Colour{0, 0, 0, 0});
        if (s.index != 0) {
            l.text = TextPicture(ctx.fontFolder, std::to_string(s.index + 1), 40,
                                 Colour::Hex(0x4A3322), Palette::Cream);
            l.height = s.Plate() * 1.25f;
        }
        scene.labels.push_back(std::move(l));
    }
    tree.Add(T + "map.jpg", ImageWriter::Jpeg(MapPicture(scene)));

    // Every kind shares one look; the first mark of a stage is a little larger.
    const std::string tex = T + "mark.tga";
    tree.Add(tex, ImageWriter::Tga(MarkSheet()));
    const std::pair<const char*, float> kinds[] = {{"start", kStageMarkHalf},
                                                   {"finish", kMarkHalf},
                                                   {"check_point", kStageMarkHalf},
                                                   {"path", kMarkHalf},
                                                   {"path_check_point", kMarkHalf}};
    for (const auto& [name, half] : kinds) {
        tree.AddModel(M + name + ".mlf", Mesh::Quad(-half, -half, half, half).ToStatic(),
                      ShaderData::StateSheet(tex, "", 2, 4, 6));
    }

    Image cursor(64, 64, 4);
    Painter::PaintSmooth(cursor, Arrow);
    tree.Add("ui\\cursors\\system_cursor.tga", ImageWriter::Tga(cursor));
    tree.AddJpegWithAlpha("ui\\cursors\\cursor.jpg", cursor);

    Image ring(256, 64, 4);
    Painter::PaintSmooth(ring, FocusRing);
    tree.Add("ui\\cursors\\focus_ring.tga", ImageWriter::Tga(ring));
    Image cellFocus(128, 128, 4);
    Painter::PaintSmooth(cellFocus, CellFocus);
    tree.Add("ui\\cursors\\cell_focus.tga", ImageWriter::Tga(cellFocus));

    tree.Add("ui\\icon.tga", ImageWriter::Tga(GameIcon(64)));
}
