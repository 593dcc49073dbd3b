#pragma once

#include <cstdint>
#include <vector>

#include "tools/contentlib/Image.h"

namespace ContentTools {

// Picture files the engine reads: BMP (24/32-bit, 8-bit grey with a palette), TGA
// (uncompressed, ID length 0, no colour map) and JPEG (grey or RGB) through libjpeg; PNG
// through libpng for the desktop's icons.
class ImageWriter {
public:
    static std::vector<uint8_t> Bmp(const Image& image);
    static std::vector<uint8_t> Tga(const Image& image);
    // Throws for a 4-channel picture: JPEG has no alpha, use JpegWithAlpha.
    static std::vector<uint8_t> Jpeg(const Image& image, int quality = 90);

    // Colour "x.jpg" (RGB) and its opacity companion "x_alpha.jpg" (grey) from an RGBA
    // picture, both of the same size.
    struct JpegPair {
        std::vector<uint8_t> colour, alpha;
    };
    static JpegPair JpegWithAlpha(const Image& rgba, int quality = 90);

    // Grey, RGB or RGBA, 8 bits per channel, no time stamp: same picture, same bytes.
    static std::vector<uint8_t> Png(const Image& image);
};

}  // namespace ContentTools
