#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ContentTools {

// Floating RGBA colour (0..1) used while painting.
struct Colour {
    float r = 0, g = 0, b = 0, a = 1;

    static Colour Hex(uint32_t rgb, float alpha = 1);
    Colour Lerp(const Colour& o, float t) const;
    Colour Scaled(float s) const { return {r * s, g * s, b * s, a}; }
};

// A picture of 1 (grey / opacity), 3 (RGB) or 4 (RGBA) bytes per pixel, held as the
// engine holds pictures: row 0 is the bottom row, so y grows upwards like texture v.
class Image {
public:
    Image() = default;
    Image(uint32_t width, uint32_t height, uint32_t channels);

    uint32_t Width() const { return width; }
    uint32_t Height() const { return height; }
    uint32_t Channels() const { return channels; }
    const std::vector<uint8_t>& Pixels() const { return pixels; }
    std::vector<uint8_t>& Pixels() { return pixels; }

    uint8_t* At(uint32_t x, uint32_t y) { return &pixels[(size_t(y) * width + x) * channels]; }
    const uint8_t* At(uint32_t x, uint32_t y) const {
        return &pixels[(size_t(y) * width + x) * channels];
    }
    void Set(uint32_t x, uint32_t y, const Colour& c);
    Colour Get(uint32_t x, uint32_t y) const;
    void Fill(const Colour& c);

    // Copies a picture of the same channel count with its bottom-left corner at (x, y).
    void Blit(const Image& source, uint32_t x, uint32_t y);
    // State frames as one sprite sheet, the way a sheet stage reads it: cell 0 at the
    // top-left, then left to right and top to bottom. All cells share one size.
    static Image SpriteSheet(const std::vector<Image>& cells, uint32_t columns, uint32_t rows);

    // One channel as a grey picture (3 = alpha of an RGBA picture).
    Image Channel(uint32_t index) const;
    // The RGB part of an RGBA picture.
    Image WithoutAlpha() const;

private:
    uint32_t width = 0, height = 0, channels = 0;
    std::vector<uint8_t> pixels;
};

}  // namespace ContentTools
