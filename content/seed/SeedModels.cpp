// Seed models: one of each vertex layout, with the shader descriptors beside them.
#include <cmath>
#include <numbers>

#include "tools/contentlib/ContentRegistry.h"
#include "tools/contentlib/ImageWriter.h"
#include "tools/contentlib/Mesh.h"
#include "tools/contentlib/Painter.h"

using namespace ContentTools;

CONTENT_GENERATOR(seed_models) {
    auto& tree = ctx.tree;

    // Static, lit box with a mossy wood texture.
    tree.AddModel("test\\box.mlf",
                  Mesh::Box({-5, -5, -5}, {5, 5, 5}).ToStatic(ModelFlags::WorldOpaque),
                  ShaderData::Texture("box.jpg"));
    // Three channels with no alpha, since this image is only written as a JPEG.
    Image wood(64, 64, 3);
    Painter::Paint(wood, [](float u, float v) {
        // Scaling u by 0.25 makes the noise change four times more slowly along u than along v, so
        // the grain streaks run along u.
        const float grain = Painter::Fractal(u * 0.25f, v, 8, 3, 7);
        return Palette::Bark.Lerp(Palette::Moss, 0.35f * grain);
    });
    tree.Add("test\\box.jpg", ImageWriter::Jpeg(wood));

    // Frame animation: a wing that folds and opens again (last frame = first, so the
    // loop is seamless), drawn with a two-stage descriptor.
    std::vector<Mesh> frames;
    const int count = 11;
    // Dividing by count - 1 puts frame 10 at a full sine period, so lift there is sin(2π) ≈ 0,
    // matching frame 0; frame 3 peaks at sin(0.6π) ≈ 0.95 and frame 7 at about -0.95.
    for (int f = 0; f < count; ++f) {
        const float lift = std::sin(2 * std::numbers::pi_v<float> * float(f) / float(count - 1));
        Mesh wing = Mesh::Quad(0, -4, 10, 4);
        for (auto& v : wing.vertices) {
            // The edge at x = 0 stays fixed as a hinge, while the x = 10 edge moves by 6 * lift,
            // for example about 5.7 at frame 3.
            v.position.z = v.position.x * 0.6f * lift;
        }
        frames.push_back(wing);
    }
    ShaderData wingShader = ShaderData::StateSheet("wing.tga", "", 2, 2, 4);
    // Two frames at four per second match the two glow images, glow0 and glow1, written further
    // down.
    ShaderStage glow;
    glow.kind = 2;
    glow.frameCount = 2;
    glow.framesPerSecond = 4;
    glow.colourTexture = "test\\glow0.jpg";
    glow.addressU = glow.addressV = 1;
    wingShader.stages.push_back(glow);
    tree.AddModel("test\\wing.mlf", Mesh::ToFrames(frames, 30, ModelFlags::WorldTransparent),
                  wingShader);
    Image sheet(64, 64, 4);
    Painter::PaintSmooth(sheet, [](float u, float v) {
        // These are the centres of a 2×2 grid of cells: u = 0.7 gives floor(1.4) + 0.5 = 1.5.
        const float cu = std::floor(u * 2) + 0.5f, cv = std::floor(v * 2) + 0.5f;
        const float d = Painter::Circle(u * 2, v * 2, cu, cv, 0.4f);
        // The four cells give indices int(1.5) = 1, 2, 3 and 4, so palette entry 0 is never used.
        Colour c = Palette::Butterflies[int(cu + 2 * cv) % 5];
        c.a = Painter::Fill(d, 0.02f);
        return c;
    });
    tree.Add("test\\wing.tga", ImageWriter::Tga(sheet));
    for (int i = 0; i < 2; ++i) {
        Image g(32, 32, 3);
        // i = 0 writes DewBlue into glow0 and i = 1 writes PaleGold into glow1.
        g.Fill(i ? Palette::PaleGold : Palette::DewBlue);
        tree.Add("test\\glow" + std::to_string(i) + ".jpg", ImageWriter::Jpeg(g));
    }

    // Skinned: a two-bone stalk that bends in its second frame.
    ModelData stalk;
    stalk.flags = ModelFlags::Skinned | ModelFlags::TriangleList | ModelFlags::DepthTest;
    stalk.skinFrameCount = 2;
    stalk.framesPerSecond = 2;
    stalk.bones = {{0, "root", {{-1, -1, 0}, {1, 1, 5}}, 0, 0},
                   {0, "tip", {{-1, -1, 0}, {1, 1, 5}}, 0, 0}};
    BoneKey rootKey, tipKey;
    tipKey.position = {0, 0, 5};
    BoneKey bent = tipKey;
    // Half of a quarter turn of π: sin(π/8) ≈ 0.383 and cos(π/8) ≈ 0.924 give a 45-degree turn
    // about the first axis.
    const float half = 0.25f * std::numbers::pi_v<float> / 2;
    bent.rotation[0] = std::sin(half);
    bent.rotation[3] = std::cos(half);
    // Two keys per frame for two frames: frame 0 holds the rest pose and frame 1 holds the bent
    // tip.
    stalk.keys = {rootKey, tipKey, rootKey, bent};
    // Six vertices, indexed row * 2 + side, so rows 0–2 hold vertices 0–1, 2–3 and 4–5.
    for (int row = 0; row < 3; ++row) {
        for (int side = 0; side < 2; ++side) {
            SkinVertex v;
            v.u = float(side);
            v.v = float(row) / 2;
            const float x = side ? 1.0f : -1.0f;
            if (row < 2) {
                // Rows 0 and 1 follow the root bone fully, at heights 0 and 2.5.
                v.influences.push_back({0, 1, {0, -1, 0}, {x, 0, 2.5f * float(row)}});
            } else {
                // The top row follows the tip bone at its origin, which sits at z = 5 in the rest
                // pose.
                v.influences.push_back({1, 1, {0, -1, 0}, {x, 0, 0}});
            }
            stalk.skinVertices.push_back(v);
        }
    }
    // Two quads: rows 0–1 use vertices 0, 1, 3, 2 and rows 1–2 use vertices 2, 3, 5, 4.
    stalk.indices = {0, 1, 3, 0, 3, 2, 2, 3, 5, 2, 5, 4};
    tree.AddModel("test\\stalk.mlf", stalk, ShaderData::Texture("box.jpg"));

    // A layout-only model: only its box is read, so its descriptor has no stage.
    tree.AddModel("test\\text_area.mlf", Mesh::Quad(200, 500, 600, 540).ToStatic(),
                  ShaderData::Empty());
}

