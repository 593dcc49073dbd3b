/*
 * Value types for geometry. Vec3 does component-wise sums, differences and scaling, plus dot and
 * cross products. Box pairs a min and a max corner. Both compare member by member through their
 * defaulted ==.
 */
#pragma once

#include <cmath>

namespace ContentTools {

// The small vector type the content tools build geometry with.
struct Vec3 {
    float x = 0, y = 0, z = 0;

    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    bool operator==(const Vec3&) const = default;
    float Dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    Vec3 Cross(const Vec3& o) const {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    float Length() const { return std::sqrt(Dot(*this)); }
    Vec3 Normalised() const {
        const float l = Length();
        // A zero vector normalises to (0, 0, 1) instead of dividing by zero.
        return l > 0 ? *this * (1.0f / l) : Vec3{0, 0, 1};
    }
};

struct Box {
    Vec3 min, max;
    bool operator==(const Box&) const = default;
};

}  // namespace ContentTools
