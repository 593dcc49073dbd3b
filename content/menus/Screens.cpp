// Layout tables of every menu screen, the in-game frame and the shared controls. Each
// row: content name, role, rectangle in GUI units (800 x 600, origin bottom-left),
// texture and frames. Frames and pictures are placed in absolute GUI coordinates;
// controls are modelled in their own space and moved by placement min - control min.
#include <algorithm>
#include <cmath>
#include <functional>

#include "content/menus/MenuArt.h"
#include "tools/contentlib/ContentRegistry.h"
#include "tools/contentlib/ImageWriter.h"

using namespace ContentTools;
using namespace MenuArt;

namespace {

// Prefix of every texture path in the tables and the generator. A row's texture and the file added
// below only meet if both build the same name from T. Paths use backslash separators throughout.
const std::string T = "ui\\menus\\textures\\";
// One-letter aliases for the five roles keep the table rows short. Sheet rows carry a frame count,
// columns and rows that match the Image::SpriteSheet grids built below; for example, the arrows
// are "4, 2, 2" and the check box is "8, 4, 2".
const Role A = Role::Area, P = Role::Picture, N = Role::Panel, S = Role::Sheet, B = Role::Bar;

// Big window: frame 94..706 x 24..440, text area 200..600 x 110..385 (body offsets
// and the absolute high-score / continue-game columns both land inside it).
// Small window: frame 184..616 x 122..400 with a slim rim, text area 210..590 x 195..380;
// its bottom stays above the guide's bubble, which may still show under a pause.
// The panel's bark rim takes 23/32 of its border width: the frames reach far enough past
// their buttons that every button sits on the writing surface, clear of the rim.
const std::vector<Element> windows = {
    {"models\\background\\text_area", A, {150, 470, 650, 502}},
    // Windows over a level hide it completely behind their writing surface.
    {"models\\small_window\\window", N, {184, 122, 616, 400}, T + "panel_solid.tga", 20, 1, 1, 16},
    {"models\\small_window\\window_area", A, {210, 195, 590, 380}},
    {"models\\small_window\\edit", P, {228, 300, 572, 336}, T + "edit.tga"},
    {"models\\small_window\\button_0", A, {215, 138, 395, 178}},
    {"models\\small_window\\button_1", A, {405, 138, 585, 178}},
    // A window's only button.
    {"models\\small_window\\button_centre", A, {310, 138, 490, 178}},
    {"models\\big_window\\window", N, {94, 24, 706, 440}, T + "panel_solid.tga", 20, 1, 1, 26},
    {"models\\big_window\\window_area", A, {200, 110, 600, 385}},
    {"models\\big_window\\button_0", A, {310, 50, 490, 90}},
    {"models\\big_window\\button_1", A, {498, 50, 678, 90}},
    {"models\\big_window\\button_2", A, {122, 50, 302, 90}},
    {"models\\main_menu\\window", N, {265, 47, 535, 449}, T + "panel.tga", 24, 1, 1, 26},
    {"models\\main_menu\\window_area", A, {290, 60, 510, 420}},
    {"models\\start_game\\window", N, {30, 25, 770, 455}, T + "map.jpg", 20},
    {"models\\start_game\\window_area", A, {60, 95, 740, 430}},
    // Back starts clear of the guide, who stands at the bottom left over the map.
    {"models\\start_game\\button_0", A, {150, 38, 330, 78}},
    {"models\\start_game\\button_1", A, {570, 38, 750, 78}},
};

// Options (big window): captions at area bottom + 243 / 192 / 142, fullscreen label at
// (289, 196); the in-level menu: captions at 344 / 282, labels at (288, 206) / (288, 170).
// Scroll placements receive the track's minimum (the arrows sit 28 units outside it).
const std::vector<Element> options = {
    // Volumes and resolution stand high enough that the full-screen box below keeps clear
    // of the resolution row.
    {"models\\options\\fullscreen_check_box", A, {257, 190, 283, 216}},
    {"models\\options\\resolution_button_left", A, {268, 243, 292, 267}},
    {"models\\options\\resolution_button_right", A, {508, 243, 532, 267}},
    {"models\\options\\resolution_text", N, {300, 240, 500, 270}, T + "plate.tga", 1, 1, 1, 10},
    {"models\\options\\resolution_text_area", A, {310, 243, 490, 267}},
    {"models\\options\\slider_music", A, {250, 350, 550, 370}},
    {"models\\options\\slider_sound", A, {250, 300, 550, 320}},
    // Language and hint delay: a label on the left, a value between two arrows.
    {"models\\options\\language_button_left", A, {388, 154, 412, 178}},
    {"models\\options\\language_button_right", A, {628, 154, 652, 178}},
    {"models\\options\\language_text", N, {420, 151, 620, 181}, T + "plate.tga", 1, 1, 1, 10},
    {"models\\options\\language_text_area", A, {430, 154, 610, 178}},
    {"models\\options\\hint_button_left", A, {388, 114, 412, 138}},
    {"models\\options\\hint_button_right", A, {628, 114, 652, 138}},
    {"models\\options\\hint_text", N, {420, 111, 620, 141}, T + "plate.tga", 1, 1, 1, 10},
    {"models\\options\\hint_text_area", A, {430, 114, 610, 138}},
    {"models\\profiles\\button_0", A, {490, 330, 650, 366}},
    {"models\\profiles\\button_1", A, {490, 285, 650, 321}},
    {"models\\profiles\\button_2", A, {490, 240, 650, 276}},
    {"models\\profiles\\button_3", A, {490, 180, 650, 216}},
    {"models\\profiles\\scroll", A, {446, 216, 466, 354}},
    {"models\\profiles\\text", N, {220, 190, 440, 380}, T + "plate.tga", 1, 1, 1, 12},
    {"models\\game_logic_menu\\relax_check_box", A, {256, 164, 282, 190}},
    {"models\\game_logic_menu\\fullscreen_check_box", A, {256, 200, 282, 226}},
    {"models\\game_logic_menu\\slider_music", A, {250, 308, 550, 328}},
    {"models\\game_logic_menu\\slider_sound", A, {250, 246, 550, 266}},
};

// Shared controls, each set in its own space: control, selection area, text area.
const std::vector<Element> controls = {
    {"models\\controls\\button_arrow_up", S, {0, 0, 24, 24}, T + "arrow_up.tga", 4, 2, 2},
    {"models\\controls\\button_arrow_down", S, {0, 0, 24, 24}, T + "arrow_down.tga", 4, 2, 2},
    {"models\\controls\\button_arrow_left", S, {0, 0, 24, 24}, T + "arrow_left.tga", 4, 2, 2},
    {"models\\controls\\button_arrow_right", S, {0, 0, 24, 24}, T + "arrow_right.tga", 4, 2, 2},
    {"models\\controls\\button_main_menu", S, {0, 0, 220, 40}, T + "button.tga", 4, 2, 2},
    {"models\\controls\\button_main_menu_selection_area", A, {4, 3, 216, 37}},
    {"models\\controls\\button_main_menu_text_area", A, {14, 6, 206, 34}},
    {"models\\controls\\button_big", S, {0, 0, 180, 40}, T + "button.tga", 4, 2, 2},
    {"models\\controls\\button_big_selection_area", A, {4, 3, 176, 37}},
    {"models\\controls\\button_big_text_area", A, {12, 6, 168, 34}},
    {"models\\controls\\button_small", S, {0, 0, 160, 36}, T + "button.tga", 4, 2, 2},
    {"models\\controls\\button_small_selection_area", A, {4, 3, 156, 33}},
    {"models\\controls\\button_small_text_area", A, {10, 5, 150, 31}},
    {"models\\controls\\button_game_logic_mode", S, {0, 0, 70, 36}, T + "button.tga", 4, 2, 2},
    {"models\\controls\\button_game_logic_mode_selection_area", A, {3, 3, 67, 33}},
    {"models\\controls\\button_game_logic_mode_text_area", A, {6, 5, 64, 31}},
    {"models\\controls\\button_game_logic_minimize",
     S,
     {0, 0, 28, 28},
     T + "icon_minimize.tga",
     4,
     2,
     2},
    {"models\\controls\\button_game_logic_minimize_selection_area", A, {1, 1, 27, 27}},
    {"models\\controls\\button_game_logic_minimize_text_area", A, {2, 2, 26, 26}},
    {"models\\controls\\button_game_logic_maximize",
     S,
     {0, 0, 28, 28},
     T + "icon_maximize.tga",
     8,
     4,
     2},
    {"models\\controls\\button_game_logic_maximize_selection_area", A, {1, 1, 27, 27}},
    {"models\\controls\\button_game_logic_maximize_text_area", A, {2, 2, 26, 26}},
    {"models\\controls\\button_game_logic_close", S, {0, 0, 28, 28}, T + "icon_close.tga", 4, 2, 2},
    {"models\\controls\\button_game_logic_close_selection_area", A, {1, 1, 27, 27}},
    {"models\\controls\\button_game_logic_close_text_area", A, {2, 2, 26, 26}},
    {"models\\controls\\upgrade", S, {0, 0, 320, 160}, T + "stages.jpg", 16, 2, 8},
    {"models\\controls\\check_box", S, {0, 0, 26, 26}, T + "check_box.tga", 8, 4, 2},
    // Horizontal scroll scene: arrows outside a 300-unit track, thumb 24 x 24.
    {"models\\controls\\scroll_h", S, {28, 2, 328, 22}, T + "track_h.tga", 3, 2, 2},
    {"models\\controls\\scroll_h_toddler", S, {28, 0, 52, 24}, T + "thumb.tga", 4, 2, 2},
    {"models\\controls\\scroll_h_toddler_min", A, {28, 0, 52, 24}},
    {"models\\controls\\scroll_h_toddler_max", A, {304, 0, 328, 24}},
    {"models\\controls\\scroll_h_button_increase", A, {332, 0, 356, 24}},
    {"models\\controls\\scroll_h_button_decrease", A, {0, 0, 24, 24}},
    // Vertical scroll scene: down arrow at the bottom, up arrow at the top.
    {"models\\controls\\scroll_v", S, {2, 26, 22, 164}, T + "track_v.tga", 3, 2, 2},
    {"models\\controls\\scroll_v_toddler", S, {0, 26, 24, 50}, T + "thumb.tga", 4, 2, 2},
    {"models\\controls\\scroll_v_toddler_min", A, {0, 26, 24, 50}},
    {"models\\controls\\scroll_v_toddler_max", A, {0, 140, 24, 164}},
    {"models\\controls\\scroll_v_button_increase", A, {0, 166, 24, 190}},
    {"models\\controls\\scroll_v_button_decrease", A, {0, 0, 24, 24}},
};

// The in-game frame: panels along the top, bars at the bottom right (the mana arc's
// control point stays on screen), clickable controls within 8 < x < 792, the left
// side left open for the guide character.
const std::vector<Element> gameLogic = {
    {"models\\game_logic\\background",
     N,
     {0, 0, 800, 600},
     T + "vine_frame.tga",
     1,
     1,
     1,
     24,
     kVineFrameClear},
    {"models\\game_logic\\menu_button", A, {430, 546, 590, 582}},
    {"models\\game_logic\\level_name_text_area", A, {150, 550, 212, 578}},
    {"models\\game_logic\\level_name", N, {16, 542, 222, 586}, T + "plate.tga", 1, 1, 1, 12},
    {"models\\game_logic\\level_name_title_text_area", A, {26, 550, 146, 578}},
    {"models\\game_logic\\score_text_area", A, {322, 550, 412, 578}},
    {"models\\game_logic\\score", N, {230, 542, 422, 586}, T + "plate.tga", 1, 1, 1, 12},
    {"models\\game_logic\\score_title_text_area", A, {240, 550, 318, 578}},
    {"models\\game_logic\\mode_button", A, {596, 546, 666, 582}},
    {"models\\game_logic\\minimize_button", A, {676, 550, 704, 578}},
    {"models\\game_logic\\maximize_window_button", A, {710, 550, 738, 578}},
    {"models\\game_logic\\maximize_fullscreen_button", A, {710, 550, 738, 578}},
    {"models\\game_logic\\close_button", A, {744, 550, 772, 578}},
    {"models\\game_logic\\mana_background", N, {470, 16, 782, 58}, T + "plate.tga", 1, 1, 1, 12},
    {"models\\game_logic\\mana", B, {480, 26, 772, 48}, T + "bar_mana.tga"},
    {"models\\game_logic\\mana_text_area", A, {480, 26, 772, 48}},
    {"models\\game_logic\\energy_background", N, {470, 64, 782, 106}, T + "plate.tga", 1, 1, 1, 12},
    {"models\\game_logic\\energy", B, {480, 74, 772, 96}, T + "bar_energy.tga"},
    {"models\\game_logic\\energy_text_area", A, {480, 74, 772, 96}},
    // Level complete: frame shares its bottom with the big window so the button uses
    // big slot 0; stage pictures above the stage bar, bonus text at (278, 154). It opens
    // over the level, whose bars sit under its lower right corner: its surface is solid.
    {"models\\level_complete\\frame", N, {150, 24, 650, 450}, T + "panel_solid.tga", 20, 1, 1, 26},
    {"models\\level_complete\\upgrade", A, {240, 256, 560, 416}},
    // The stage reward: the restored place framed right of the guide, above its bubble.
    {"models\\upgrade\\frame", N, {258, 178, 702, 422}, T + "panel_solid.tga", 1, 1, 1, 24},
    {"models\\level_complete\\mana_background",
     N,
     {200, 190, 600, 234},
     T + "plate.tga",
     1,
     1,
     1,
     12},
    {"models\\level_complete\\mana", B, {210, 200, 590, 224}, T + "bar_mana.tga"},
    {"models\\level_complete\\mana_text_area", A, {210, 200, 590, 224}},
};

// Icons drawn on a round wooden button: 0 minus, 1 full-screen square, 2 two windows, 3 cross.
float IconShape(int icon, float x, float y) {
    // Each icon is a signed distance in cell units 0..1, negative inside, which is what the Fill
    // calls in RoundCell expect. min joins shapes, max cuts one shape by another, and abs(d) - w
    // turns a filled shape into an outline of half-width w. Any icon above 2 falls through to the
    // cross.
    switch (icon) {
        case 0:
            // A wide, flat bar at the centre with half-size 0.2 by 0.05.
            return Painter::RoundedRect(x, y, 0.5f, 0.36f, 0.2f, 0.05f, 0.02f);
        case 1:
            // An outlined square of half-size 0.17 with a ring half-width of 0.04, so it reads as
            // an empty frame rather than a block.
            return std::abs(Painter::RoundedRect(x, y, 0.5f, 0.5f, 0.2f, 0.17f, 0.02f)) - 0.04f;
        case 2:
            // Two outlined squares whose centres lie 0.14 apart on the diagonal. Joining them with
            // min draws both outlines where they overlap.
            return std::min(
                std::abs(Painter::RoundedRect(x, y, 0.44f, 0.44f, 0.14f, 0.12f, 0.02f)) - 0.035f,
                std::abs(Painter::RoundedRect(x, y, 0.58f, 0.58f, 0.14f, 0.12f, 0.02f)) - 0.035f);
        default: {
            // Distance to the diagonal x + y = 1 (0.7071 is 1/√2) minus a stroke half-width of
            // 0.045. b does the same for the other diagonal.
            const float a = std::abs((x - 0.5f) + (y - 0.5f)) * 0.7071f - 0.045f;
            const float b = std::abs((x - 0.5f) - (y - 0.5f)) * 0.7071f - 0.045f;
            // min(a, b) alone would be an unbounded X; the max with the circle of radius 0.24
            // trims its four arms at that circle.
            return std::max(std::min(a, b), Painter::Circle(x, y, 0.5f, 0.5f, 0.24f));
        }
    }
}

// A round button cell; state 0 normal, 1 hover, 2 pushed, 3 disabled.
Image RoundCell(int state, const std::function<float(float, float)>& glyph) {
    // Each cell is 64 x 64 RGBA. The glyph receives the same u, v in 0..1 as the body, so icon
    // sizes are fractions of the cell.
    Image cell(64, 64, 4);
    Painter::PaintSmooth(cell, [&](float u, float v) {
        // The body circle has radius 0.46, leaving 0.04 of margin for the soft edge.
        const float d = Painter::Circle(u, v, 0.5f, 0.5f, 0.46f);
        // A pushed cell reverses the vertical gradient (1 - v), so the button looks pressed in.
        Colour c = Palette::Moss.Lerp(LeafLight, state == 2 ? 1 - v : v);
        if (state == 1)
            c = c.Lerp(Palette::PaleGold, 0.3f);
        if (state == 3)
            c = Colour::Hex(0x59645B);
        // abs(d + 0.04) - 0.035 is a band from 0.075 to 0.005 inside the circle's edge. Hover
        // cells tint this band gold; all other states use bark.
        const float ring = Painter::Fill(std::abs(d + 0.04f) - 0.035f, 0.02f);
        c = c.Lerp(state == 1 ? Palette::PaleGold : Palette::Bark, ring);
        // The glyph is laid on last, so it covers both the gradient and the rim. Disabled cells
        // draw it in grey.
        c = c.Lerp(state == 3 ? Colour::Hex(0xA0A8A0) : Palette::Cream,
                   Painter::Fill(glyph(u, v), 0.02f));
        // Alpha comes only from the body circle, so any part of a glyph past radius 0.46 is
        // clipped away.
        c.a = Painter::Fill(d, 0.02f);
        return c;
    });
    return cell;
}

// Builds four cells in state order 0..3 and lays them out 2 x 2. This matches the "4, 2, 2" rows
// of the arrow, thumb, minimize and close controls.
Image RoundSheet(const std::function<float(float, float)>& glyph) {
    std::vector<Image> cells;
    for (int s = 0; s < 4; ++s)
        cells.push_back(RoundCell(s, glyph));
    return Image::SpriteSheet(cells, 2, 2);
}

// The point is rotated by -angle, which turns the shape by +angle. The generator's quarter turns i
// * pi / 2 therefore give one arrow per direction from a single shape.
float Triangle(float x, float y, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    // px, py are the point's coordinates about the cell centre in the rotated frame. The result is
    // the max of a back edge at px = -0.12 and two slanted edges whose normals lie 60° either side
    // of +x (0.5 and 0.866 are cos and sin of 60°). Every corner is therefore 60°.
    const float px = (x - 0.5f) * c + (y - 0.5f) * s, py = -(x - 0.5f) * s + (y - 0.5f) * c;
    // Points along +x after rotation.
    return std::max({-px - 0.12f, (px * 0.5f + std::abs(py) * 0.866f) - 0.1f});
}

// Returns the distance from (x, y) to the segment a–b. h is the point's projection as a fraction
// along the segment, clamped so that points beyond an end measure to that end. Example: with a =
// (0,0), b = (2,0) and the point (1,1), h = 2/4 = 0.5 and the distance is hypot(0, 1) = 1.
float Segment(float x, float y, float ax, float ay, float bx, float by) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float h = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.f, 1.f);
    return std::hypot(px - dx * h, py - dy * h);
}

