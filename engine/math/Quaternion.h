#pragma once

#include "engine/math/Matrix4.h"
#include "engine/math/Vector3.h"

namespace VarnelEngine {

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static Quaternion FromAxisAngle(const Vector3& axis, float angle);
    // The rotation part (upper 3 × 3) of a column-vector matrix.
    static Quaternion FromMatrix(const Matrix4& m);

    // Hamilton product: (a * b) rotates by b first, then by a.
    Quaternion operator*(const Quaternion& o) const;
    constexpr bool operator==(const Quaternion&) const = default;
    bool NearlyEquals(const Quaternion& o, float tolerance = kEpsilon) const;

    constexpr float Dot(const Quaternion& o) const { return x * o.x + y * o.y + z * o.z + w * o.w; }
    float Length() const;
    void Normalize();
    constexpr Quaternion Conjugate() const { return {-x, -y, -z, w}; }

    // Column-vector rotation matrix with the normalising factor 2 / |q|².
    Matrix4 ToMatrix() const;
    Vector3 Rotate(const Vector3& v) const { return ToMatrix().TransformVector(v); }

    // Spherical interpolation from a (t = 0) to b (t = 1) along the shorter arc.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
};

}  // namespace VarnelEngine