CONTENT_GENERATOR(seed_particles) {
    ParticleSystemData sparkle;
    sparkle.maxParticles = 40;
    sparkle.period = 1;
    // The emission rate falls over the six keys and reaches zero at the last.
    sparkle.rate = {30, 30, 30, 20, 10, 0};
    sparkle.lifetime = {0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f};
    sparkle.lifetimeSpread = {0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f};
    sparkle.direction.fill({0, 1, 0});
    sparkle.directionSpread.fill({0.6f, 0.3f, 0});
    // k / 5 runs from 0 to 1, fading the colour from PaleGold to DewBlue, alpha from 1 to 0, and
    // size from 3 down to 1.
    for (int k = 0; k < 6; ++k) {
        const Colour c = Palette::PaleGold.Lerp(Palette::DewBlue, float(k) / 5);
        sparkle.colour[k] = {c.r, c.g, c.b, 1.0f - float(k) / 5};
        sparkle.size[k] = 3 - 0.4f * float(k);
    }
    sparkle.speed.fill(0.6f);
    sparkle.speedSpread.fill(0.2f);
    sparkle.MakeGui();
    ctx.tree.AddParticleSystem("test\\sparkle.psf", sparkle, ShaderData::Additive("sparkle.tga"));

    Image dot(32, 32, 4);
    Painter::PaintSmooth(dot, [](float u, float v) {
        Colour c = Palette::Cream;
        c.a = Painter::Fill(Painter::Circle(u, v, 0.5f, 0.5f, 0.3f), 0.2f);
        return c;
    });
    ctx.tree.Add("test\\sparkle.tga", ImageWriter::Tga(dot));
}