Image CheckSheet() {
    std::vector<Image> cells;
    // Each row is {checked, look}, using the looks from RoundCell's states. The frame order is
    // unchecked normal, hover, pushed; then checked normal, hover, pushed; then unchecked and
    // checked disabled. The maximize icon sheet in the generator repeats this order.
    const int states[8][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {0, 3}, {1, 3}};
    for (const auto& st : states) {
        const bool checked = st[0] != 0;
        const int look = st[1];
        Image cell(64, 64, 4);
        Painter::PaintSmooth(cell, [=](float u, float v) {
            // The box has half-size 0.44 and corner radius 0.12.
            const float d = Painter::RoundedRect(u, v, 0.5f, 0.5f, 0.44f, 0.44f, 0.12f);
            Colour c = Palette::NightTeal.Lerp(Colour::Hex(0x24565C), v);
            // A pushed box darkens its face to 70 %.
            if (look == 2)
                c = c.Scaled(0.7f);
            // abs(d + 0.05) - 0.05 gives a rim band running 0.1 inward from the box edge.
            const float ring = Painter::Fill(std::abs(d + 0.05f) - 0.05f, 0.02f);
            // Hover rims are gold and the others blend bark upward. A disabled look overrides this
            // with grey just below.
            Colour rim =
                look == 1 ? Palette::PaleGold : Palette::Bark.Lerp(Colour::Hex(0x8A6444), v);
            if (look == 3)
                rim = Colour::Hex(0x6A6A6A);
            c = c.Lerp(rim, ring);
            // The tick joins the segments (0.26, 0.52)–(0.43, 0.33)–(0.76, 0.72), thickened by
            // 0.07. Disabled boxes draw it in grey.
            if (checked) {
                // A leaf-green tick of two strokes.
                const float tick = std::min(Segment(u, v, 0.26f, 0.52f, 0.43f, 0.33f),
                                            Segment(u, v, 0.43f, 0.33f, 0.76f, 0.72f)) -
                                   0.07f;
                c = c.Lerp(look == 3 ? Colour::Hex(0x9AA09A) : LeafLight,
                           Painter::Fill(tick, 0.02f));
            }
            // Alpha comes from the box alone, so the tick is clipped to it.
            c.a = Painter::Fill(d, 0.02f);
            return c;
        });
        cells.push_back(cell);
    }
    // Lays the eight cells out as 4 columns x 2 rows.
    return Image::SpriteSheet(cells, 4, 2);
}

