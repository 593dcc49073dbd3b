// The butterfly (76 frames of wing motion), its five colours with their own wing
// patterns and silhouettes, and the shadow that flaps with it.
#include "content/world/WorldShapes.h"
#include "game/ButterflyAtlas.h"
#include "tools/contentlib/ContentRegistry.h"
#include "tools/contentlib/ImageWriter.h"

// Each generator keeps its helpers in its own namespace.
namespace WorldButterflies {

using namespace ContentTools;
using namespace World;

namespace {

// Half wingspan and half length of the textured wing sheet (head along +y).
constexpr float span = 16;
constexpr float length = 14;
constexpr float bodyHalf = 0.05f;  // body half width in texture units (u)

// Wing opening angle (radians, 0 = flat) of every frame. Clips: 0-10 flight loop,
// 10-15 take-off, 15-25 landing, 25-60 idle (a flutter, then rest), 60-70 hop, 70-75 pose.
// The wings never rise past about 60 degrees at the tips: seen from above, a butterfly
// with its wings edge-on is a pod, not a butterfly of a colour and pattern.
constexpr float restAngle = 0.2f;
constexpr float raisedAngle = 0.9f;
float FlightAngle(float phase) {
    return 0.2f + 0.65f * std::sin(2 * pi * phase);
}

float WingAngle(int f) {
    if (f <= 10) {
        return FlightAngle(float(f) / 10);
    }
    if (f <= 15) {  // from the flight pose up into a raised take-off pose
        return FlightAngle(0) + (raisedAngle - FlightAngle(0)) * Mesh::EaseInOut(float(f - 10) / 5);
    }
    if (f <= 25) {  // landing: two settling beats fading out into the resting pose
        const float t = float(f - 15) / 10;
        const float from = FlightAngle(0);
        return restAngle + (from - restAngle) * (1 - t) + 0.5f * std::sin(2 * pi * t * 2) * (1 - t);
    }
    if (f <= 60) {  // idle: a slow double flutter, then a still rest with a little breath
        const float t = float(f - 25) / 35;
        if (t < 0.6f) {
            const float s = t / 0.6f;
            return restAngle + 0.6f * std::pow(std::sin(pi * s * 2), 2) * std::sin(pi * s);
        }
        return restAngle + 0.04f * std::sin(pi * (t - 0.6f) / 0.4f);
    }
    if (f <= 70) {  // hop: a strong beat from rest into the flight pose
        const float t = float(f - 60) / 10;
        return restAngle + (FlightAngle(0) - restAngle) * t + 0.6f * std::sin(pi * t);
    }
    // Pose: wings raised high and held.
    return restAngle + (raisedAngle - restAngle) * Mesh::EaseInOut(float(f - 70) / 5);
}

float WingShape(int k, float x, float y);

// How far out the widest of the five wings reaches (x: 0 at the body, 1 at the tip) between
// the wing rows y0 and y1 (y: -1 at the tail, 1 at the head). The margin leaves room for
// the small mip levels' filtering and the shadow's blur. Beyond it the sheet is transparent
// in every colour, and blending it would only cost fragments.
float WingReach(float y0, float y1) {
    constexpr float margin = 0.08f;
    constexpr int steps = 16;
    float reach = 0;
    for (int i = 0; i <= steps; ++i) {
        const float y = y0 - margin + (y1 - y0 + 2 * margin) * float(i) / float(steps);
        for (float x = 1; x > reach; x -= 1.0f / 256) {
            bool inside = false;
            for (int k = 0; k < 5 && !inside; ++k) {
                inside = WingShape(k, x, y) < 0;
            }
            if (inside) {
                reach = x;
                break;
            }
        }
    }
    return std::min(1.0f, reach + margin);
}

constexpr int wingRows = 2;
constexpr int wingCols = 2;

// Per row of the grid, the share of the wing (0 to 1) its columns span: the reach of the
// bands on either side of it.
const std::array<float, wingRows + 1>& WingRowSpans() {
    static const std::array<float, wingRows + 1> spans = [] {
        std::array<float, wingRows> bands{};
        for (int r = 0; r < wingRows; ++r) {
            bands[size_t(r)] =
                WingReach(-1 + 2 * float(r) / wingRows, -1 + 2 * float(r + 1) / wingRows);
        }
        std::array<float, wingRows + 1> out{};
        for (int r = 0; r <= wingRows; ++r) {
            const float below = r > 0 ? bands[size_t(r - 1)] : 0;
            const float above = r < wingRows ? bands[size_t(r)] : 0;
            // x = 2 * (0.6 * bodyHalf + (0.5 - 0.6 * bodyHalf) * s), solved for s.
            const float x = std::max(below, above);
            out[size_t(r)] =
                std::clamp((x / 2 - bodyHalf * 0.6f) / (0.5f - bodyHalf * 0.6f), 0.0f, 1.0f);
        }
        return out;
    }();
    return spans;
}

// The wing sheet as a grid, each row only as wide as some wing reaches; each wing turns
// about the body axis, its outer part a little more (a soft bend), and the body bobs
// against the beat. The grid is coarse on purpose: a butterfly is small on screen, and a
// software rasteriser shades every block of pixels a triangle touches, so every extra edge
// costs more than the transparent corners it would cut. Two columns keep the bend; the flat
// shadow needs one.
Mesh WingPose(float angle, float bob, bool flat) {
    Mesh m;
    const int cols = flat ? 1 : wingCols, rows = wingRows;
    const auto& spans = WingRowSpans();
    for (int side = 0; side < 2; ++side) {
        const float sign = side ? 1.0f : -1.0f;
        const auto base = static_cast<uint32_t>(m.vertices.size());
        for (int r = 0; r <= rows; ++r) {
            for (int c = 0; c <= cols; ++c) {
                // 0 at the body, 1 at the tip
                const float s = spans[size_t(r)] * float(c) / float(cols);
                const float y = -length + 2 * length * float(r) / float(rows);
                const float u = 0.5f + sign * (bodyHalf * 0.6f + (0.5f - bodyHalf * 0.6f) * s);
                const float v = 0.5f + y / (2 * length);
                // Distance along the wing turned by an angle growing slightly outwards.
                const float d = span * s;
                const float a = angle * (1 + 0.15f * s);
                Vec3 p{sign * d * std::cos(a), y, d * std::sin(a) + bob};
                Vec3 n{-sign * std::sin(a), 0, std::cos(a)};
                if (flat) {
                    p.z = 0;
                    n = {0, 0, 1};
                }
                m.vertices.push_back({u, v, n, p});
            }
        }
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                const uint32_t a = base + uint32_t(r * (cols + 1) + c);
                const uint32_t b = a + uint32_t(cols + 1);
                m.indices.insert(m.indices.end(), {a, a + 1, b + 1, a, b + 1, b});
            }
        }
    }
    // The body: two crossed strips along y that sample the body stripe of the picture.
    for (int k = 0; k < 2; ++k) {
        const auto base = static_cast<uint32_t>(m.vertices.size());
        for (int r = 0; r <= 1; ++r) {
            const float y = r ? length * 0.75f : -length * 0.75f;
            const float v = 0.5f + y / (2 * length);
            for (int side = 0; side < 2; ++side) {
                const float w = (side ? 1.0f : -1.0f) * 1.4f;
                Vec3 p = k ? Vec3{w, y, bob} : Vec3{0, y, w + bob};
                if (flat) {
                    p.z = 0;
                }
                m.vertices.push_back({0.5f + (side ? 1 : -1) * bodyHalf * 0.5f, v,
                                      k ? Vec3{0, 0, 1} : Vec3{1, 0, 0}, p});
            }
        }
        m.indices.insert(m.indices.end(), {base, base + 1, base + 3, base, base + 3, base + 2});
    }
    return m;
}

