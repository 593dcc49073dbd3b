// The nine particle systems: four in the world (z up, 100 units per second per unit of
// speed) and five seen through the GUI camera (800 x 600 units, gravity and floor off).
#include "content/world/WorldShapes.h"
#include "tools/contentlib/ContentRegistry.h"
#include "tools/contentlib/ImageWriter.h"

// Each generator keeps its helpers in its own namespace.
namespace WorldParticles {

using namespace ContentTools;
using namespace World;

namespace {

const std::string folder = "ui\\menus\\particles\\";

using Keys = std::array<float, 6>;

// Colour keys from a to b, alpha along the given keys.
void Fade(ParticleSystemData& p, const Colour& a, const Colour& b, const Keys& alpha) {
    for (int k = 0; k < 6; ++k) {
        const Colour c = a.Lerp(b, float(k) / 5);
        p.colour[k] = {c.r, c.g, c.b, alpha[k]};
    }
}

ParticleSystemData Base() {
    ParticleSystemData p;
    p.gravityOn = false;
    p.floorOn = false;
    p.lifetimeSpread.fill(0.15f);
    p.speedSpread.fill(0.1f);
    return p;
}

void Uniform(Keys& keys, float value) {
    keys.fill(value);
}

Image Sprite(const std::function<float(float x, float y)>& alpha, const Colour& colour) {
    Image img(32, 32, 4);
    Painter::PaintSmooth(img, [&](float u, float v) {
        Colour c = colour;
        c.a = std::clamp(alpha(u * 2 - 1, v * 2 - 1), 0.0f, 1.0f);
        return c;
    });
    return img;
}

}  // namespace

CONTENT_GENERATOR(world_particles) {
    auto& tree = ctx.tree;
    // Sprites: a soft round glow, a four-pointed sparkle and a soft puff. White, so the
    // particle colours tint them.
    const Colour white{1, 1, 1, 1};
    tree.Add(folder + "glow.tga", ImageWriter::Tga(Sprite(
                                      [](float x, float y) {
                                          const float r2 = x * x + y * y;
                                          return std::exp(-r2 * 5) *
                                                 Painter::Fill(std::sqrt(r2) - 0.95f, 0.05f);
                                      },
                                      white)));
    tree.Add(folder + "sparkle.tga", ImageWriter::Tga(Sprite(
                                         [](float x, float y) {
                                             const float r = std::hypot(x, y);
                                             const float cross = std::exp(-std::abs(x * y) * 60) *
                                                                 std::max(0.0f, 1 - r);
                                             return std::exp(-r * r * 14) + cross;
                                         },
                                         white)));
    tree.Add(folder + "puff.tga",
             ImageWriter::Tga(Sprite(
                 [](float x, float y) {
                     const float r = std::hypot(x, y);
                     const float n = Painter::Fractal(x * 0.5f + 0.5f, y * 0.5f + 0.5f, 4, 3, 501);
                     return (0.6f + 0.6f * n) * Painter::SmoothStep(1.0f, 0.3f, r) * 0.8f;
                 },
                 white)));

    const Colour gold = Palette::PaleGold, dew = Palette::DewBlue, cream = Palette::Cream;

    // Arrival: gentle sparkles left behind along the fly-in.
    ParticleSystemData appear = Base();
    appear.maxParticles = 60;
    appear.period = 1;
    Uniform(appear.rate, 36);
    Uniform(appear.lifetime, 0.8f);
    appear.direction.fill({0, 0, 1});
    appear.directionSpread.fill({1, 1, 0.3f});
    Uniform(appear.speed, 0.08f);
    appear.speedSpread.fill(0.05f);
    appear.size = {0.6f, 1.8f, 1.6f, 1.3f, 0.9f, 0.4f};
    Fade(appear, gold, dew, {0, 1, 0.9f, 0.7f, 0.4f, 0});
    appear.emitterShape = 1;
    appear.emitterBox = {{-6, -6, -2}, {6, 6, 2}};
    tree.AddParticleSystem(folder + "butterfly_appear.psf", appear,
                           ShaderData::Additive("sparkle.tga"));

    // Leaving: a soft puff of pollen dust that drifts down a little.
    ParticleSystemData disappear = Base();
    disappear.maxParticles = 60;
    disappear.period = 1;
    disappear.rate = {40, 30, 24, 20, 16, 14};
    Uniform(disappear.lifetime, 0.9f);
    disappear.gravityOn = true;
    disappear.gravity = 0.15f;
    disappear.direction.fill({0, 0, 0});
    disappear.directionSpread.fill({1, 1, 0.6f});
    Uniform(disappear.speed, 0.12f);
    disappear.size = {1.5f, 2.5f, 3.2f, 3.8f, 4.2f, 4.5f};
    Fade(disappear, cream, gold, {0.7f, 0.6f, 0.45f, 0.3f, 0.15f, 0});
    disappear.emitterShape = 1;
    disappear.emitterBox = {{-5, -5, -2}, {5, 5, 2}};
    tree.AddParticleSystem(folder + "butterfly_disappear.psf", disappear,
                           ShaderData::Texture("puff.tga", "", true));

    // Exchange: a short trail of dew sparkles while crossing (one 0.4 s period).
    ParticleSystemData swap = Base();
    swap.maxParticles = 40;
    swap.period = 0.4f;
    Uniform(swap.rate, 70);
    Uniform(swap.lifetime, 0.45f);
    swap.direction.fill({0, 0, 1});
    swap.directionSpread.fill({0.6f, 0.6f, 0.3f});
    Uniform(swap.speed, 0.05f);
    swap.size = {1.6f, 1.4f, 1.1f, 0.8f, 0.5f, 0.2f};
    Fade(swap, dew, cream, {0.9f, 0.8f, 0.6f, 0.4f, 0.2f, 0});
    tree.AddParticleSystem(folder + "butterfly_swap.psf", swap,
                           ShaderData::Additive("sparkle.tga"));

    // A cleaned layer: a glow rising from the cell (one burst; many run at once).
    ParticleSystemData mana = Base();
    mana.maxParticles = 24;
    mana.period = 0.5f;
    mana.continuousEmission = false;
    mana.rate = {14, 0, 6, 0, 0, 0};
    Uniform(mana.lifetime, 1.1f);
    mana.lifetimeSpread.fill(0.3f);
    mana.direction.fill({0, 0, 1});
    mana.directionSpread.fill({0.25f, 0.25f, 0.1f});
    mana.speed = {0.35f, 0.3f, 0.25f, 0.2f, 0.15f, 0.1f};
    mana.size = {1, 2.6f, 2.4f, 2, 1.4f, 0.6f};
    Fade(mana, dew, gold, {0, 1, 0.9f, 0.7f, 0.4f, 0});
    mana.emitterShape = 1;
    mana.emitterBox = {{-14, -14, 0.5f}, {14, 14, 2}};
    tree.AddParticleSystem(folder + "mana_cell.psf", mana, ShaderData::Additive("glow.tga"));

    // Reveal of a new stage's scenery: a golden shower over a 400 x 400 area (the game
    // scales the figures to the real area and sets the box).
    ParticleSystemData upgrade = Base();
    upgrade.maxParticles = 400;
    upgrade.period = 1.5f;
    upgrade.continuousEmission = false;
    upgrade.rate = {90, 70, 50, 40, 30, 0};
    Uniform(upgrade.lifetime, 1.3f);
    upgrade.lifetimeSpread.fill(0.4f);
    upgrade.direction.fill({0, 1, 0});
    upgrade.directionSpread.fill({0.8f, 0.6f, 0});
    Uniform(upgrade.speed, 0.3f);
    upgrade.speedSpread.fill(0.2f);
    upgrade.size = {2, 7, 6, 5, 3.5f, 1.5f};
    Fade(upgrade, gold, cream, {0, 1, 0.9f, 0.7f, 0.4f, 0});
    upgrade.emitterShape = 1;
    upgrade.emitterBox = {{-200, -200, 0}, {200, 200, 0}};
    upgrade.MakeGui();
    tree.AddParticleSystem(folder + "upgrade.psf", upgrade, ShaderData::Additive("sparkle.tga"));

    // Cursor trail: tiny sparkles that sink and fade behind the cursor.
    ParticleSystemData train = Base();
    train.maxParticles = 40;
    train.period = 1;
    Uniform(train.rate, 45);
    Uniform(train.lifetime, 0.5f);
    train.lifetimeSpread.fill(0.15f);
    train.direction.fill({0, -1, 0});
    train.directionSpread.fill({0.5f, 0.3f, 0});
    Uniform(train.speed, 0.12f);
    train.size = {3.5f, 3, 2.5f, 2, 1.5f, 1};
    Fade(train, gold, dew, {0.9f, 0.8f, 0.6f, 0.4f, 0.2f, 0});
    train.emitterShape = 1;
    train.emitterBox = {{-2, -2, 0}, {2, 2, 0}};
    train.MakeGui();
    tree.AddParticleSystem(folder + "cursor_train.psf", train, ShaderData::Additive("sparkle.tga"));

    // Click: a small ring of sparkles bursting outwards.
    ParticleSystemData click = Base();
    click.maxParticles = 24;
    click.period = 0.2f;
    click.continuousEmission = false;
    click.rate = {18, 0, 0, 0, 0, 0};
    Uniform(click.lifetime, 0.45f);
    click.lifetimeSpread.fill(0.1f);
    click.direction.fill({0, 0, 0});
    click.directionSpread.fill({1, 1, 0});
    click.speed = {0.9f, 0.7f, 0.5f, 0.35f, 0.2f, 0.1f};
    click.speedSpread.fill(0.2f);
    click.size = {5, 4.5f, 4, 3, 2, 1};
    Fade(click, cream, gold, {1, 0.9f, 0.7f, 0.5f, 0.25f, 0});
    click.MakeGui();
    tree.AddParticleSystem(folder + "cursor_click.psf", click, ShaderData::Additive("sparkle.tga"));

    // Mana on its way to the bar: a comet of dew glows.
    ParticleSystemData toBar = Base();
    toBar.maxParticles = 40;
    toBar.period = 1;
    Uniform(toBar.rate, 70);
    Uniform(toBar.lifetime, 0.4f);
    toBar.lifetimeSpread.fill(0.1f);
    toBar.direction.fill({0, 0, 0});
    toBar.directionSpread.fill({1, 1, 0});
    Uniform(toBar.speed, 0.1f);
    toBar.size = {7, 6, 5, 3.5f, 2, 1};
    Fade(toBar, dew, cream, {1, 0.85f, 0.65f, 0.45f, 0.2f, 0});
    toBar.MakeGui();
    tree.AddParticleSystem(folder + "mana_to_progress.psf", toBar,
                           ShaderData::Additive("glow.tga"));

    // The bar's moving end: sparkles fizzing upwards.
    ParticleSystemData barEnd = Base();
    barEnd.maxParticles = 40;
    barEnd.period = 1;
    Uniform(barEnd.rate, 35);
    Uniform(barEnd.lifetime, 0.6f);
    barEnd.lifetimeSpread.fill(0.2f);
    barEnd.direction.fill({0, 1, 0});
    barEnd.directionSpread.fill({0.7f, 0.4f, 0});
    Uniform(barEnd.speed, 0.35f);
    barEnd.speedSpread.fill(0.15f);
    barEnd.size = {4, 3.5f, 3, 2.5f, 1.6f, 0.8f};
    Fade(barEnd, cream, dew, {1, 0.9f, 0.7f, 0.5f, 0.25f, 0});
    barEnd.emitterShape = 1;
    barEnd.emitterBox = {{-3, -6, 0}, {3, 6, 0}};
    barEnd.MakeGui();
    tree.AddParticleSystem(folder + "mana_progress.psf", barEnd,
                           ShaderData::Additive("sparkle.tga"));
}

}  // namespace WorldParticles