// Builds the track cells for the scroll controls. The vertical track is the horizontal one with u
// and v swapped, so both share one shape.
Image TrackSheet(bool vertical) {
    std::vector<Image> cells;
    for (int s = 0; s < 4; ++s) {
        // Cells are 256 x 32, or 32 x 256 when vertical: an 8:1 strip.
        Image cell(vertical ? 32 : 256, vertical ? 256 : 32, 4);
        const float aspect = vertical ? 1.f / 8 : 8.f;
        Painter::PaintSmooth(cell, [=](float u, float v) {
            const float x = vertical ? v : u, y = vertical ? u : v;
            // len is 8 in both orientations, since 1 / (1/8) = 8. Multiplying x by len stretches
            // the long axis back out, so the rounded ends are circular instead of squashed.
            const float len = vertical ? 1 / aspect : aspect;
            const float d =
                Painter::RoundedRect(x * len, y, len / 2, 0.5f, len / 2 - 0.05f, 0.3f, 0.3f);
            Colour c = Shadow.Lerp(Palette::NightTeal, y);
            // abs(d) - 0.06 places the rim across the pill's edge. The alpha below reaches 0.06
            // past the edge, so the outer half of the rim stays visible.
            const float ring = Painter::Fill(std::abs(d) - 0.06f, 0.03f);
            // Cell 1 gets a gold rim, cell 2 a grey one, and cells 0 and 3 a bark one.
            Colour rim =
                s == 1 ? Palette::PaleGold : (s == 2 ? Colour::Hex(0x606860) : Palette::Bark);
            c = c.Lerp(rim, ring);
            c.a = Painter::Fill(d - 0.06f, 0.03f);
            return c;
        });
        cells.push_back(cell);
    }
    return Image::SpriteSheet(cells, 2, 2);
}