float Bob(int f) {
    // Against the beat in flight, still at rest.
    if (f <= 10) {
        return -1.2f * std::sin(2 * pi * float(f) / 10);
    }
    if (f >= 60 && f <= 70) {
        return -1.0f * std::sin(pi * float(f - 60) / 10);
    }
    return 0;
}

// Wing coordinates of a texel: x from the body (0) to the wing tip (1), y from the tail
// (-1) to the head (+1).
struct WingPoint {
    float x, y;
};

// Silhouette of colour k: signed distance of the wing shape (negative inside).
float WingShape(int k, float x, float y) {
    // Forewing and hindwing as rotated ellipses, different per species.
    struct Shape {
        float fx, fy, fa, fb, fr;  // forewing centre, semi-axes, rotation
        float hx, hy, ha, hb, hr;  // hindwing
    };
    static const Shape shapes[5] = {
        {0.45f, 0.38f, 0.52f, 0.36f, 0.5f, 0.38f, -0.42f, 0.38f, 0.34f, -0.5f},  // rounded
        {0.5f, 0.42f, 0.6f, 0.26f, 0.65f, 0.36f, -0.38f, 0.38f, 0.28f, -0.7f},   // pointed
        {0.44f, 0.34f, 0.5f, 0.4f, 0.35f, 0.42f, -0.44f, 0.44f, 0.38f, -0.3f},   // broad
        {0.48f, 0.4f, 0.56f, 0.32f, 0.6f, 0.34f, -0.46f, 0.36f, 0.3f, -0.9f},    // tailed
        {0.46f, 0.36f, 0.54f, 0.34f, 0.45f, 0.4f, -0.4f, 0.4f, 0.34f, -0.55f},   // scalloped
    };
    const Shape& s = shapes[k];
    auto ellipse = [](float x, float y, float cx, float cy, float a, float b, float rot) {
        const float dx = x - cx, dy = y - cy;
        const float c = std::cos(rot), sn = std::sin(rot);
        const float lx = dx * c + dy * sn, ly = -dx * sn + dy * c;
        return (std::hypot(lx / a, ly / b) - 1) * std::min(a, b);
    };
    float d = std::min(ellipse(x, y, s.fx, s.fy, s.fa, s.fb, s.fr),
                       ellipse(x, y, s.hx, s.hy, s.ha, s.hb, s.hr));
    if (k == 3) {  // swallow tails below the hindwing
        const float tail = Painter::RoundedRect(x, y, 0.3f, -0.82f, 0.05f, 0.15f, 0.05f);
        d = std::min(d, tail);
    }
    if (k == 4) {  // scalloped margin
        const float a = std::atan2(y, x);
        d += 0.025f * std::abs(std::sin(a * 9));
    }
    // Wings meet the body.
    d = std::min(d, Painter::RoundedRect(x, y, 0.03f, 0, 0.06f, 0.45f, 0.05f));
    return d;
}

