/*
 * Implements the floating Colour helpers and the byte Image. Painting converts floats to clamped,
 * rounded bytes, while blitting, sprite sheets and channel extraction copy bytes directly, all
 * with row 0 at the bottom.
 */
#include "tools/contentlib/Image.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace ContentTools {

namespace {

// Clamps to 0..1 and rounds: 0.5 becomes 127.5, which rounds to 128.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// 0xFF8000 gives (1, 0.502, 0) with the given alpha.
Colour Colour::Hex(uint32_t rgb, float alpha) {
    return {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f,
            float(rgb & 0xFF) / 255.0f, alpha};
}

// t is not clamped, so values outside 0..1 extrapolate.
Colour Colour::Lerp(const Colour& o, float t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}

// Every byte starts at zero; any other channel count throws.
Image::Image(uint32_t w, uint32_t h, uint32_t c) : width(w), height(h), channels(c) {
    if (c != 1 && c != 3 && c != 4) {
        throw std::invalid_argument("image: 1, 3 or 4 channels");
    }
    pixels.assign(size_t(w) * h * c, 0);
}

void Image::Set(uint32_t x, uint32_t y, const Colour& c) {
    uint8_t* p = At(x, y);
    if (channels == 1) {
        // A grey picture stores opacity: the alpha of the colour.
        p[0] = ToByte(c.a);
        return;
    }
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    if (channels == 4) {
        p[3] = ToByte(c.a);
    }
}

Colour Image::Get(uint32_t x, uint32_t y) const {
    const uint8_t* p = At(x, y);
    if (channels == 1) {
        const float v = p[0] / 255.0f;
        return {v, v, v, v};
    }
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, channels == 4 ? p[3] / 255.0f : 1.0f};
}

// Each texel goes through Set, so a grey picture takes only the colour's alpha.
void Image::Fill(const Colour& c) {
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            Set(x, y, c);
        }
    }
}

void Image::Blit(const Image& source, uint32_t x, uint32_t y) {
    // The target region must lie inside this picture with the same channel count; rows are copied
    // one by one because each row is contiguous at width × channels bytes.
    if (source.channels != channels || x + source.width > width || y + source.height > height) {
        throw std::invalid_argument("image: blit outside the picture or of another kind");
    }
    for (uint32_t row = 0; row < source.height; ++row) {
        std::copy_n(source.At(0, row), size_t(source.width) * channels, At(x, y + row));
    }
}

Image Image::SpriteSheet(const std::vector<Image>& cells, uint32_t columns, uint32_t rows) {
    if (cells.empty() || cells.size() > size_t(columns) * rows) {
        throw std::invalid_argument("image: the cells do not fit the sheet");
    }
    const uint32_t w = cells[0].width, h = cells[0].height;
    // The sheet takes its channel count from the first cell; a cell with another count makes Blit
    // throw.
    Image sheet(w * columns, h * rows, cells[0].channels);
    for (size_t e = 0; e < cells.size(); ++e) {
        if (cells[e].width != w || cells[e].height != h) {
            throw std::invalid_argument("image: sheet cells of different sizes");
        }
        const uint32_t column = uint32_t(e % columns);
        // With 4 columns and 2 rows, cell 5 goes to column 1, row 0: the bottom row.
        const uint32_t row = rows - 1 - uint32_t(e / columns);  // counted from the bottom
        sheet.Blit(cells[e], column * w, row * h);
    }
    return sheet;
}

Image Image::Channel(uint32_t index) const {
    if (index >= channels) {
        throw std::invalid_argument("image: no such channel");
    }
    Image out(width, height, 1);
    for (size_t i = 0; i < size_t(width) * height; ++i) {
        // Pixels are interleaved, so channel index of pixel i sits at i × channels + index.
        out.pixels[i] = pixels[i * channels + index];
    }
    return out;
}

Image Image::WithoutAlpha() const {
    if (channels != 4) {
        throw std::invalid_argument("image: no alpha channel");
    }
    Image out(width, height, 3);
    for (size_t i = 0; i < size_t(width) * height; ++i) {
        std::copy_n(&pixels[i * 4], 3, &out.pixels[i * 3]);
    }
    return out;
}

}  // namespace ContentTools