// Returns a 256 x 32 bar: a horizontal gradient from a to b with a cream gloss and fractal
// shading. The mana bar passes a gloss of 0.2; the energy bar uses the default 0.35.
Image BarPicture(const Colour& a, const Colour& b, float gloss = 0.35f) {
    Image img(256, 32, 4);
    Painter::PaintSmooth(
        img,
        [=](float u, float v) {
            Colour c = a.Lerp(b, u);
            // The gloss rises between v = 0.5 and v = 0.9, scaled by gloss. With 0.35, the band is
            // at most 35 % cream.
            c = c.Lerp(Palette::Cream, gloss * Painter::SmoothStep(0.5f, 0.9f, v));
            // Brightness is 0.75 + 0.25 × Fractal. The u * 4 spreads the texture along the long
            // side.
            c = c.Scaled(0.75f + 0.25f * Painter::Fractal(u * 4, v, 8, 2, 5));
            // The bar is fully opaque.
            c.a = 1;
            return c;
        },
        2);
    return img;
}

Image EditPicture() {
    Image img(256, 32, 4);
    Painter::PaintSmooth(img, [](float u, float v) {
        // x = u * 8 undoes the 8:1 aspect of the 256 x 32 image, so the corner radius stays round.
        const float x = u * 8, y = v;
        // The box is centred at x = 4 with half-width 3.94 (nearly the full 8), half-height 0.44
        // and radius 0.2.
        const float d = Painter::RoundedRect(x, y, 4, 0.5f, 3.94f, 0.44f, 0.2f);
        Colour c = Shadow.Lerp(Palette::NightTeal, v);
        c.a = 0.9f;
        const float ring = Painter::Fill(std::abs(d + 0.04f) - 0.04f, 0.02f);
        c = c.Lerp(Palette::PaleGold.Lerp(Palette::Bark, 0.4f), ring);
        // The ring is fully opaque while the fill stays at 0.9, and both are cut to the box's
        // outline.
        c.a = std::max(ring, 0.9f) * Painter::Fill(d, 0.02f);
        return c;
    });
    return img;
}

// The frame around the board (and the menu background's frame): a carved bark band
// with a gold inlay, the same all along each edge (edges are stretched), and leaf
// clusters in the corners.
Image VineFrame() {
    // A 256 x 256 frame whose edges are the same along their length. It can be stretched to any
    // rectangle, and only the corner leaves keep their shape.
    Image img(256, 256, 4);
    Painter::PaintSmooth(img, [](float u, float v) {
        // edge is the uv distance to the nearest side: 0 at the border and 0.5 at the centre.
        const float edge = std::min({u, v, 1 - u, 1 - v});
        // The band goes from shadow at the very border to bark over the outer 0.05.
        Colour c = Shadow.Lerp(Palette::Bark, Painter::SmoothStep(0.0f, 0.05f, edge));
        // Draws a gold inlay line at edge = 0.07, about 0.012 wide, at 70 % strength.
        c = c.Lerp(Palette::PaleGold,
                   0.7f * Painter::Fill(std::abs(edge - 0.07f) - 0.006f, 0.004f));
        // The band is opaque up to 0.075 and fades out by 0.095. The middle of the picture is
        // transparent, so what lies inside the frame shows through.
        float a = 1 - Painter::SmoothStep(0.075f, 0.095f, edge);
        float leaves = 0;
        for (int k = 0; k < 4; ++k) {
            // k % 2 chooses the right or left side, and k / 2 the top or bottom, placing a cluster
            // 0.1 in from each corner. dx and dy point inward from that corner.
            const float cx = k % 2 ? 0.9f : 0.1f, cy = k / 2 ? 0.9f : 0.1f;
            const float dx = k % 2 ? -1.f : 1.f, dy = k / 2 ? -1.f : 1.f;
            // Each corner has three circles: a main one of radius 0.04 and two of 0.028. Each
            // small circle is shifted 0.06 inward along one axis and 0.03 outward along the other.
            leaves = std::max(
                {leaves, Painter::Fill(Painter::Circle(u, v, cx, cy, 0.04f), 0.01f),
                 Painter::Fill(Painter::Circle(u, v, cx + dx * 0.06f, cy - dy * 0.03f, 0.028f),
                               0.01f),
                 Painter::Fill(Painter::Circle(u, v, cx - dx * 0.03f, cy + dy * 0.06f, 0.028f),
                               0.01f)});
        }
        // Leaf colour grades from Moss toward LeafLight with v.
        c = c.Lerp(Palette::Moss.Lerp(LeafLight, v * 0.6f + 0.2f), leaves);
        // max keeps the leaves opaque where they reach past the band's fade into the transparent
        // centre.
        c.a = std::max(a, leaves);
        return c;
    });
    return img;
}

// Stage pictures: two per stage, frame 2s = the place awake, 2s + 1 = the same place asleep
// (grey, withered, without its life), which fades away as the stage's mana fills. Scenes
// in x 0..2, y 0..1: the spring, the fireflies' path at dusk, the great oak, the meadow
// in bloom and the whole hollow at sunrise.
float Hills(float x, float base, float height, float freq, uint32_t seed) {
    // The sine keeps the line between base and base + height, and the seed also shifts its phase.
    // A roughness of 0.04 × Fractal is added. Example: far hills (base 0.42, height 0.12) run
    // between 0.42 and 0.54 before roughness.
    return base + height * (0.5f + 0.5f * std::sin(x * freq + float(seed))) +
           0.04f * Painter::Fractal(x * 0.5f, 0.3f, 6, 3, seed);
}