// Pattern of colour k: 0 = base colour, 1 = dark marks, 2 = pale marks (between 0 and 1
// each). Five patterns: spots, stripes, rings, crescents, veins.
struct Marks {
    float dark = 0, pale = 0;
};
Marks WingMarks(int k, float x, float y, float edge) {
    Marks m;
    switch (k) {
        case 0: {  // spots: large cream spots edged in black
            const float centres[5][3] = {{0.55f, 0.55f, 0.12f},
                                         {0.78f, 0.42f, 0.09f},
                                         {0.35f, 0.3f, 0.08f},
                                         {0.5f, -0.4f, 0.11f},
                                         {0.3f, -0.62f, 0.07f}};
            for (const auto& c : centres) {
                const float d = Painter::Circle(x, y, c[0], c[1], c[2]);
                m.pale = std::max(m.pale, Painter::Fill(d, 0.015f));
                m.dark = std::max(m.dark, Painter::Fill(std::abs(d) - 0.03f, 0.012f));
            }
            break;
        }
        case 1: {  // stripes: bold dark bands across the wings
            const float band = std::sin((x * 0.8f + y * 0.6f) * 17);
            m.dark = Painter::SmoothStep(0.25f, 0.45f, band);
            break;
        }
        case 2: {  // rings: one eye ring on each wing
            const float centres[2][3] = {{0.5f, 0.38f, 0.25f}, {0.44f, -0.42f, 0.22f}};
            for (const auto& c : centres) {
                const float r = std::hypot(x - c[0], y - c[1]) / c[2];
                const float ring = std::abs(std::fmod(r, 0.5f) - 0.25f);
                const float inside = Painter::Fill(r - 1, 0.05f);
                m.dark = std::max(m.dark, inside * Painter::Fill(0.25f - ring - 0.16f, 0.03f));
                m.pale =
                    std::max(m.pale, inside * Painter::Fill(0.25f - ring - 0.16f + 0.12f, 0.03f) *
                                         (1 - Painter::Fill(0.25f - ring - 0.16f, 0.03f)));
            }
            break;
        }
        case 3: {  // crescents: a row of pale moons inside the dark margin
            m.dark = Painter::SmoothStep(-0.13f, -0.06f, edge);
            for (int i = 0; i < 6; ++i) {
                const float a = -1.15f + float(i) * 0.48f;
                const float cx = 0.12f + 0.58f * std::cos(a), cy = 0.04f + 0.66f * std::sin(a);
                const float moon = std::max(Painter::Circle(x, y, cx, cy, 0.1f),
                                            -Painter::Circle(x, y, cx - 0.05f * std::cos(a),
                                                             cy - 0.05f * std::sin(a), 0.085f));
                m.pale = std::max(m.pale, Painter::Fill(moon, 0.01f));
            }
            break;
        }
        default: {  // veins: dark lines radiating from the body, branching outwards
            const float a = std::atan2(y, x + 0.05f);
            const float r = std::hypot(x + 0.05f, y);
            const float vein = std::abs(std::sin(a * 5 + 0.5f * std::sin(r * 5)));
            m.dark = Painter::Fill(vein - 0.28f * (1.3f - r) - 0.04f, 0.05f) *
                     Painter::SmoothStep(0.1f, 0.2f, r);
            m.dark = std::max(m.dark, Painter::SmoothStep(-0.06f, -0.02f, edge));
            // Pale cells between the veins near the margin.
            m.pale = 0.45f * Painter::SmoothStep(0.5f, 0.8f, r) * (1 - m.dark);
            break;
        }
    }
    return m;
}

