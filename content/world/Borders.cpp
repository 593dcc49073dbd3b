// Board border pieces: for every missing neighbour the game places border_<d> at the
// cell, so each piece is the rim outside one hexagon edge, in the cell's own frame.
// The pieces are sectors of one hexagonal ring, so neighbouring pieces of a cell meet
// exactly and pieces of neighbouring cells meet along the shared corner.
#include "content/world/WorldShapes.h"
#include "tools/contentlib/ContentRegistry.h"
#include "tools/contentlib/ImageWriter.h"

// Each generator keeps its helpers in its own namespace.
namespace WorldBorders {

using namespace ContentTools;
using namespace World;

namespace {

constexpr float rimWidth = 6;
constexpr float rimTop = 2.5f;
constexpr float rimFoot = -10;

// Outward normal angle of the edge towards neighbour direction d (0 = +y, then clockwise
// in steps of 60 degrees: 30, -30, 270, 210, 150).
float EdgeAngle(int d) {
    const float degrees[6] = {90, 30, -30, 270, 210, 150};
    return degrees[d] * pi / 180;
}

}  // namespace

// The rim outside the edge facing direction d: a rounded bank of mossy bark, inner face
// on the cell's edge, sloping down outwards.
static Mesh BorderPiece(int d) {
    const float t = EdgeAngle(d);
    const float a0 = t - pi / 6, a1 = t + pi / 6;
    const float c30 = std::cos(pi / 6);
    // Profile across the rim: (distance beyond the edge line, z, v).
    const float profile[5][3] = {{0, cellBottom - 1, 0},
                                 {0, rimTop - 1, 0.25f},
                                 {rimWidth * 0.35f, rimTop, 0.5f},
                                 {rimWidth * 0.75f, rimTop - 1.5f, 0.75f},
                                 {rimWidth, rimFoot, 1}};
    Mesh m;
    const Vec3 outward{std::cos(t), std::sin(t), 0};
    for (int k = 0; k < 5; ++k) {
        for (int side = 0; side < 2; ++side) {
            const float a = side ? a1 : a0;
            // Along the corner's radius, so that the rings of one cell close up.
            const float radius = cellRadius + profile[k][0] / c30;
            const Vec3 p{radius * std::cos(a), radius * std::sin(a), profile[k][1]};
            // Normals: up on the crest, outward or inward on the faces.
            Vec3 n = k == 0 || k == 1 ? outward * -1.0f
                                      : (k == 2 ? Vec3{0, 0, 1} : outward + Vec3{0, 0, 1});
            m.vertices.push_back({float(side), profile[k][2], n.Normalised(), p});
        }
    }
    // Every face wound outwards (counter-clockwise seen from outside), so the back faces
    // can be culled.
    for (uint32_t k = 0; k < 4; ++k) {
        const uint32_t a = 2 * k;
        m.indices.insert(m.indices.end(), {a, a + 3, a + 1, a, a + 2, a + 3});
    }
    // End caps close the bank where the outline turns.
    for (int side = 0; side < 2; ++side) {
        const auto base = static_cast<uint32_t>(m.vertices.size());
        const float a = side ? a1 : a0;
        const Vec3 n{-std::sin(a) * (side ? -1.0f : 1.0f), std::cos(a) * (side ? -1.0f : 1.0f), 0};
        for (int k = 0; k < 5; ++k) {
            Vertex v = m.vertices[2 * k + side];
            v.normal = n;
            m.vertices.push_back(v);
        }
        for (uint32_t k = 1; k + 1 < 5; ++k) {
            if (side) {
                m.indices.insert(m.indices.end(), {base, base + k + 1, base + k});
            } else {
                m.indices.insert(m.indices.end(), {base, base + k, base + k + 1});
            }
        }
    }
    return m;
}

CONTENT_GENERATOR(world_borders) {
    for (int d = 0; d < 6; ++d) {
        ctx.tree.AddModel("game_objects\\board_border\\border_" + std::to_string(d) + ".mlf",
                          BorderPiece(d).ToStatic(ModelFlags::WorldOpaque | ModelFlags::CullBack),
                          ShaderData::Texture("border.jpg"));
    }
    // Across the bank (v): bark face, moss crest, bark slope with roots; along it (u) grain.
    Image bark(128, 128, 3);
    Painter::Paint(bark, [](float u, float v) {
        const float grain = Painter::Fractal(u * 0.5f, v * 2, 8, 4, 91);
        const float fibres = 0.5f + 0.5f * std::sin((v * 9 + grain * 3) * pi);
        Colour wood = Palette::Bark.Lerp(Colour::Hex(0x7A5638), 0.5f * fibres * grain + 0.2f);
        const float crest = std::exp(-std::pow((v - 0.5f) / 0.17f, 2));
        const float moss = Painter::SmoothStep(
            0.35f, 0.65f, crest + 0.4f * (Painter::Fractal(u, v, 6, 3, 93) - 0.5f));
        Colour green = Palette::Moss.Lerp(Colour::Hex(0x79B35A), Painter::Fractal(u, v, 12, 3, 95));
        Colour c = wood.Lerp(green, moss);
        // Dew glints on the moss.
        const float dew = Painter::Noise(u, v, 32, 97);
        return c.Lerp(Palette::DewBlue, moss * Painter::SmoothStep(0.82f, 0.9f, dew) * 0.7f);
    });
    ctx.tree.Add("game_objects\\board_border\\border.jpg", ImageWriter::Jpeg(bark));
}

}  // namespace WorldBorders
