/*
 * An RGBA colour of four floats with componentwise arithmetic, an equality that allows a kEpsilon
 * difference per component, and linear interpolation; no operation clamps to 0..1.
 */
#pragma once

#include <cmath>

#include "engine/math/Vector3.h"

namespace VarnelEngine {

// Four floats with the nominal range 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}

    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    // Alpha is scaled too, so Lerp blends alpha along with the colour.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }

    // Equal when every component differs by no more than kEpsilon.
    bool operator==(const Color& o) const {
        return std::fabs(r - o.r) <= kEpsilon && std::fabs(g - o.g) <= kEpsilon &&
               std::fabs(b - o.b) <= kEpsilon && std::fabs(a - o.a) <= kEpsilon;
    }
    bool operator!=(const Color& o) const { return !(*this == o); }

    // t = 0 gives x, t = 1 gives y and t = 0.5 the average; a t outside 0..1 extrapolates.
    static constexpr Color Lerp(const Color& x, const Color& y, float t) {
        return x * (1.0f - t) + y * t;
    }
};

}  // namespace VarnelEngine