// Per colour: the wing, its dark marks and its pale marks. The colours differ in lightness
// as well as in hue, crimson darkest and amber lightest, so that they stay apart in
// greyscale and for players who confuse red with green or blue with yellow.
struct WingColours {
    Colour base, dark, pale;
};
WingColours Wing(int k) {
    static const uint32_t table[5][3] = {
        {0x5E1010, 0x1D1A22, 0xD8A888},  // crimson: spots
        {0xFFE478, 0xD8A448, 0xFFFCF0},  // amber: stripes
        {0x60AC3C, 0x2A4A1A, 0xD8F0B0},  // leaf green: rings
        {0x7CD0FC, 0x4A7AA0, 0xF4FCFF},  // sky blue: crescents
        {0x6A42B0, 0x1D1A22, 0xD0B8F0},  // violet: veins
    };
    return {Colour::Hex(table[k][0]), Colour::Hex(table[k][1]), Colour::Hex(table[k][2])};
}

// The picture of colour k: wings with their pattern, a dark furry body along u = 0.5.
Image WingPicture(int k, uint32_t size) {
    Image img(size, size, 4);
    Painter::PaintSmooth(
        img,
        [k](float u, float v) {
            const float x = std::abs(u - 0.5f) * 2, y = (v - 0.5f) * 2;
            const float shape = WingShape(k, x, y);
            const WingColours wing = Wing(k);
            const Colour& hue = wing.base;
            const float shade = Painter::Fractal(u < 0.5f ? 1 - u : u, v, 8, 3, 300 + uint32_t(k));
            // Deeper towards the body, lighter towards the tips, a little noise.
            Colour c = hue.Scaled(0.75f + 0.3f * x + 0.15f * (shade - 0.5f));
            const Marks marks = WingMarks(k, x, y, shape);
            c = c.Lerp(wing.pale, marks.pale).Lerp(wing.dark, 0.9f * marks.dark);
            // A thin dark margin along every wing edge.
            c = c.Lerp(Colour::Hex(0x221D25), 0.7f * Painter::SmoothStep(-0.025f, -0.005f, shape));
            float alpha = Painter::Fill(shape, 0.008f);
            // The body: a dark rounded stripe with a pale head.
            const float body =
                Painter::RoundedRect(u, v, 0.5f, 0.5f, bodyHalf * 0.5f, 0.36f, bodyHalf * 0.5f);
            const float head = Painter::Circle(u, v, 0.5f, 0.87f, 0.03f);
            const float b = Painter::Fill(std::min(body, head), 0.004f);
            c = c.Lerp(
                Colour::Hex(0x2B2230).Lerp(Palette::Cream, 0.25f * Painter::Fill(head, 0.01f)), b);
            alpha = std::max(alpha, b);
            c.a = alpha;
            return c;
        },
        2);
    return img;
}

