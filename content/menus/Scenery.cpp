// The menu background (scenery pieces restored stage by stage, frame, logo, title
// mounts and panel, the title in every language), the guide character with its face
// atlas and speech bubbles, the stage map's marks, the cursors and the window icon.
#include <algorithm>
#include <cmath>
#include <functional>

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
const std::vector<Piece> pieces = {
    {"sky", 1, 0, {0, 0, 800, 600}},       {"hills", 1, 0, {0, 0, 800, 300}},
    {"moss", 0, 0, {0, 0, 800, 150}},      {"ferns", 0, 1, {0, 20, 250, 220}},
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

// A drop-shaped guide with a leaf cap; the face changes with the atlas cell.
Colour CharacterPaint(int cell, float u, float v) {
    // Face clips: blink every few cells, praise faces (3, 8, 11) smile wide.
    const bool praise =
        (cell >= 27 && cell < 49) || (cell >= 79 && cell < 115) || (cell >= 181 && cell < 218);
    const bool blink = cell % 23 == 5 || cell % 23 == 6;
    const bool talk = (cell >= 10 && cell < 27) || (cell >= 49 && cell < 79);
    const float drop =
        std::min(Painter::Circle(u, v, 0.5f, 0.38f, 0.3f),
                 std::max(std::abs(u - 0.5f) * 1.6f - (0.78f - v) * 0.9f, v - 0.85f));
    Colour c = Palette::DewBlue.Lerp(Palette::SkyBlue, 1 - v);
    c = c.Lerp(Palette::Cream,
               0.6f * Painter::Fill(Painter::Circle(u, v, 0.38f, 0.55f, 0.06f), 0.03f));
    float a = Painter::Fill(drop, 0.01f);
    // Leaf cap.
    const float leaf = Painter::Circle(u, v, 0.56f, 0.88f, 0.09f);
    if (leaf < 0)
        c = LeafLight;
    a = std::max(a, Painter::Fill(leaf, 0.01f));
    // Eyes.
    for (int k = 0; k < 2; ++k) {
        const float ex = 0.4f + 0.2f * float(k), ey = 0.45f;
        const float eye = blink ? std::max(std::abs(v - ey) - 0.008f, std::abs(u - ex) - 0.04f)
                                : Painter::Circle(u, v, ex, ey, 0.04f);
        c = c.Lerp(Shadow, Painter::Fill(eye, 0.008f));
    }
    // Mouth: a smile, wider when praising, open when talking.
    const float open = talk ? 0.02f + 0.02f * float(cell % 3) : 0.0f;
    const float w = praise ? 0.12f : 0.07f;
    const float mouth =
        std::max(std::abs(Painter::Circle(u, v, 0.5f, 0.36f, w)) - 0.012f - open, v - 0.33f);
    c = c.Lerp(Shadow, Painter::Fill(mouth, 0.008f));
    if (praise)
        c = c.Lerp(Colour::Hex(0xF09A9A),
                   0.5f * Painter::Fill(Painter::Circle(u, v, 0.32f, 0.37f, 0.04f), 0.03f));
    c.a = a;
    return c;
}

// The speech bubble sits low, right of the guide, between it and the level's bars, so
// it never covers the board (the level cameras keep the board above it).
constexpr float kBubbleX0 = 120, kBubbleX1 = 464, kBubbleY0 = 16;
constexpr float BubbleHeight(uint32_t lines) {
    return 20 + 21 * float(lines);
}

// A rounded cream box with a short tail on its left, pointing at the guide. Painted in
// GUI units so the corners stay round whatever the box's proportions.
Image BubblePicture(uint32_t lines) {
    const float w = kBubbleX1 - kBubbleX0, h = BubbleHeight(lines);
    Image img(512, lines > 2 ? 128 : 64, 4);
    const float tail = 14, tipY = std::min(h - 10, 48.0f);
    Painter::PaintSmooth(img, [=](float u, float v) {
        const float x = u * w, y = v * h;
        const float radius = std::min(12.0f, h / 2 - 3);
        const float body = Painter::RoundedRect(x, y, (w + tail) / 2, h / 2, (w - tail) / 2 - 2,
                                                h / 2 - 2, radius);
        const float wedge = std::max({std::abs(y - tipY) - 0.55f * (x - 2), 2 - x, x - tail - 6});
        const float d = std::min(body, wedge);
        Colour c = Palette::Cream.Lerp(Colour::Hex(0xFFFDF2), v);
        c = c.Lerp(Palette::Bark, Painter::Fill(std::abs(d + 1.8f) - 1.1f, 0.7f));
        c.a = Painter::Fill(d, 0.7f) * 0.95f;
        return c;
    });
    return img;
}

// Map mark frames: 0 ahead, 1 finished, 2 hovered, 3 current, 4 hidden, 5 shadow.
Image MarkSheet(const std::function<float(float, float)>& shape, const Colour& tint) {
    std::vector<Image> cells;
    for (int f = 0; f < 6; ++f) {
        Image cell(64, 64, 4);
        Painter::PaintSmooth(cell, [&](float u, float v) {
            const float d = shape(u, v);
            Colour c = Colour::Hex(0x7B8A82);
            float glow = 0;
            if (f == 1)
                c = tint;
            if (f == 2)
                c = tint.Lerp(Palette::Cream, 0.5f);
            if (f == 3) {
                c = Palette::DewBlue;
                glow = d > 0 ? 0.6f * (1 - Painter::SmoothStep(0.0f, 0.1f, d)) : 0.0f;
            }
            c = c.Lerp(Palette::Cream, 0.35f * Painter::SmoothStep(0.3f, 0.8f, v));
            c = c.Lerp(Palette::Bark, Painter::Fill(std::abs(d + 0.03f) - 0.025f, 0.015f));
            c.a = std::max(Painter::Fill(d, 0.015f), glow);
            if (f == 3 && d > 0)
                c = Palette::DewBlue;
            if (f == 4)
                c.a *= 0.0f;
            if (f == 5) {
                c = Shadow;
                c.a = 0.45f * Painter::Fill(d, 0.05f);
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

CONTENT_GENERATOR(menus_character) {
    auto& tree = ctx.tree;
    // Body: 253 frames. Enter from the left (0-47), stand (47-49), leave (49-96), enter
    // for the level end (97-144), stand (144-146), leave (146-192), gesture (194-252).
    const Rect rest{16, 24, 136, 174};
    // Atlas cells are 32 texels; the quad samples from half a texel inside its cell so
    // filtering never reaches the neighbouring face (its opaque base would show as a line).
    const uint32_t faceTexels = 32;
    const float inset = 0.5f / float(faceTexels);
    std::vector<Mesh> frames;
    for (int f = 0; f <= 252; ++f) {
        float dx = 0, lift = 0;
        const float off = -rest.x1 - 20;
        if (f <= 47)
            dx = off * (1 - Mesh::EaseInOut(float(f) / 47));
        else if (f >= 49 && f <= 96)
            dx = off * Mesh::EaseInOut(float(f - 49) / 47);
        else if (f > 96 && f <= 144)
            dx = off * (1 - Mesh::EaseInOut(float(f - 97) / 47));
        else if (f >= 146 && f <= 193)
            dx = off * Mesh::EaseInOut(std::min(float(f - 146) / 46, 1.f));
        else if (f >= 194)
            lift = 18 * std::abs(std::sin(float(f - 194) / 58 * 3.14159265f * 2));
        if (f == 96)
            dx = off;
        frames.push_back(Mesh::Quad(rest.x0 + dx, rest.y0 + lift, rest.x1 + dx, rest.y1 + lift,
                                    inset, inset, 1 - inset, 1 - inset));
    }
    tree.AddModel(
        "ui\\menus\\character\\character.mlf", Mesh::ToFrames(frames, 24),
        ShaderData::StateSheet(T + "character_color.jpg", T + "character_alpha.jpg", 16, 16, 256));
    std::vector<Image> cells;
    for (int e = 0; e < 256; ++e) {
        Image cell(faceTexels, faceTexels, 4);
        Painter::PaintSmooth(
            cell, [e](float u, float v) { return CharacterPaint(e, u, v); }, 2);
        cells.push_back(cell);
    }
    const Image atlas = Image::SpriteSheet(cells, 16, 16);
    tree.Add(T + "character_color.jpg", ImageWriter::Jpeg(atlas.WithoutAlpha()));
    tree.Add(T + "character_alpha.jpg", ImageWriter::Jpeg(atlas.Channel(3)));

    // Bubbles for one to four lines, 21 units per line.
    for (uint32_t n = 1; n <= 4; ++n) {
        const std::string tex = T + "bubble_" + std::to_string(n) + ".tga";
        tree.Add(tex, ImageWriter::Tga(BubblePicture(n)));
        tree.AddModel(
            "ui\\menus\\character\\text_size" + std::to_string(n) + ".mlf",
            QuadOf({kBubbleX0, kBubbleY0, kBubbleX1, kBubbleY0 + BubbleHeight(n)}).ToStatic(),
            ShaderData::Texture(tex, "", true));
    }
}

CONTENT_GENERATOR(menus_map_and_cursors) {
    auto& tree = ctx.tree;
    const std::string M = "ui\\menus\\map\\models\\";
    struct Mark {
        std::string name;
        float half;
        std::function<float(float, float)> shape;
        Colour tint;
    };
    const std::vector<Mark> marks = {
        {"start", 14, [](float u, float v) { return Painter::Hexagon(u, v, 0.5f, 0.5f, 0.4f); },
         LeafLight},
        {"finish", 16,
         [](float u, float v) {
             const float a = std::atan2(v - 0.5f, u - 0.5f);
             return Painter::Circle(u, v, 0.5f, 0.5f, 0.3f + 0.1f * std::cos(5 * a));
         },
         Palette::PaleGold},
        {"check_point", 14,
         [](float u, float v) {
             return std::min(Painter::Circle(u, v, 0.5f, 0.42f, 0.3f),
                             std::max(std::abs(u - 0.5f) * 1.4f - (0.9f - v), v - 0.9f));
         },
         Palette::DewBlue},
        {"path", 9, [](float u, float v) { return Painter::Circle(u, v, 0.5f, 0.5f, 0.36f); },
         Palette::PaleGold},
        {"path_check_point", 10,
         [](float u, float v) { return Painter::Circle(u, v, 0.5f, 0.5f, 0.4f); },
         Palette::DewBlue},
    };
    for (const auto& m : marks) {
        const std::string tex = T + "mark_" + m.name + ".tga";
        tree.Add(tex, ImageWriter::Tga(MarkSheet(m.shape, m.tint)));
        tree.AddModel(M + m.name + ".mlf", Mesh::Quad(-m.half, -m.half, m.half, m.half).ToStatic(),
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
