/*
 * Rasterises procedural pictures: Paint and PaintSmooth evaluate a shader at normalised (u, v)
 * pixel positions. The shader can combine tiling value noise and signed-distance shapes. Shapes
 * return a distance that is negative inside, and Fill turns that distance into soft coverage.
 */
#include "tools/contentlib/Painter.h"

#include <algorithm>
#include <cmath>

namespace ContentTools {

void Painter::Paint(Image& image, const Shader& shader) {
    const float w = float(image.Width()), h = float(image.Height());
    for (uint32_t y = 0; y < image.Height(); ++y) {
        for (uint32_t x = 0; x < image.Width(); ++x) {
            // The sample is taken at the pixel centre. In a 4-pixel-wide image, x = 0 samples u =
            // 0.125.
            image.Set(x, y, shader((float(x) + 0.5f) / w, (float(y) + 0.5f) / h));
        }
    }
}

void Painter::PaintSmooth(Image& image, const Shader& shader, uint32_t n) {
    const float w = float(image.Width()), h = float(image.Height());
    // The image is supersampled on an n × n subgrid per pixel. Alpha is the plain average of all
    // samples.
    const float inv = 1.0f / float(n * n);
    for (uint32_t y = 0; y < image.Height(); ++y) {
        for (uint32_t x = 0; x < image.Width(); ++x) {
            Colour sum{0, 0, 0, 0};
            for (uint32_t j = 0; j < n; ++j) {
                for (uint32_t i = 0; i < n; ++i) {
                    const Colour c = shader((float(x) + (float(i) + 0.5f) / float(n)) / w,
                                            (float(y) + (float(j) + 0.5f) / float(n)) / h);
                    // Premultiplied, so transparent samples do not bleed their colour.
                    sum.r += c.r * c.a;
                    sum.g += c.g * c.a;
                    sum.b += c.b * c.a;
                    sum.a += c.a;
                }
            }
            Colour out{0, 0, 0, sum.a * inv};
            if (sum.a > 0) {
                out.r = sum.r / sum.a;
                out.g = sum.g / sum.a;
                out.b = sum.b / sum.a;
            } else {
                // When every subsample is fully transparent, the colour comes from the centre
                // sample with alpha 0, so the pixel still has colour to blend towards.
                out = shader((float(x) + 0.5f) / w, (float(y) + 0.5f) / h);
                out.a = 0;
            }
            image.Set(x, y, out);
        }
    }
}

namespace {

float Hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Keeps the low 24 bits of the integer hash and scales them to 0..1.
    return float(h & 0xFFFFFF) / float(0xFFFFFF);
}

}  // namespace

float Painter::Noise(float u, float v, uint32_t f, uint32_t seed) {
    f = f ? f : 1;
    const float x = u * float(f), y = v * float(f);
    const float fx = std::floor(x), fy = std::floor(y);
    const float tx = x - fx, ty = y - fy;
    // This is a non-negative modulo so the lattice wraps. For example, c = -1 with f = 4 gives 3,
    // and noise therefore tiles with period 1 in u and v.
    const auto wrap = [f](float c) { return uint32_t(((int64_t(c) % f) + f) % f); };
    const uint32_t x0 = wrap(fx), y0 = wrap(fy), x1 = (x0 + 1) % f, y1 = (y0 + 1) % f;
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const float a = Hash(x0, y0, seed), b = Hash(x1, y0, seed);
    const float c = Hash(x0, y1, seed), d = Hash(x1, y1, seed);
    // Bilinear blend of the four lattice values, using the smoothstep weights sx and sy.
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

float Painter::Fractal(float u, float v, uint32_t f, uint32_t octaves, uint32_t seed) {
    float sum = 0, weight = 1, total = 0;
    for (uint32_t o = 0; o < octaves; ++o) {
        // Each octave doubles the lattice frequency, halves the weight and gets its own seed.
        sum += Noise(u, v, f << o, seed + o) * weight;
        total += weight;
        weight *= 0.5f;
    }
    // Dividing by the total weight keeps the result within 0..1. For 3 octaves the weights 1, 0.5
    // and 0.25 sum to 1.75.
    return sum / total;
}

float Painter::Circle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}

float Painter::RoundedRect(float x, float y, float cx, float cy, float hw, float hh, float r) {
    // hw and hh are half sizes. The box is shrunk by r and its distance reduced by r, which rounds
    // the corners; points inside get the negative distance to the nearest edge.
    const float qx = std::abs(x - cx) - hw + r, qy = std::abs(y - cy) - hh + r;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
           r;
}

float Painter::Hexagon(float x, float y, float cx, float cy, float r) {
    // Flat-topped: corners on the x axis, apothem r * sqrt(3) / 2.
    const float px = std::abs(x - cx), py = std::abs(y - cy);
    const float apothem = r * 0.8660254f;
    // The first term is the distance to the flat top and bottom, the second the distance to the
    // slanted sides, both folded into one quadrant. The point (r, 0) lands exactly on the
    // boundary.
    return std::max(py - apothem, (px * 0.8660254f + py * 0.5f) - apothem);
}

float Painter::Fill(float distance, float softness) {
    // Full coverage deep inside, none outside, and a blend across ±softness. Distance 0 gives 0.5.
    return 1.0f - SmoothStep(-softness, softness, distance);
}

float Painter::SmoothStep(float e0, float e1, float x) {
    if (e1 == e0) {
        // Equal edges make a hard step: 0 below the edge and 1 at or above it.
        return x < e0 ? 0.0f : 1.0f;
    }
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace ContentTools
