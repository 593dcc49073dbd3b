// Bonus charms floating above a butterfly: looping models (last frame = first) at the
// file's speed, tinted and faded by the game through vertex colours.
#include "content/world/WorldShapes.h"
#include "tools/contentlib/ContentRegistry.h"
#include "tools/contentlib/ImageWriter.h"

// Each generator keeps its helpers in its own namespace.
namespace WorldBonuses {

using namespace ContentTools;
using namespace World;

namespace {

constexpr float hover = 13;  // above the butterfly's body

// A flat square sprite of half size h at (x, y, z), texture rectangle u0..u1 x v0..v1,
// turned by a about its own centre.
Mesh Sprite(float x, float y, float z, float h, float a, float u0, float u1, float v0 = 0,
            float v1 = 1) {
    Mesh m = Mesh::Quad(-h, -h, h, h, u0, v0, u1, v1).RotatedZ(a);
    for (auto& v : m.vertices) {
        v.position.z = 0;
    }
    return m.Translated({x, y, z});
}

// The picture: four cells side by side (u quarters): glow orb, star, ring, and five
// petals stacked in the last quarter, one in each butterfly colour.
Image CharmPicture() {
    Image img(256, 128, 4);
    Painter::PaintSmooth(img, [](float u, float v) {
        const int cell = std::min(int(u * 4), 3);
        const int strip = std::min(int(v * 5), 4);
        const float x = (u * 4 - float(cell)) * 2 - 1;
        const float y = cell == 3 ? (v * 5 - float(strip)) * 2 - 1 : v * 2 - 1;
        const float r = std::hypot(x, y), a = std::atan2(y, x);
        Colour c = Palette::Cream;
        float alpha = 0;
        switch (cell) {
            case 0: {  // glowing dew orb with a bright core
                alpha = std::exp(-r * r * 6) + Painter::Fill(r - 0.3f, 0.05f);
                c = Palette::PaleGold.Lerp(Colour::Hex(0xFFFFF4), Painter::Fill(r - 0.3f, 0.1f));
                break;
            }
            case 1: {  // four-pointed star
                const float star =
                    r * (0.35f + 0.65f * std::pow(std::abs(std::cos(2 * a)), 0.35f)) - 0.45f;
                alpha = Painter::Fill(star, 0.05f) + 0.5f * std::exp(-r * r * 5);
                c = Colour::Hex(0xFFE7A0).Lerp(Colour::Hex(0xFFFFFF),
                                               Painter::Fill(r - 0.2f, 0.1f));
                break;
            }
            case 2: {  // thin glowing ring with beads
                const float ring = std::abs(r - 0.8f);
                alpha = Painter::Fill(ring - 0.05f, 0.03f) + 0.4f * std::exp(-ring * ring * 120);
                const float beads = Painter::Fill(std::abs(std::sin(a * 3)) * r - 0.12f, 0.04f) *
                                    Painter::Fill(ring - 0.15f, 0.05f);
                alpha = std::max(alpha, beads);
                c = Palette::DewBlue.Lerp(Colour::Hex(0xEFFFFF), beads);
                break;
            }
            default: {  // petal: a long drop pointing along +x
                const float d = std::hypot((x + 0.1f) / 0.9f, y / 0.38f) - 1;
                alpha = Painter::Fill(d, 0.08f);
                c = Colour::Hex(0xFFF8E8).Lerp(Palette::Butterflies[strip],
                                               0.3f + 0.6f * (x + 1) / 2);
                break;
            }
        }
        c.a = std::clamp(alpha, 0.0f, 1.0f);
        return c;
    });
    return img;
}

// Item destruction (group of 4): a golden star ringed by six orbs, one per neighbour.
Mesh ItemCharm(float t) {
    const float spin = 2 * pi * t;
    const float pulse = 1 + 0.12f * std::sin(2 * pi * t);
    Mesh m = Sprite(0, 0, hover, 6 * pulse, -spin * 2, 0.25f, 0.5f);
    for (int i = 0; i < 6; ++i) {
        const float a = spin + float(i) * pi / 3;
        const float z = hover + 1.2f * std::sin(2 * pi * t + float(i) * pi / 3 * 2);
        m.Append(Sprite(11 * std::cos(a), 11 * std::sin(a), z, 2.6f, 0, 0, 0.25f));
    }
    return m;
}

// Combination destruction (group of 5): two dew rings turning against each other, with
// a bright orb between them.
Mesh CombinationCharm(float t) {
    const float a = 2 * pi * t;
    const float breathe = 1 + 0.1f * std::sin(2 * pi * t);
    Mesh m = Sprite(0, 0, hover, 13 * breathe, a, 0.5f, 0.75f);
    m.Append(Sprite(0, 0, hover + 0.4f, 8.5f / breathe, -a, 0.5f, 0.75f));
    m.Append(Sprite(0, 0, hover + 0.8f, 4.5f, 0, 0, 0.25f));
    return m;
}

// Colour destruction: a flower of five petals that spins and opens, with a star heart.
Mesh ColourCharm(float t) {
    const float a = 2 * pi * t;
    const float open = 1 + 0.15f * std::sin(2 * pi * t);
    Mesh m;
    for (int i = 0; i < 5; ++i) {
        const float pa = a + float(i) * 2 * pi / 5;
        const float reach = 7.5f * open;
        m.Append(Sprite(reach * std::cos(pa), reach * std::sin(pa), hover + 0.2f * float(i), 7.5f,
                        pa, 0.75f, 1.0f, float(i) / 5, float(i + 1) / 5));
    }
    m.Append(Sprite(0, 0, hover + 1.5f, 6 * open, -a * 2, 0.25f, 0.5f));
    return m;
}

}  // namespace

CONTENT_GENERATOR(world_bonuses) {
    auto& tree = ctx.tree;
    const std::string folder = "game_objects\\bonuses\\";
    tree.Add(folder + "charms.tga", ImageWriter::Tga(CharmPicture()));
    // Loops at 20 fps: 3 s for the item charm, 4 s for the others.
    tree.AddModel(folder + "item_destruction.mlf",
                  Mesh::Animate(61, 20, blendedAnimated, ItemCharm),
                  ShaderData::Texture("charms.tga", "", true));
    tree.AddModel(folder + "combination_destruction.mlf",
                  Mesh::Animate(81, 20, blendedAnimated, CombinationCharm),
                  ShaderData::Texture("charms.tga", "", true));
    tree.AddModel(folder + "color_destruction.mlf",
                  Mesh::Animate(81, 20, blendedAnimated, ColourCharm),
                  ShaderData::Texture("charms.tga", "", true));
}

}  // namespace WorldBonuses
