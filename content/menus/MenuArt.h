// Shared helpers of the menu content: layout rectangles, nine-slice panels, appear
// animations and the painted pictures every screen reuses.
#pragma once

#include <string>
#include <vector>

#include "tools/contentlib/ContentTree.h"
#include "tools/contentlib/Image.h"
#include "tools/contentlib/Mesh.h"
#include "tools/contentlib/Painter.h"

namespace MenuArt {

using namespace ContentTools;

// A rectangle in GUI units: x0, y0 (bottom-left) to x1, y1.
struct Rect {
    float x0, y0, x1, y1;
    float W() const { return x1 - x0; }
    float H() const { return y1 - y0; }
};

// How a layout row is turned into a model.
enum class Role {
    Area,     // layout only: its box is read (text, selection areas, markers, placements)
    Picture,  // drawn from its own texture, one frame
    Panel,    // nine-slice of a panel texture, with an appear animation
    Sheet,    // one-frame model showing state frames of a sprite sheet
    Bar,      // two frames: full, then collapsed onto its left edge
};

// One row of a screen's layout table.
struct Element {
    std::string name;  // content name below ui\menus\ (without ".mlf")
    Role role;
    Rect rect;
    std::string texture = "";  // content name of the picture (rows that draw)
    int frames = 1;            // appear frames (Panel) or state frames (Sheet)
    int columns = 1, rows = 1;
    float border = 0;      // Panel: border width in units (texture border is 1/8)
    float openCentre = 0;  // Panel: see NineSlice
};

// Writes every row of a table as a model with its descriptor.
void AddTable(ContentTree& tree, const std::vector<Element>& table);

// A GUI quad over a rectangle.
Mesh QuadOf(const Rect& r, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1);
// Nine quads: corners keep their size, edges stretch along one axis. openCentre > the
// texture border: the picture is clear inside [openCentre, 1 - openCentre], so that part
// of the middle is not drawn.
Mesh NineSlice(const Rect& r, float border, float textureBorder = 0.125f, float openCentre = 0);
// An appear animation: the mesh grows from 92 % about its centre to full size.
ModelData GrowIn(const Mesh& rest, const Rect& r, int frames, float fps);

// Shared pictures (RGBA).
// surfaceAlpha: opacity of the writing surface inside the rim.
Image PanelPicture(uint32_t size, bool leafy, float surfaceAlpha = 0.84f);
Image PillSheet(uint32_t cellW, uint32_t cellH);  // 2 x 2: normal, hover, pushed, disabled
// The game's emblem, a dew drop on a hexagonal cell, on a transparent square: the window
// icon and the desktop's icons at every size.
Image GameIcon(uint32_t size);
// Text drawn with the display face into a picture that fits it (height in texels).
Image TextPicture(const std::string& fontFolder, const std::string& utf8, uint32_t height,
                  const Colour& fill, const Colour& outline);

// The vine frame's picture (vine_frame.tga) is clear farther than this from its edges:
// its corner leaves end before it.
inline constexpr float kVineFrameClear = 0.15f;

// Colours outside the palette.
inline const Colour LeafLight = Colour::Hex(0x9BDB6A);
inline const Colour Shadow = Colour::Hex(0x061518);

}  // namespace MenuArt

namespace MenuArt {
// The picture scaled (bilinear) to fit a width x height canvas, centred, transparent around.
ContentTools::Image FitInto(const ContentTools::Image& picture, uint32_t width, uint32_t height);
}  // namespace MenuArt