// A soft copy of the silhouette for the shadow.
Image Blurred(const Image& grey, int radius) {
    Image out(grey.Width(), grey.Height(), 1);
    const int w = int(grey.Width()), h = int(grey.Height());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int sum = 0, count = 0;
            for (int dy = -radius; dy <= radius; ++dy) {
                for (int dx = -radius; dx <= radius; ++dx) {
                    const int sx = std::clamp(x + dx, 0, w - 1), sy = std::clamp(y + dy, 0, h - 1);
                    sum += grey.At(uint32_t(sx), uint32_t(sy))[0];
                    ++count;
                }
            }
            out.At(uint32_t(x), uint32_t(y))[0] = uint8_t(sum * 0.85f / float(count));
        }
    }
    return out;
}

ModelData Frames(bool flat, uint32_t flags) {
    std::vector<Mesh> frames;
    for (int f = 0; f < 76; ++f) {
        frames.push_back(WingPose(WingAngle(f), Bob(f), flat));
    }
    return Mesh::ToFrames(frames, 30, flags);
}

}  // namespace

CONTENT_GENERATOR(world_butterflies) {
    auto& tree = ctx.tree;
    const std::string butterfly = "game_objects\\butterfly\\";
    const std::string shadow = "game_objects\\shadow\\";

    // The game sets each model's place in the atlas; the descriptors show the first colour.
    const std::string atlasColour = butterfly + "textures\\butterflies.jpg";
    const std::string atlasOpacity = butterfly + "textures\\butterflies_alpha.jpg";
    tree.AddModel(butterfly + "butterfly.mlf", Frames(false, blendedAnimated),
                  ShaderData::Texture(atlasColour, atlasOpacity));
    tree.AddModel(shadow + "shadow.mlf", Frames(true, blendedAnimated),
                  ShaderData::Texture(atlasColour, atlasOpacity));

    // The game draws every butterfly and shadow from one atlas (ButterflyAtlas); the single
    // sheets stay for the menu scenery.
    using Dewdrop::ButterflyAtlas;
    Image atlas(ButterflyAtlas::kWidth, ButterflyAtlas::kHeight, 4);
    atlas.Fill(Colour::Hex(0x0B1A17, 0));
    for (int k = 0; k < ButterflyAtlas::kColours; ++k) {
        const Image wings = WingPicture(k, ButterflyAtlas::kWingSize);
        tree.AddJpegWithAlpha(butterfly + "textures\\butterfly_" + std::to_string(k) + ".jpg",
                              wings);
        const ButterflyAtlas::Place place = ButterflyAtlas::Wings(k);
        atlas.Blit(wings, place.x, place.y);
        // The shadow's UVs are the butterfly's, so its alpha is the blurred silhouette
        // at half size.
        const uint32_t half = ButterflyAtlas::kShadowSize;
        Image small(half, half, 1);
        for (uint32_t y = 0; y < half; ++y) {
            for (uint32_t x = 0; x < half; ++x) {
                int sum = 0;
                for (uint32_t j = 0; j < 2; ++j) {
                    for (uint32_t i = 0; i < 2; ++i) {
                        sum += wings.At(2 * x + i, 2 * y + j)[3];
                    }
                }
                small.At(x, y)[0] = uint8_t(sum / 4);
            }
        }
        const Image silhouette = Blurred(small, 2);
        const ButterflyAtlas::Place shade = ButterflyAtlas::Shadow(k);
        for (uint32_t y = 0; y < half; ++y) {
            for (uint32_t x = 0; x < half; ++x) {
                atlas.Set(shade.x + x, shade.y + y,
                          Colour::Hex(0x0B1A17, float(silhouette.At(x, y)[0]) / 255));
            }
        }
    }
    tree.AddJpegWithAlpha(butterfly + "textures\\butterflies.jpg", atlas);
}

}  // namespace WorldButterflies
