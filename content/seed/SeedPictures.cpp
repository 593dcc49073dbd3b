// Seed picture: a BMP for the readers' tests.
#include <cmath>

#include "tools/contentlib/ContentRegistry.h"
#include "tools/contentlib/ImageWriter.h"
#include "tools/contentlib/Painter.h"

using namespace ContentTools;

CONTENT_GENERATOR(seed_pictures) {
    Image checker(16, 16, 3);
    Painter::Paint(checker, [](float u, float v) {
        // Parity of the summed 4×4 cell indices makes 4-pixel squares; u = 0.3, v = 0.1 gives 1 +
        // 0, which is odd, so Cream.
        return (int(u * 4) + int(v * 4)) % 2 ? Palette::Cream : Palette::NightTeal;
    });
    ctx.tree.Add("test\\checker.bmp", ImageWriter::Bmp(checker));
}
