// Seed pictures the platform layer needs (system cursor, window icon), the drawn
// cursor with its alpha companion, and a BMP.
#include <cmath>

#include "tools/contentlib/ContentRegistry.h"
#include "tools/contentlib/ImageWriter.h"
#include "tools/contentlib/Painter.h"

using namespace ContentTools;

namespace {

// An arrow with its tip at the top-left corner (the hot spot), v up.
Colour Arrow(float u, float v) {
    const float x = u, y = 1 - v;  // measured from the top-left
    const float edge = std::max(
        {-x, -y, (x + y) * 0.7071f - 0.62f, (y - 2.2f * x) * 0.41f, (x - 2.2f * y) * 0.41f});
    const float stem = Painter::RoundedRect(x, y, 0.42f, 0.42f, 0.07f, 0.3f, 0.05f);
    const float d = std::min(edge, stem);
    Colour c = Palette::PaleGold.Lerp(Palette::Cream, y);
    const float border = Painter::Fill(d + 0.05f, 0.01f);
    c = Palette::Bark.Lerp(c, border);
    c.a = Painter::Fill(d, 0.015f);
    return c;
}

}  // namespace

CONTENT_GENERATOR(seed_pictures) {
    Image cursor(64, 64, 4);
    Painter::PaintSmooth(cursor, Arrow);
    ctx.tree.Add("ui\\cursors\\system_cursor.tga", ImageWriter::Tga(cursor));
    ctx.tree.AddJpegWithAlpha("ui\\cursors\\cursor.jpg", cursor);

    Image icon(64, 64, 4);
    Painter::PaintSmooth(icon, [](float u, float v) {
        const float d = Painter::Hexagon(u, v, 0.5f, 0.5f, 0.46f);
        Colour c = Palette::Moss.Lerp(Palette::DewBlue, Painter::SmoothStep(0.1f, 0.9f, v));
        const float drop = Painter::Fill(Painter::Circle(u, v, 0.5f, 0.45f, 0.16f), 0.02f);
        c = c.Lerp(Palette::PaleGold, drop);
        c.a = Painter::Fill(d, 0.01f);
        return c;
    });
    ctx.tree.Add("ui\\icon.tga", ImageWriter::Tga(icon));

    Image checker(16, 16, 3);
    Painter::Paint(checker, [](float u, float v) {
        return (int(u * 4) + int(v * 4)) % 2 ? Palette::Cream : Palette::NightTeal;
    });
    ctx.tree.Add("test\\checker.bmp", ImageWriter::Bmp(checker));
}