// Returns the colour of scene point (x 0..2, y 0..1). Layers are painted back to front, each
// blended in by its shape's coverage: sky, sun, hills, ground, stage props, then the asleep
// grading.
Colour StageScene(int stage, bool awake, float x, float y) {
    // A cell is 512 texels across x 0..2, so one texel is 1/256 scene unit. fill uses this as its
    // edge width, which softens every shape edge over about one texel.
    const float px = 1.0f / 256;  // one texel in scene units
    const auto fill = [px](float d) { return Painter::Fill(d, px); };
    // Stages wrap, so 5..9 repeat 0..4. StageSheet only passes 0..4.
    stage %= 5;
    // Sky: dusk for the fireflies, dawn over the hollow, day elsewhere.
    Colour top = Colour::Hex(0x4E9FDB), low = Colour::Hex(0xCFEFF5);
    if (stage == 1) {
        top = Colour::Hex(0x2B2F6B);
        low = Colour::Hex(0xE89A6A);
    } else if (stage == 4) {
        top = Colour::Hex(0x5C7BC4);
        low = Colour::Hex(0xFFD08A);
    }
    // The sky runs from the low colour at y = 0.3 to the top colour at y = 1.
    Colour c = low.Lerp(top, Painter::SmoothStep(0.3f, 1.0f, y));
    // Clouds are a fractal thresholded between 0.62 and 0.7. They appear only in the upper sky (y
    // above about 0.55), at up to 30 % cream.
    c = c.Lerp(Palette::Cream,
               0.3f * Painter::SmoothStep(0.62f, 0.7f, Painter::Fractal(x * 0.5f, y, 6, 4, 80)) *
                   Painter::SmoothStep(0.55f, 0.8f, y));
    // Sun, or the moon at dusk.
    const float sunX = stage == 4 ? 1.0f : (stage == 1 ? 1.6f : 1.55f);
    const float sunY = stage == 4 ? 0.52f : 0.82f;
    const float sun = Painter::Circle(x, y, sunX, sunY, stage == 1 ? 0.06f : 0.08f);
    // A 35 % glow fades over 0.25 from the disc edge; the disc itself is painted next.
    c = c.Lerp(Colour::Hex(0xFFF4C8), 0.35f * (1 - Painter::SmoothStep(0.0f, 0.25f, sun)));
    c = c.Lerp(stage == 1 ? Palette::Cream : Colour::Hex(0xFFF1B0), fill(sun));

    // Far and near hills.
    const float far = Hills(x, 0.42f, 0.12f, 2.3f, uint32_t(81 + stage));
    // Far hills mix in 35 % of the sky's low colour as haze. fill(y - far) covers every point
    // below the hill line.
    c = c.Lerp(Colour::Hex(0x7DA7A0).Lerp(low, 0.35f), fill(y - far));
    const float near = Hills(x, 0.3f, 0.1f, 3.1f, uint32_t(91 + stage));
    // Stage 1 uses a different grass colour from the other stages.
    const Colour grass = stage == 1 ? Colour::Hex(0x3D6B4A) : Colour::Hex(0x6DB54A);
    Colour ground = grass.Lerp(Colour::Hex(0xA8D86A), 0.5f * Painter::Fractal(x, y, 12, 3, 95));
    // Ground shading is 0.75 at y = 0 and rises to 1 at the near hill line. The 0.01 floor keeps
    // the divisor positive.
    ground = ground.Scaled(0.75f + 0.25f * y / std::max(near, 0.01f));
    c = c.Lerp(ground, fill(y - near));
    // onGround marks points under the near hill line. The grass, flower, meadow and dew layers use
    // it to stay on the ground.
    const bool onGround = y < near;
    // Grass blades in the foreground.
    if (onGround) {
        // Noise sampled at x * 40 but only y * 6 stretches its features vertically into blades.
        // Brightness varies between 0.9 and 1.1.
        const float blade = Painter::Noise(x * 40, y * 6, 64, 96);
        c = c.Scaled(0.9f + 0.2f * blade);
    }
    // Scattered flowers appear only on the awake spring, oak and hollow; the meadow draws its own.
    // Noise above 0.9 leaves sparse spots, and a second noise picks one of three petal colours.
    if (awake && onGround && (stage == 0 || stage == 2 || stage == 4)) {
        const float n = Painter::Noise(x * 0.5f, y, 160, 107);
        if (n > 0.9f) {
            const float hue = Painter::Noise(x * 0.5f, y, 40, 108);
            const Colour petal = hue < 0.4f   ? Colour::Hex(0xFFE14D)
                                 : hue < 0.7f ? Colour::Hex(0xF27AA8)
                                              : Colour::Hex(0xFFFFFF);
            c = c.Lerp(petal, Painter::SmoothStep(0.9f, 0.93f, n));
        }
    }

    switch (stage) {
        case 0: {  // the spring: rocks, a fall of water and its pool
            // Three rocks joined by min.
            const float rocks = std::min({Painter::Circle(x, y, 0.78f, 0.3f, 0.16f),
                                          Painter::Circle(x, y, 0.98f, 0.36f, 0.17f),
                                          Painter::Circle(x, y, 1.18f, 0.28f, 0.14f)});
            Colour stone = Colour::Hex(0x8C8A80).Lerp(Colour::Hex(0xC8C2B0),
                                                      Painter::Fractal(x * 2, y * 2, 8, 3, 97));
            // Moss patches appear where the noise passes about 0.55.
            stone =
                stone.Lerp(Colour::Hex(0x5FA04A),
                           0.6f * Painter::SmoothStep(0.55f, 0.6f, Painter::Noise(x, y, 24, 98)));
            c = c.Lerp(stone, fill(rocks));
            // The waterfall is a strip of half-width 0.035 around x ≈ 0.99 that wobbles with sin(y
            // * 40). The max with two half-planes cuts it to 0.16 < y < 0.46.
            const float fall = std::max(std::abs(x - 0.98f - 0.01f * std::sin(y * 40)) - 0.035f,
                                        std::max(y - 0.46f, 0.16f - y));
            // The pool is centred at (1.0, 0.1) with half-size 0.55 x 0.075.
            const float pool = Painter::RoundedRect(x, y, 1.0f, 0.1f, 0.55f, 0.075f, 0.07f);
            // Awake water lightens upward with y * 4; an asleep pool gets one flat colour.
            const Colour water = awake ? Colour::Hex(0x48A8E0).Lerp(Colour::Hex(0xB8ECF8), y * 4)
                                       : Colour::Hex(0x6B5A42);
            c = c.Lerp(water, fill(pool));
            // The fall, ferns and glints are drawn only when awake.
            if (awake) {
                c = c.Lerp(Colour::Hex(0xD8F6FF), 0.9f * fill(fall));
                // Ferns at the pool's sides: fans of tapering fronds.
                for (int k = 0; k < 2; ++k) {
                    // Two fern fans stand at x = 0.34 and x = 1.66 at ground height 0.05. Each has
                    // six fronds at angles 0.45 to 2.7 rad, with reaches of 0.2 across and 0.17
                    // up.
                    const float fx = k ? 1.66f : 0.34f, fy = 0.05f;
                    for (int f = 0; f < 6; ++f) {
                        const float ang = 0.45f + 0.45f * float(f);
                        const float ex = fx + 0.2f * std::cos(ang), ey = fy + 0.17f * std::sin(ang);
                        const float dx = ex - fx, dy = ey - fy;
                        // This is the same projection as in Segment. The thickness tapers from
                        // 0.022 at the base to 0 at the tip, notched by abs(sin(h * 40)) between
                        // 60 % and 100 %.
                        const float h = std::clamp(
                            ((x - fx) * dx + (y - fy) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
                        const float d =
                            std::hypot(x - fx - dx * h, y - fy - dy * h) -
                            0.022f * (1 - h) * (0.6f + 0.4f * std::abs(std::sin(h * 40)));
                        // Fronds lighten toward the tip (h * 0.7).
                        c = c.Lerp(Colour::Hex(0x3E9A3A).Lerp(LeafLight, h * 0.7f), fill(d));
                    }
                }
                // Glints on the pool.
                for (int k = 0; k < 5; ++k) {
                    // Five glints run from x = 0.6 to x = 1.32, alternating between heights 0.09
                    // and 0.12.
                    const float gx = 0.6f + 0.18f * float(k), gy = 0.09f + 0.03f * float(k % 2);
                    const float ax = std::abs(x - gx), ay = std::abs(y - gy);
                    // Each glint is a four-pointed star: the min of two diamonds, 0.03 long by
                    // 0.006 wide, one along each axis. A Fill width of 0.3 gives it a soft
                    // falloff.
                    const float glint =
                        std::min(ax / 0.03f + ay / 0.006f, ax / 0.006f + ay / 0.03f) - 1;
                    c = c.Lerp(Colour::Hex(0xFFFFFF), Painter::Fill(glint, 0.3f));
                }
            }
            break;
        }
        case 1: {  // the path between mossy stones
            // t is used for perspective on the path and stones: 0 at the near hill line and 1 at
            // the bottom of the scene.
            const float t = std::clamp((near - y) / near, 0.0f, 1.0f);  // 1 at the front
            const float centre = 1.0f + 0.25f * std::sin(y * 12);
            // The path's half-width grows from 0.02 at the hill line to 0.27 at the front. Its
            // centre swings ±0.25 about x = 1.
            const float width = 0.02f + 0.25f * t;
            // The + 0.01 term stops the path just below the hill line.
            const float path = std::max(std::abs(x - centre) - width, y - near + 0.01f);
            // The path is shaded 0.6 at the hill line up to 1.0 at the front.
            c = c.Lerp(Colour::Hex(0xC9A878).Scaled(0.6f + 0.4f * t), fill(path));
            // Six stones alternate sides, odd k on the right, in rows from y = 0.04 to y = 0.265.
            // They follow the path's centre curve, and both their offset and their radius grow
            // toward the front.
            for (int k = 0; k < 6; ++k) {
                const float sy = 0.04f + 0.045f * float(k);
                const float side = k % 2 ? 1.f : -1.f;
                const float sx =
                    1.0f + 0.25f * std::sin(sy * 12) + side * (0.04f + 0.3f * (near - sy) / near);
                const float r = 0.012f + 0.03f * (near - sy) / near;
                // Scaling y - sy by 1.6 squashes each circle into a flat oval around its row.
                const float stone = Painter::Circle(x, (y - sy) * 1.6f + sy, sx, sy, r);
                // The upper half of each stone (y > sy) is mossier, at 0.8 against 0.2.
                c = c.Lerp(Colour::Hex(0x7C8574).Lerp(Colour::Hex(0x4F8F45), y > sy ? 0.8f : 0.2f),
                           fill(stone));
            }
            if (awake) {
                // Twenty-six fireflies, drawn only when awake. Their positions come from noise of
                // k alone, not of the point, so every pixel agrees on where they are.
                for (int k = 0; k < 26; ++k) {
                    const float fx = 0.1f + 1.8f * Painter::Noise(float(k) * 0.37f, 0.1f, 97, 99);
                    const float fy =
                        0.08f + 0.55f * Painter::Noise(0.2f, float(k) * 0.41f, 89, 100);
                    const float d = std::hypot(x - fx, y - fy);
                    // Each firefly has a 55 % glow fading over 0.05 and a bright core of radius
                    // 0.008.
                    c = c.Lerp(Colour::Hex(0xFFE066),
                               0.55f * (1 - Painter::SmoothStep(0.0f, 0.05f, d)));
                    c = c.Lerp(Colour::Hex(0xFFFBD0), fill(d - 0.008f));
                }
            }
            break;
        }
        case 2: {  // the great oak
            // The trunk runs along x = 1.1, wobbling with sin(y * 9). Its half-width is 0.05 +
            // 0.06 × (0.45 - y): 0.069 at the foot (y = 0.14) and 0.040 at the top (y = 0.62).
            const float trunk = std::max(
                std::abs(x - 1.1f - 0.03f * std::sin(y * 9)) - (0.05f + 0.06f * (0.45f - y)),
                std::max(y - 0.62f, 0.14f - y));
            c = c.Lerp(Colour::Hex(0x6B4A30).Lerp(Colour::Hex(0x8A6444),
                                                  Painter::Fractal(x * 4, y, 16, 2, 101)),
                       fill(trunk));
            if (awake) {
                // 1e9 is the neutral starting value for the min over the lobes.
                float crown = 1e9f;
                const float lobes[7][3] = {{1.1f, 0.72f, 0.2f},   {0.88f, 0.62f, 0.15f},
                                           {1.32f, 0.62f, 0.15f}, {0.95f, 0.82f, 0.13f},
                                           {1.25f, 0.84f, 0.13f}, {0.75f, 0.55f, 0.1f},
                                           {1.45f, 0.53f, 0.1f}};
                for (const auto& l : lobes) {
                    crown = std::min(crown, Painter::Circle(x, y, l[0], l[1], l[2]));
                }
                // Noise roughens the crown's outline by up to 0.015.
                crown -= 0.015f * Painter::Noise(x, y, 40, 102);
                // Leaves get lighter higher up and to the left of x = 1.1, clamped to 0..1.
                const float light = std::clamp((y - 0.45f) * 2 + (1.1f - x) * 0.8f, 0.0f, 1.0f);
                Colour leaves = Colour::Hex(0x2E7A30).Lerp(Colour::Hex(0x9BDB6A), light);
                leaves = leaves.Scaled(0.85f + 0.3f * Painter::Noise(x * 3, y * 3, 48, 103));
                c = c.Lerp(leaves, fill(crown));
                // Birds over the crown.
                for (int k = 0; k < 3; ++k) {
                    const float bx = 0.3f + 0.14f * float(k), by = 0.86f - 0.05f * float(k % 2);
                    const float lx = std::abs(x - bx), ly = y - by;
                    // Each bird is a thin curve of ly against lx. abs(x - bx) mirrors it into two
                    // wings, and the max with lx - 0.035 cuts the span.
                    const float bird = std::abs(ly - 0.5f * lx + 0.8f * lx * lx * 10) - 0.004f;
                    c = c.Lerp(Colour::Hex(0x2A2A3A), fill(std::max(bird, lx - 0.035f)));
                }
            } else {
                // Bare branches.
                for (int k = 0; k < 5; ++k) {
                    // Asleep, five bare branches fan out from (1.1, 0.58) at angles 0.6 to 2.4
                    // rad. Each is 0.3 long and thins from 0.018 to 0.
                    const float a = 0.6f + 0.45f * float(k);
                    const float bx = 1.1f, by = 0.58f;
                    const float ex = bx + 0.3f * std::cos(a), ey = by + 0.3f * std::sin(a);
                    const float dx = ex - bx, dy = ey - by;
                    const float h = std::clamp(
                        ((x - bx) * dx + (y - by) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
                    const float d = std::hypot(x - bx - dx * h, y - by - dy * h) - 0.018f * (1 - h);
                    c = c.Lerp(Colour::Hex(0x5A4A3E), fill(d));
                }
            }
            break;
        }
        case 3: {  // the meadow in bloom
            if (onGround) {
                // depth is 1 at y = 0 and 0 at the hill line.
                const float depth = std::clamp(1 - y / near, 0.0f, 1.0f);
                // scale runs from 30 at the front to 90 at the hill line, so the flower spots
                // shrink with distance. Halfway up the ground, scale is 60.
                const float scale = 30 + 60 * (1 - depth);
                const float n = Painter::Noise(x * scale / 64, y * scale / 32, 64, 104);
                // The flower threshold here is 0.7, well below the 0.9 used elsewhere, so the
                // meadow is dense with flowers.
                if (awake && n > 0.7f) {
                    const float hue = Painter::Noise(x * 3, y * 3, 64, 105);
                    const Colour petal = hue < 0.3f    ? Colour::Hex(0xF25C8C)
                                         : hue < 0.55f ? Colour::Hex(0xFFE14D)
                                         : hue < 0.8f  ? Colour::Hex(0xFFFFFF)
                                                       : Colour::Hex(0xB07CE8);
                    c = c.Lerp(petal, Painter::SmoothStep(0.7f, 0.74f, n));
                }
                if (!awake) {
                    // Asleep, the meadow ground is pushed 60 % toward a dry colour.
                    c = c.Lerp(Colour::Hex(0x8A7A50), 0.6f);
                }
            }
            if (awake) {
                for (int k = 0; k < 4; ++k) {
                    // Four bees at x = 0.4 to x = 1.6, alternating between heights 0.42 and 0.5.
                    const float bx = 0.4f + 0.4f * float(k), by = 0.42f + 0.08f * float(k % 2);
                    const float body = Painter::RoundedRect(x, y, bx, by, 0.025f, 0.016f, 0.016f);
                    const float stripe =
                        std::abs(std::fmod(std::abs(x - bx) * 60, 2.0f) - 1) - 0.4f;
                    const Colour bee = stripe > 0 ? Colour::Hex(0xFFC52E) : Colour::Hex(0x2A2418);
                    const float wing =
                        std::min(Painter::Circle(x, y, bx - 0.008f, by + 0.025f, 0.014f),
                                 Painter::Circle(x, y, bx + 0.01f, by + 0.022f, 0.012f));
                    // Wings are painted before the body so the body covers them where they
                    // overlap.
                    c = c.Lerp(Colour::Hex(0xEAF8FF), 0.8f * fill(wing));
                    c = c.Lerp(bee, fill(body));
                }
            }
            break;
        }
        default: {  // the whole hollow at sunrise: a pond, a young tree, dew everywhere
            // The pond is centred at (0.7, 0.14) with half-size 0.3 x 0.05.
            const float pond = Painter::RoundedRect(x, y, 0.7f, 0.14f, 0.3f, 0.05f, 0.05f);
            c = c.Lerp(awake ? Colour::Hex(0x7CC8EE).Lerp(Colour::Hex(0xFFE6A8), 0.4f)
                             : Colour::Hex(0x4A5058),
                       fill(pond));
            // A young tree stands at x = 1.45: a trunk of half-width 0.02 from y = 0.2 to y =
            // 0.45, with a two-circle crown that takes a different colour when asleep.
            const float trunk =
                std::max(std::abs(x - 1.45f) - 0.02f, std::max(y - 0.45f, 0.2f - y));
            c = c.Lerp(Colour::Hex(0x6B4A30), fill(trunk));
            const float crown = std::min(Painter::Circle(x, y, 1.45f, 0.5f, 0.11f),
                                         Painter::Circle(x, y, 1.38f, 0.44f, 0.08f));
            c = c.Lerp(awake ? Colour::Hex(0x58B048) : Colour::Hex(0x5E5A4E), fill(crown));
            if (awake) {
                // Dew is sparse white where the noise passes 0.9 on the ground.
                const float n = Painter::Noise(x * 2, y * 4, 128, 106);
                if (n > 0.9f && onGround) {
                    c = c.Lerp(Colour::Hex(0xFFFFFF), Painter::SmoothStep(0.9f, 0.95f, n));
                }
                // Rays of the rising sun.
                const float a = std::atan2(y - 0.52f, x - 1.0f);
                c = c.Lerp(Colour::Hex(0xFFF0B8),
                           0.18f * Painter::SmoothStep(0.6f, 1.0f, std::sin(a * 14)) *
                               (y > near ? 1.0f : 0.0f));
            }
            break;
        }
    }
    if (!awake) {
        // Asleep: grey, dim and cold.
        const float grey = 0.3f * c.r + 0.55f * c.g + 0.15f * c.b;
        // An asleep scene keeps 20 % of its colour and is dimmed to 70 %. It is then tinted 20 %
        // toward a cool colour.
        c = Colour{grey, grey, grey, 1}.Lerp(c, 0.2f).Scaled(0.7f);
        c = c.Lerp(Colour::Hex(0x4A5466), 0.2f);
    }
    // The pixel is always opaque, since stage cells are 3-channel.
    c.a = 1;
    return c;
}

Image StageSheet() {
    // 512 x 256 cells: the picture is shown 320 x 160 units in the level complete window
    // and 400 x 200 on the stage reward, at most one texel per pixel at 1024 x 768.
    std::vector<Image> cells;
    // Frames 0..9 hold the scenes: stage f / 2, awake when f is even. Frames 10..15 are filled
    // flat so the grid has 16 cells, matching the upgrade row's "16, 2, 8".
    for (int f = 0; f < 16; ++f) {
        Image cell(512, 256, 3);
        if (f < 10) {
            // u * 2 maps each 512 x 256 cell onto scene x 0..2, so the scene keeps its 2:1 aspect.
            Painter::Paint(
                cell, [f](float u, float v) { return StageScene(f / 2, f % 2 == 0, u * 2, v); });
        } else {
            cell.Fill(Palette::NightTeal);
        }
        cells.push_back(cell);
    }
    // Lays the cells out as 2 columns by 8 rows.
    return Image::SpriteSheet(cells, 2, 8);
}

Image PlatePicture() {
    Image img(128, 128, 4);
    Painter::PaintSmooth(img, [](float u, float v) {
        // The plate has half-size 0.48 and corner radius 0.09 in a 128 x 128 image.
        const float d = Painter::RoundedRect(u, v, 0.5f, 0.5f, 0.48f, 0.48f, 0.09f);
        Colour c = Palette::NightTeal.Lerp(Colour::Hex(0x1D4A50), v);
        // The fill is translucent at 0.86, so whatever lies behind a plate shows through dimly.
        c.a = 0.86f;
        // A bark ring runs 0.07 inward from the edge, with its grain stretched along v (v * 4).
        const float ring = Painter::Fill(std::abs(d + 0.035f) - 0.035f, 0.01f);
        c = c.Lerp(Palette::Bark.Lerp(Colour::Hex(0x8A6444), Painter::Fractal(u, v * 4, 8, 2, 4)),
                   ring);
        // A half-strength gold inlay line sits about 0.075 inside the edge, roughly 0.01 wide.
        c = c.Lerp(Palette::PaleGold, 0.5f * Painter::Fill(std::abs(d + 0.075f) - 0.005f, 0.005f));
        // The ring is opaque over the translucent fill, and both are clipped to the plate's shape.
        c.a = std::max(c.a, ring) * Painter::Fill(d, 0.01f);
        return c;
    });
    return img;
}

}  // namespace

CONTENT_GENERATOR(menus_layouts) {
    // Adds the four layout tables, builds seven animated vine carriers for the main menu buttons,
    // then writes the textures that the rows name through T.
    auto& tree = ctx.tree;
    AddTable(tree, windows);
    AddTable(tree, options);
    AddTable(tree, controls);
    AddTable(tree, gameLogic);

    // Main menu: seven buttons hang on two vines from the panel's top; each carrier's
    // box minimum is the button's bottom-left corner in every frame, so the button
    // slides down with its vines (42 frames per second, staggered by one frame per row).
    for (int k = 0; k < 7; ++k) {
        // Button k rests at y = 72 + 52k, from 72 for k = 0 up to 384 for k = 6. That is 52 apart
        // for 40-high buttons, at x = 290, the main menu area's left edge.
        const float restY = 72 + 52 * float(k), x = 290;
        // The top button (k = 6) has no delay; each row further down starts one frame later.
        const int delay = 6 - k;
        const ModelData carrier = Mesh::Animate(22, 42, ModelFlags::GuiAnimated, [=](float t) {
            // A row's local time starts when t * 21 passes its delay and rises to just under 1 at
            // t * 21 = 21, so all rows arrive together. Example: for k = 0 (delay 6), local is 0.5
            // at t * 21 = 13.5.
            const float local =
                std::clamp((t * 21 - float(delay)) / (21 - float(delay) + 0.001f) * 1.0f, 0.f, 1.f);
            // y eases from 390 (430 - 40) down to restY.
            const float y = 430 - 40 - (430 - 40 - restY) * Mesh::EaseInOut(local);
            // Two vine strips, 6 units wide, at x 290..296 and 504..510, climb from y up to 436.
            // They sit at the two ends of a 220-wide main menu button, and their box minimum is
            // (290, y).
            Mesh m = Mesh::Quad(x, y, x + 6, 436, 0, 0, 1, 1);
            m.Append(Mesh::Quad(x + 214, y, x + 220, 436, 0, 0, 1, 1));
            return m;
        });
        // The carriers are written as button_0.mlf to button_6.mlf and drawn with vine.tga, which
        // is added at the end of this generator.
        tree.AddModel("ui\\menus\\models\\main_menu\\button_" + std::to_string(k) + ".mlf", carrier,
                      ShaderData::Texture(T + "vine.tga", "", true));
    }

    // panel.tga is the plain panel. panel_solid.tga passes 1.0f and is used by the windows that
    // open over a level.
    tree.Add(T + "panel.tga", ImageWriter::Tga(PanelPicture(256, true)));
    tree.Add(T + "panel_solid.tga", ImageWriter::Tga(PanelPicture(256, true, 1.0f)));
    tree.Add(T + "plate.tga", ImageWriter::Tga(PlatePicture()));
    // A single pill sheet serves all four button sizes in the controls table, each stretched to
    // its own rectangle.
    tree.Add(T + "button.tga", ImageWriter::Tga(PillSheet(256, 64)));
    tree.Add(T + "edit.tga", ImageWriter::Tga(EditPicture()));
    tree.Add(T + "check_box.tga", ImageWriter::Tga(CheckSheet()));
    tree.Add(T + "track_h.tga", ImageWriter::Tga(TrackSheet(false)));
    tree.Add(T + "track_v.tga", ImageWriter::Tga(TrackSheet(true)));
    // The scroll thumb is a round button showing a small dot of radius 0.12.
    tree.Add(T + "thumb.tga", ImageWriter::Tga(RoundSheet([](float u, float v) {
                 return Painter::Circle(u, v, 0.5f, 0.5f, 0.12f);
             })));
    const float pi = 3.14159265f;
    // Each name pairs with the angle i * pi / 2: right at 0, then up, left and down in quarter
    // turns.
    const char* dirs[4] = {"right", "up", "left", "down"};
    for (int i = 0; i < 4; ++i) {
        tree.Add(T + "arrow_" + dirs[i] + ".tga",
                 ImageWriter::Tga(RoundSheet(
                     [=](float u, float v) { return Triangle(u, v, float(i) * pi / 2); })));
    }
    // Minimize and close use icons 0 and 3 on all four button states.
    tree.Add(T + "icon_minimize.tga",
             ImageWriter::Tga(RoundSheet([](float u, float v) { return IconShape(0, u, v); })));
    tree.Add(T + "icon_close.tga",
             ImageWriter::Tga(RoundSheet([](float u, float v) { return IconShape(3, u, v); })));
    {
        // Check-box layout: unchecked frames show "to full screen", checked "to window".
        std::vector<Image> cells;
        // Rows are {icon, state}, in the same frame order as CheckSheet. Icon 1 appears on the
        // unchecked frames and icon 2 on the checked ones.
        const int looks[8][2] = {{1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}, {1, 3}, {2, 3}};
        for (const auto& l : looks) {
            const int icon = l[0];
            cells.push_back(
                RoundCell(l[1], [=](float u, float v) { return IconShape(icon, u, v); }));
        }
        // Lays the eight cells out 4 x 2, matching the maximize row's "8, 4, 2".
        tree.Add(T + "icon_maximize.tga", ImageWriter::Tga(Image::SpriteSheet(cells, 4, 2)));
    }
    // Deep water blues: the bar's cream caption stays readable when the bar is full.
    tree.Add(T + "bar_mana.tga",
             ImageWriter::Tga(BarPicture(Colour::Hex(0x1A5A88), Colour::Hex(0x2E8BC8), 0.2f)));
    // The energy bar uses the default gloss of 0.35.
    tree.Add(T + "bar_energy.tga", ImageWriter::Tga(BarPicture(Palette::Amber, Palette::PaleGold)));
    tree.Add(T + "vine_frame.tga", ImageWriter::Tga(VineFrame()));
    // stages.jpg is written as JPEG; its cells are 3-channel with no alpha.
    tree.Add(T + "stages.jpg", ImageWriter::Jpeg(StageSheet()));
    {
        // The vine is a 16 x 64 strip centred on u = 0.5 that swings ±0.15 with sin(v * 25). It
        // has half-width 0.25 and a 0.08 soft edge, and its colour grades across the strip.
        Image vine(16, 64, 4);
        Painter::PaintSmooth(vine, [](float u, float v) {
            Colour c = Palette::Moss.Lerp(LeafLight, u);
            c.a = Painter::Fill(std::abs(u - 0.5f - 0.15f * std::sin(v * 25)) - 0.25f, 0.08f);
            return c;
        });
        tree.Add(T + "vine.tga", ImageWriter::Tga(vine));
    }
}
