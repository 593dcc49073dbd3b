// The developer console's panel: a dark teal pane with a faint grain and a gold rim along
// its lower edge, the only edge that is ever on screen.
#include <algorithm>

#include "tools/contentlib/ContentRegistry.h"
#include "tools/contentlib/ImageWriter.h"
#include "tools/contentlib/Painter.h"

using namespace ContentTools;

CONTENT_GENERATOR(console_panel) {
    Image panel(256, 256, 3);
    Painter::Paint(panel, [](float u, float v) {
        const float grain = Painter::Fractal(u, v, 16, 3, 71);
        Colour c = Palette::NightTeal.Lerp(Palette::Moss, 0.25f * (1 - v) + 0.1f * grain);
        const float rim = 1 - Painter::SmoothStep(0.0f, 0.012f, v);
        return c.Lerp(Palette::PaleGold, 0.8f * rim);
    });
    ctx.tree.Add("ui\\console\\console.jpg", ImageWriter::Jpeg(panel));
}
