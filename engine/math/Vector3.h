/*
 * Defines the shared tolerance and π constants and a three-float vector with component-wise
 * arithmetic, dot and cross products, length, normalisation and linear interpolation; the
 * operators build new values and the compound ones assign that result back.
 */
#pragma once

#include <cmath>

namespace VarnelEngine {

// Tolerance of every float comparison in the state cache and of zero-length tests.
inline constexpr float kEpsilon = 0.0001f;
inline constexpr float kPi = 3.14159265358979f;

struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x, float y, float z) : x(x), y(y), z(z) {}

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(const Vector3& o) { return *this = *this + o; }
    Vector3& operator-=(const Vector3& o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }

    // Exact comparison; use NearlyEquals for tolerance.
    constexpr bool operator==(const Vector3&) const = default;
    // A per-component test, so the allowed gap is a box of half-width tolerance rather than a
    // distance: (0, 0, 0) and (0.0001, 0.0001, 0.0001) count as equal at the default.
    bool NearlyEquals(const Vector3& o, float tolerance = kEpsilon) const {
        return std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance &&
               std::fabs(z - o.z) <= tolerance;
    }

    constexpr float Dot(const Vector3& o) const { return x * o.x + y * o.y + z * o.z; }
    // Right-handed: (1, 0, 0) × (0, 1, 0) = (0·0 - 0·1, 0·0 - 1·0, 1·1 - 0·0) = (0, 0, 1).
    constexpr Vector3 Cross(const Vector3& o) const {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    float Length() const { return std::sqrt(Dot(*this)); }
    constexpr float LengthSquared() const { return Dot(*this); }

    // Vectors shorter than kEpsilon stay unchanged.
    void Normalize() {
        float length = Length();
        if (length >= kEpsilon) {
            x /= length;
            y /= length;
            z /= length;
        }
    }
    Vector3 Normalized() const {
        Vector3 v = *this;
        v.Normalize();
        return v;
    }

    // t is not clamped, so values outside 0..1 extrapolate; a = (0, 0, 0), b = (2, 4, 6) and t =
    // 0.5 give (1, 2, 3).
    static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return a * (1.0f - t) + b * t;
    }
};

// Lets the scalar stand on the left, as in 2 * v.
constexpr Vector3 operator*(float s, const Vector3& v) {
    return v * s;
}

}  // namespace VarnelEngine
