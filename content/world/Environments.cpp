// The five stage environments: a backdrop dome, the ground, and decor around the board.
// Decor is modelled in board coordinates (board centred on the origin, top at z = 0).
// The board of the largest level fits within ~210 units of the centre and the slanted
// camera looks down at ~38 degrees from ~420 units away, so low decor starts at 270
// units and grows with its distance; tall pieces stand beyond 760 units, behind the
// camera's eye or far behind the board, and everything stays within the far plane.
#include "content/world/WorldShapes.h"
#include "tools/contentlib/ContentRegistry.h"
#include "tools/contentlib/ImageWriter.h"
#include "tools/contentlib/TextFileWriter.h"

// Each generator keeps its helpers in its own namespace.
namespace WorldEnvironments {

using namespace ContentTools;
using namespace World;

namespace {

constexpr float groundZ = -12;
constexpr float domeRadius = 1100;
const std::string atlasName = "environments\\shared\\decor.tga";
// The same pieces under moonlight (the glows stay bright).
const std::string nightAtlasName = "environments\\shared\\decor_night.tga";

// Cells of the shared decor atlas (4 x 4, cell 0 at the top-left).
enum Cell {
    Grass,
    Reeds,
    Fern,
    Flowers,
    LilyPad,
    Stone,
    Pine,
    BroadTree,
    Mushroom,
    Crystal,
    Glow,
    Pebbles,
    MossPatch,
    Bush,
    Trunk,
    WaterLily
};

struct Rect {
    float u0, v0, u1, v1;
};
Rect CellRect(int cell) {
    const float inset = 1.5f / 512;
    const float u0 = float(cell % 4) / 4, v1 = 1 - float(cell / 4) / 4;
    return {u0 + inset, v1 - 0.25f + inset, u0 + 0.25f - inset, v1 - inset};
}

// Highest a low piece may stand at distance r so it never hides the board.
float MaxHeight(float r) {
    return std::clamp(0.55f * (r - 225), 0.0f, 140.0f);
}

// ---- Pictures --------------------------------------------------------------------------

Colour Blades(float x, float y, uint32_t seed, const Colour& a, const Colour& b, int count,
              float width, float tall) {
    // y from 0 (base) to 1 (top), x in -1..1; curved tapering blades.
    Colour out = a;
    out.a = 0;
    for (int i = 0; i < count; ++i) {
        const float h = tall * (0.6f + 0.4f * Hash01(uint32_t(i), seed));
        const float lean = (Hash01(uint32_t(i), seed + 1) - 0.5f) * 1.2f;
        const float x0 = (Hash01(uint32_t(i), seed + 2) - 0.5f) * 0.8f;
        if (y > h) {
            continue;
        }
        const float t = y / h;
        const float cx = x0 + lean * t * t;
        const float w = width * (1 - t);
        const float cover = Painter::Fill(std::abs(x - cx) - w, 0.01f);
        if (cover > out.a) {
            out = Mix(a, b, t * 0.8f + 0.2f * Hash01(uint32_t(i), seed + 3));
            out.a = cover;
        }
    }
    return out;
}

Colour PaintCell(int cell, float x, float y) {
    // x in -1..1 across, y in 0..1 from the bottom of the cell.
    const float cx = x, cy = y * 2 - 1;  // centred coordinates for flat pieces
    const float r = std::hypot(cx, cy);
    Colour c{0, 0, 0, 0};
    switch (cell) {
        case Grass:
            return Blades(x, y, 11, Colour::Hex(0x2F6B35), Colour::Hex(0xB5D66A), 14, 0.06f, 0.95f);
        case Reeds: {
            c = Blades(x, y, 21, Colour::Hex(0x3F6B3A), Colour::Hex(0xC9D98B), 7, 0.035f, 0.97f);
            // Two cattail heads.
            for (int i = 0; i < 2; ++i) {
                const float d = Painter::RoundedRect(x, y, -0.2f + 0.4f * float(i),
                                                     0.78f - 0.1f * float(i), 0.05f, 0.09f, 0.05f);
                const float f = Painter::Fill(d, 0.01f);
                c = Mix(c, Colour::Hex(0x6B4327), f);
                c.a = std::max(c.a, f);
            }
            return c;
        }
        case Fern: {
            // A frond: a curved stem with leaflets on both sides.
            const float stem = x - 0.25f * y * y;
            const float leaf =
                std::abs(stem) - 0.55f * (1 - y) * (0.6f + 0.4f * std::abs(std::sin(y * 40)));
            c = Mix(Colour::Hex(0x2E5E2C), Colour::Hex(0x8CC25A), y);
            c.a = Painter::Fill(leaf, 0.02f) * Painter::Fill(y - 0.97f, 0.02f);
            return c;
        }
        case Flowers: {
            c = Blades(x, y, 31, Colour::Hex(0x356E33), Colour::Hex(0x8DBE55), 8, 0.03f, 0.7f);
            for (int i = 0; i < 5; ++i) {
                const float fx = -0.6f + 0.3f * float(i),
                            fy = 0.55f + 0.3f * Hash01(uint32_t(i), 33);
                const float d = std::hypot(x - fx, (y - fy) * 2);
                const float petals = Painter::Fill(
                    d - 0.12f - 0.04f * std::cos(5 * std::atan2(y - fy, x - fx)), 0.02f);
                const Colour bloom =
                    Mix(Palette::Cream, i % 2 ? Palette::PaleGold : Colour::Hex(0xF3B6C8),
                        Painter::Fill(d - 0.05f, 0.03f));
                c = Mix(c, bloom, petals);
                c.a = std::max(c.a, petals);
            }
            return c;
        }
        case LilyPad: {
            const float notch = std::abs(std::atan2(cy, cx) - 0.4f) < 0.25f ? 1.0f : 0.0f;
            const float veins = 0.5f + 0.5f * std::cos(std::atan2(cy, cx) * 14);
            c = Mix(Colour::Hex(0x2E6A3A), Colour::Hex(0x6FAF55), 0.3f + 0.4f * r + 0.2f * veins);
            c.a =
                Painter::Fill(r - 0.92f, 0.03f) * (1 - notch * Painter::SmoothStep(0.1f, 0.2f, r));
            return c;
        }
        case Stone: {
            const float n = Painter::Fractal(x * 0.5f + 0.5f, y, 6, 3, 61);
            const float d = std::hypot(cx / 0.95f, cy / 0.75f) - 1 + 0.15f * n;
            c = Mix(Colour::Hex(0x5D6B66), Colour::Hex(0xA9B3A8), 0.5f - 0.4f * cy + 0.3f * n);
            c = Mix(c, Palette::Moss, Painter::SmoothStep(0.5f, 0.7f, n + 0.3f * cy));
            c.a = Painter::Fill(d, 0.04f);
            return c;
        }
        case Pine: {
            // A tall conifer silhouette in layered tiers, dark teal with dew-lit edges.
            const float tiers = std::fmod(y * 5, 1.0f);
            const float half = (1 - y) * (0.45f + 0.35f * tiers) + 0.02f;
            const float d = std::abs(x) - half;
            c = Mix(Colour::Hex(0x0F302C), Colour::Hex(0x2C5B45),
                    tiers * 0.6f + 0.3f * (1 - std::abs(x)));
            c = Mix(c, Palette::DewBlue, 0.35f * Painter::Fill(std::abs(d + 0.02f) - 0.01f, 0.01f));
            c.a = Painter::Fill(d, 0.015f) *
                  (y > 0.06f ? 1.0f : Painter::Fill(std::abs(x) - 0.05f, 0.01f));
            return c;
        }
        case BroadTree: {
            const float trunk = Painter::Fill(std::abs(x) - 0.06f - 0.05f * (1 - y), 0.01f) *
                                (y < 0.5f ? 1.0f : 0.0f);
            const float n = Painter::Fractal(x * 0.5f + 0.5f, y, 5, 3, 71);
            const float crown =
                Painter::Fill(std::hypot(x / 0.9f, (y - 0.62f) / 0.36f) - 1 + 0.25f * n, 0.03f);
            c = Mix(Palette::Bark, Colour::Hex(0x234A33), crown);
            c = Mix(c, Colour::Hex(0x6E9F4E),
                    crown * Painter::SmoothStep(0.45f, 0.8f, n + 0.3f * (y - 0.5f)));
            c = Mix(c, Palette::PaleGold,
                    crown * 0.25f * Painter::SmoothStep(0.7f, 0.9f, n + x * 0.3f));
            c.a = std::max(trunk, crown);
            return c;
        }
        case Mushroom: {
            const float stalk = Painter::RoundedRect(x, y, 0, 0.25f, 0.14f, 0.25f, 0.08f);
            const float cap = std::max(std::hypot(x / 0.75f, (y - 0.5f) / 0.42f) - 1, 0.5f - y);
            c = Mix(Palette::Cream, Colour::Hex(0xC85A3C), Painter::Fill(cap, 0.01f));
            const float dots =
                Painter::Fill(std::abs(std::sin(x * 14) * std::sin(y * 16)) - 0.15f, 0.1f);
            c = Mix(c, Palette::Cream, dots * Painter::Fill(cap + 0.05f, 0.02f));
            c.a = std::max(Painter::Fill(stalk, 0.01f), Painter::Fill(cap, 0.01f));
            return c;
        }
        case Crystal: {
            // A cluster of three pointed prisms glowing dew blue.
            float a = 0;
            Colour col = Palette::DewBlue;
            for (int i = 0; i < 3; ++i) {
                const float px = -0.35f + 0.35f * float(i),
                            top = 0.6f + 0.35f * float(i % 2 ? 1 : 0) + 0.05f * float(i);
                const float w = 0.16f;
                const float d =
                    std::max(std::abs(x - px) - w * std::min(1.0f, (top - y) / 0.15f), y - top);
                const float f = Painter::Fill(d, 0.01f);
                if (f > 0) {
                    const float facet = x < px ? 0.75f : 1.0f;
                    col = Mix(col, Mix(Colour::Hex(0x3C8DB0), Colour::Hex(0xE6FBFF), y * facet), f);
                }
                a = std::max(a, f);
            }
            col.a = a;
            return col;
        }
        case Glow: {
            c = Mix(Palette::PaleGold, Colour::Hex(0xFFFFE8), Painter::Fill(r - 0.15f, 0.1f));
            c.a = std::clamp(std::exp(-r * r * 7) + Painter::Fill(r - 0.12f, 0.05f), 0.0f, 1.0f) *
                  Painter::Fill(r - 0.95f, 0.04f);
            return c;
        }
        case Pebbles: {
            for (int i = 0; i < 7; ++i) {
                const float px = (Hash01(uint32_t(i), 81) - 0.5f) * 1.4f,
                            py = (Hash01(uint32_t(i), 82) - 0.5f) * 1.4f;
                const float d =
                    Painter::Circle(cx, cy, px, py, 0.12f + 0.12f * Hash01(uint32_t(i), 83));
                const float f = Painter::Fill(d, 0.02f);
                c = Mix(c,
                        Mix(Colour::Hex(0x7C8780), Colour::Hex(0xC5CABB),
                            Hash01(uint32_t(i), 84) - d * 2),
                        f);
                c.a = std::max(c.a, f);
            }
            return c;
        }
        case MossPatch: {
            const float n = Painter::Fractal(x * 0.5f + 0.5f, y, 6, 3, 91);
            c = Mix(Palette::Moss, Colour::Hex(0x7DB35A), n);
            c.a = Painter::Fill(r - 0.65f - 0.3f * n, 0.15f);
            return c;
        }
        case Bush: {
            const float n = Painter::Fractal(x * 0.5f + 0.5f, y, 6, 3, 101);
            const float d = std::hypot(x / 0.95f, (y - 0.45f) / 0.45f) - 1 + 0.25f * n;
            c = Mix(Colour::Hex(0x1F4A30), Colour::Hex(0x6FA553), y * 0.7f + 0.3f * n);
            c = Mix(c, Palette::PaleGold,
                    0.5f * Painter::SmoothStep(0.85f, 0.95f,
                                               Painter::Noise(x * 0.5f + 0.5f, y, 24, 103)));
            c.a = Painter::Fill(d, 0.03f);
            return c;
        }
        case Trunk: {
            const float n = Painter::Fractal(x * 0.5f + 0.5f, y, 4, 3, 111);
            const float half = 0.3f + 0.25f * std::pow(1 - y, 3) + 0.03f * n;
            c = Mix(Colour::Hex(0x3B2A1E), Colour::Hex(0x7A5A3F),
                    0.5f + 0.5f * std::sin(x * 20 + n * 5));
            c = Mix(c, Palette::Moss, Painter::SmoothStep(0.55f, 0.75f, n + 0.2f * (1 - y)));
            c.a = Painter::Fill(std::abs(x) - half, 0.02f) * Painter::Fill(y - 0.96f, 0.02f);
            return c;
        }
        default: {  // water lily flower, seen from above
            const float a = std::atan2(cy, cx);
            const float petals = r - 0.55f - 0.25f * std::abs(std::cos(a * 4));
            c = Mix(Colour::Hex(0xF7D6E6), Palette::Cream, 1 - r);
            c = Mix(c, Palette::PaleGold, Painter::Fill(r - 0.15f, 0.05f));
            c.a = Painter::Fill(petals, 0.03f);
            return c;
        }
    }
}

Image DecorAtlas() {
    Image img(512, 512, 4);
    Painter::PaintSmooth(
        img,
        [](float u, float v) {
            const int col = std::min(int(u * 4), 3), row = std::min(int((1 - v) * 4), 3);
            const int cell = row * 4 + col;
            const float x = (u * 4 - float(col)) * 2 - 1;
            const float y = v * 4 - float(3 - row);
            // Keep a clear margin so mip levels do not mix neighbouring cells.
            const float margin =
                Painter::Fill(std::max(std::abs(x) - 0.97f, std::abs(y - 0.5f) - 0.485f), 0.005f);
            Colour c = PaintCell(cell, x, y);
            c.a *= margin;
            return c;
        },
        2);
    return img;
}

// ---- Geometry ---------------------------------------------------------------------------

// A ring of pieces: count positions between r0 and r1, each with a random angle.
struct Spot {
    float x, y, r, angle, size, phase;
};
std::vector<Spot> Scatter(uint32_t count, float r0, float r1, uint32_t seed) {
    std::vector<Spot> out;
    for (uint32_t i = 0; i < count; ++i) {
        // Evenly around with jitter, so no side is bare whatever the start yaw.
        const float a = 2 * pi * (float(i) + 0.8f * Hash01(i, seed)) / float(count);
        const float r = r0 + (r1 - r0) * Hash01(i, seed + 1);
        out.push_back({r * std::cos(a), r * std::sin(a), r, 2 * pi * Hash01(i, seed + 2),
                       Hash01(i, seed + 3), Hash01(i, seed + 4)});
    }
    return out;
}

Mesh Upright(int cell, const Spot& s, float width, float height, float bend) {
    const Rect t = CellRect(cell);
    return CrossedCards(width, height, t.u0, t.v0, t.u1, t.v1, bend)
        .RotatedZ(s.angle)
        .Translated({s.x, s.y, groundZ});
}

Mesh Flat(int cell, const Spot& s, float half, float z) {
    const Rect t = CellRect(cell);
    Mesh m = Mesh::Quad(-half, -half, half, half, t.u0, t.v0, t.u1, t.v1).RotatedZ(s.angle);
    return m.Translated({s.x, s.y, z});
}

// Pieces whose height obeys the sight line, scaled by their distance.
float Fit(const Spot& s, float wanted) {
    return std::min(wanted, MaxHeight(s.r));
}

struct Theme {
    std::string name;
    // Sky from the horizon (0) to the zenith (1), and the ground.
    Colour horizon, zenith, glow;
    float glowU, glowV;  // a sun or moon on the dome
    bool moon, stars;
    Colour ground0, ground1;
    bool water;
    std::vector<int> swaying;  // cells of the near swaying ring
    std::vector<int> flats;    // cells lying on the ground
    std::vector<int> lowStatic;
    std::vector<int> tall;  // far ring
    bool lights;            // drifting glows (fireflies, motes)
    uint32_t seed;
    bool night = false;
};

Image Moonlit(const Image& day) {
    Image night = day;
    const uint32_t cell = day.Width() / 4;
    for (uint32_t y = 0; y < day.Height(); ++y) {
        for (uint32_t x = 0; x < day.Width(); ++x) {
            const int c = int(x / cell) + 4 * int((day.Height() - 1 - y) / cell);
            if (c == Glow) {
                continue;
            }
            Colour p = day.Get(x, y);
            const float grey = 0.3f * p.r + 0.59f * p.g + 0.11f * p.b;
            night.Set(x, y,
                      {(0.5f * p.r + 0.5f * grey) * 0.4f, (0.5f * p.g + 0.5f * grey) * 0.5f,
                       (0.4f * p.b + 0.6f * grey) * 0.7f, p.a});
        }
    }
    return night;
}

Image SkyPicture(const Theme& t) {
    Image img(256, 256, 3);
    Painter::Paint(img, [&t](float u, float v) {
        // v runs from below the horizon (0) to the zenith (1); the horizon is at v = 0.12.
        const float h = std::clamp((v - 0.12f) / 0.88f, 0.0f, 1.0f);
        Colour c = Mix(t.horizon, t.zenith, std::pow(h, 0.6f));
        if (v < 0.12f) {
            c = Mix(t.horizon.Scaled(0.6f), t.horizon, v / 0.12f);
        }
        // Soft clouds or mist bands.
        const float mist = Painter::Fractal(u, v * 0.5f, 8, 4, t.seed + 7);
        c = Mix(c, t.horizon.Lerp(Palette::Cream, 0.3f),
                0.25f * Painter::SmoothStep(0.55f, 0.8f, mist) * (1 - h));
        // Sun or moon with its halo (u wraps around the dome).
        float du = std::abs(u - t.glowU);
        du = std::min(du, 1 - du) * 4;
        const float d = std::hypot(du, v - t.glowV);
        c = Mix(c, t.glow, 0.6f * std::exp(-d * d * 40));
        if (t.moon) {
            c = Mix(c, Palette::Cream, Painter::Fill(d - 0.035f, 0.004f));
        }
        if (t.stars) {
            const float s = Painter::Noise(u, v, 128, t.seed + 9);
            c = Mix(c, Palette::Cream, Painter::SmoothStep(0.9f, 0.97f, s) * h);
        }
        return c;
    });
    return img;
}

Image GroundPicture(const Theme& t) {
    Image img(256, 256, 3);
    Painter::Paint(img, [&t](float u, float v) {
        const float n = Painter::Fractal(u, v, 4, 5, t.seed + 11);
        Colour c = Mix(t.ground0, t.ground1, n);
        if (t.water) {
            const float ripple =
                0.5f +
                0.5f * std::sin((u + 0.3f * Painter::Fractal(u, v, 3, 2, t.seed)) * 2 * pi * 6);
            c = Mix(c, Palette::DewBlue, 0.25f * Painter::SmoothStep(0.7f, 1.0f, ripple));
        } else {
            const float speck = Painter::Noise(u, v, 64, t.seed + 12);
            c = Mix(c, t.ground1.Lerp(Palette::PaleGold, 0.3f),
                    0.4f * Painter::SmoothStep(0.8f, 0.95f, speck));
        }
        return c;
    });
    return img;
}

// A wide flat disc, UVs repeating every tile units (the stage wraps). A software rasteriser
// shades every block of pixels each triangle touches, hidden or not, so the disc is a
// square of two triangles, inscribed in the outline, and four fans around it reaching to
// the rim: the view of the board rarely meets anything but the square.
Mesh GroundDisc(float radius, float z, float tile) {
    Mesh m;
    constexpr uint32_t segments = 48, quarter = segments / 4;
    for (uint32_t s = 0; s < segments; ++s) {
        const float a = 2 * pi * float(s) / float(segments);
        const Vec3 p{radius * std::cos(a), radius * std::sin(a), z};
        m.vertices.push_back({p.x / tile, p.y / tile, {0, 0, 1}, p});
    }
    // The square's corners are the outline's vertices at 45, 135, 225 and 315 degrees.
    const uint32_t first = quarter / 2;
    auto at = [](uint32_t s) { return s % segments; };
    m.indices.insert(m.indices.end(), {first, at(first + quarter), at(first + 2 * quarter), first,
                                       at(first + 2 * quarter), at(first + 3 * quarter)});
    for (uint32_t q = 0; q < 4; ++q) {
        const uint32_t from = first + q * quarter, apex = from + quarter / 2;
        for (uint32_t s = from; s < from + quarter; ++s) {
            if (s + 1 == apex || s == apex) {
                continue;
            }
            m.indices.insert(m.indices.end(), {at(apex), at(s), at(s + 1)});
        }
        m.indices.insert(m.indices.end(), {at(apex), at(from + quarter), at(from)});
    }
    return m;
}

Mesh Dome() {
    std::vector<std::array<float, 2>> profile;
    // From 15 degrees below the horizon up to the zenith; v = 0.12 at the horizon.
    for (int i = 0; i <= 12; ++i) {
        const float e = (-15 + 105 * float(i) / 12) * pi / 180;
        profile.push_back({domeRadius * std::cos(e), domeRadius * std::sin(e)});
    }
    profile.back()[0] = 0;
    Mesh m = Mesh::Lathe(profile, 32);
    for (auto& v : m.vertices) {
        const float e = std::asin(std::clamp(v.position.z / domeRadius, -1.0f, 1.0f));
        v.v = std::clamp(0.12f + 0.88f * e / (pi / 2), 0.0f, 1.0f);
        v.normal = v.normal * -1.0f;
    }
    return m;
}

void AddEnvironment(ContentTree& tree, const Theme& t) {
    const std::string base = "environments\\" + t.name + "\\";
    const std::string models = base + "models\\";
    TextFileWriter ini;
    uint32_t entries = 0;
    std::vector<std::array<std::string, 4>> list;
    auto add = [&](const std::string& name, int lit, int backdrop, int randomStart) {
        list.push_back(
            {name, std::to_string(lit), std::to_string(backdrop), std::to_string(randomStart)});
        ++entries;
    };

    // Backdrop dome, drawn first.
    tree.Add(models + "sky.jpg", ImageWriter::Jpeg(SkyPicture(t)));
    tree.AddModel(models + "sky.mlf", Dome().ToStatic(unlitOpaque), ShaderData::Texture("sky.jpg"));
    add("sky", 0, 1, 0);

    // Ground: a wide disc below the board with a repeating picture.
    tree.Add(models + "ground.jpg", ImageWriter::Jpeg(GroundPicture(t)));
    ShaderData groundShader = ShaderData::Texture("ground.jpg");
    groundShader.stages[0].addressU = groundShader.stages[0].addressV = 1;
    groundShader.stages[0].stageFlags = 1;
    tree.AddModel(models + "ground.mlf", GroundDisc(1150, groundZ, 260).ToStatic(unlitOpaque),
                  groundShader);
    add("ground", 0, 0, 0);

    const ShaderData decorShader =
        ShaderData::Texture(t.night ? nightAtlasName : atlasName, "", true);

    // Pieces lying on the ground, seen from above too.
    if (!t.flats.empty()) {
        Mesh flats;
        for (const Spot& s : Scatter(70, 250, 700, t.seed + 20)) {
            const int cell = t.flats[size_t(s.phase * float(t.flats.size())) % t.flats.size()];
            flats.Append(Flat(cell, s, 14 + 22 * s.size, groundZ + 0.5f + 0.01f * s.size));
        }
        tree.AddModel(models + "flats.mlf", flats.ToStatic(blendedStatic), decorShader);
        add("flats", 0, 0, 0);
    }

    // Low static pieces (stones, mushrooms, bushes) on the near ring.
    if (!t.lowStatic.empty()) {
        Mesh low;
        for (const Spot& s : Scatter(28, 290, 620, t.seed + 30)) {
            const int cell =
                t.lowStatic[size_t(s.phase * float(t.lowStatic.size())) % t.lowStatic.size()];
            const float h = Fit(s, 22 + 40 * s.size);
            low.Append(Upright(cell, s, h * 1.1f, h, 0));
        }
        tree.AddModel(models + "low.mlf", low.ToStatic(blendedStatic), decorShader);
        add("low", 0, 0, 0);
    }

    // Tall pieces far out: trees, crystals, trunks.
    {
        Mesh tall;
        for (const Spot& s : Scatter(34, 760, 950, t.seed + 40)) {
            const int cell = t.tall[size_t(s.phase * float(t.tall.size())) % t.tall.size()];
            const float h = 220 + 260 * s.size;
            tall.Append(Upright(cell, s, h * 0.6f, h, 0));
        }
        tree.AddModel(models + "tall.mlf", tall.ToStatic(blendedStatic), decorShader);
        add("tall", 0, 0, 0);
    }

    // The swaying near ring: each tuft has its own phase; 24 frames loop at 12 fps.
    {
        const std::vector<Spot> spots = Scatter(72, 265, 560, t.seed + 50);
        const ModelData sway = Mesh::Animate(25, 12, blendedAnimated, [&](float time) {
            Mesh m;
            for (const Spot& s : spots) {
                const int cell = t.swaying[size_t(s.phase * 7.0f) % t.swaying.size()];
                const float h = Fit(s, 18 + 34 * s.size);
                const float bend = 0.18f * h * std::sin(2 * pi * (time + s.phase));
                m.Append(Upright(cell, s, h * 0.9f, h, bend));
            }
            return m;
        });
        tree.AddModel(models + "sway.mlf", sway, decorShader);
        add("sway", 0, 0, 1);
    }

    // Drifting glows: fireflies, motes or pollen, each on its own small loop.
    if (t.lights) {
        const std::vector<Spot> spots = Scatter(36, 300, 650, t.seed + 60);
        const Rect g = CellRect(Glow);
        const ModelData lights = Mesh::Animate(25, 10, blendedAnimated, [&](float time) {
            Mesh m;
            for (const Spot& s : spots) {
                const float a = 2 * pi * (time + s.phase);
                const float z =
                    groundZ + std::min(12 + 30 * s.size, MaxHeight(s.r) * 0.8f) + 6 * std::sin(a);
                const Vec3 at{s.x + 10 * std::cos(a), s.y + 10 * std::sin(2 * a) * 0.5f, z};
                const float half = 3.5f * (0.6f + 0.4f * std::sin(a * 2 + s.phase * 6) *
                                                      std::sin(a * 2 + s.phase * 6));
                // Three crossed squares, so each glow reads from any side and from above.
                Mesh flat = Mesh::Quad(-half, -half, half, half, g.u0, g.v0, g.u1, g.v1);
                Mesh cardA =
                    Card(2 * half, 2 * half, g.u0, g.v0, g.u1, g.v1).Translated({0, 0, -half});
                Mesh cardB = cardA.RotatedZ(pi / 2);
                flat.Append(cardA);
                flat.Append(cardB);
                m.Append(flat.Translated(at));
            }
            return m;
        });
        ShaderData glow = ShaderData::Additive(atlasName);
        tree.AddModel(models + "lights.mlf", lights, glow);
        add("lights", 0, 0, 1);
    }

    ini.Value(int64_t(entries));
    for (const auto& e : list) {
        ini.Value(e[0])
            .Value(int64_t(std::stoi(e[1])))
            .Value(int64_t(std::stoi(e[2])))
            .Value(int64_t(std::stoi(e[3])));
    }
    tree.Add(base + "environment.ini", ini.Bytes());
}

}  // namespace

CONTENT_GENERATOR(world_environments) {
    auto& tree = ctx.tree;
    const Image atlas = DecorAtlas();
    tree.Add(atlasName, ImageWriter::Tga(atlas));
    tree.Add(nightAtlasName, ImageWriter::Tga(Moonlit(atlas)));

    const std::vector<Theme> themes = {
        // Stage 1: a dawn meadow, gold light low in the east.
        {"meadow",
         Colour::Hex(0xF2C77A),
         Colour::Hex(0x2F6C7A),
         Colour::Hex(0xFFE7A8),
         0.15f,
         0.2f,
         false,
         false,
         Colour::Hex(0x3F6E36),
         Colour::Hex(0x6E9A48),
         false,
         {Grass, Grass, Flowers, Grass, Fern},
         {Flowers, MossPatch, Pebbles},
         {Bush, Stone},
         {BroadTree, BroadTree, Pine},
         true,
         100},
        // Stage 2: a reed pond under a pale sky; the board floats over still water.
        {"pond",
         Colour::Hex(0xCFE6E2),
         Colour::Hex(0x4C93AE),
         Colour::Hex(0xFFF4D6),
         0.6f,
         0.5f,
         false,
         false,
         Colour::Hex(0x1D4F57),
         Colour::Hex(0x3B7D80),
         true,
         {Reeds, Reeds, Grass, Reeds},
         {LilyPad, LilyPad, WaterLily},
         {Stone},
         {BroadTree, Pine, Bush},
         false,
         200},
        // Stage 3: a mossy hollow under a green canopy.
        {"hollow",
         Colour::Hex(0x7FA36A),
         Colour::Hex(0x163A2C),
         Colour::Hex(0xE9F2B0),
         0.4f,
         0.85f,
         false,
         false,
         Colour::Hex(0x284D2B),
         Colour::Hex(0x4F7F3A),
         false,
         {Fern, Fern, Grass},
         {MossPatch, MossPatch, Pebbles},
         {Mushroom, Stone, Mushroom},
         {Trunk, BroadTree, Trunk},
         true,
         300},
        // Stage 4: a crystal cave, dark teal vaults and glowing clusters.
        {"cave",
         Colour::Hex(0x2F5A66),
         Colour::Hex(0x071518),
         Colour::Hex(0x8FD3E8),
         0.7f,
         0.6f,
         false,
         true,
         Colour::Hex(0x1A2A2C),
         Colour::Hex(0x3A4F4E),
         false,
         {Crystal, Fern, Crystal},
         {Pebbles, MossPatch},
         {Crystal, Stone},
         {Crystal, Crystal, Pine},
         true,
         400},
        // Stage 5: a moonlit grove with fireflies.
        {"grove",
         Colour::Hex(0x2E5567),
         Colour::Hex(0x0A1B26),
         Colour::Hex(0xCFE4F0),
         0.25f,
         0.62f,
         true,
         true,
         Colour::Hex(0x0C211F),
         Colour::Hex(0x1E3F36),
         false,
         {Grass, Fern, Grass},
         {MossPatch, Pebbles},
         {Mushroom, Bush},
         {Pine, Pine, BroadTree},
         true,
         500,
         true},
    };
    for (const Theme& t : themes) {
        AddEnvironment(tree, t);
    }
}

}  // namespace WorldEnvironments
