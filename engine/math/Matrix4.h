#pragma once

#include <array>

#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace VarnelEngine {

// 16 floats, element (row r, column c) at index 4r + c. The engine transforms column
// vectors, so a translation sits in elements 3, 7 and 11. Cameras keep their matrices in
// the transposed (row-vector) layout; TransformRow serves those.
struct Matrix4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    constexpr Matrix4() = default;
    explicit constexpr Matrix4(const std::array<float, 16>& values) : m(values) {}

    float& operator[](int i) { return m[i]; }
    float operator[](int i) const { return m[i]; }
    float& At(int row, int column) { return m[4 * row + column]; }
    float At(int row, int column) const { return m[4 * row + column]; }
    const float* Data() const { return m.data(); }

    static Matrix4 Identity() { return Matrix4(); }
    static Matrix4 Zero();
    static Matrix4 Translation(const Vector3& t);
    static Matrix4 Scaling(const Vector3& s);
    // Right-handed rotations of column vectors by angle radians.
    static Matrix4 RotationX(float angle);
    static Matrix4 RotationY(float angle);
    static Matrix4 RotationZ(float angle);
    static Matrix4 RotationAxis(const Vector3& axis, float angle);

    Matrix4 operator*(const Matrix4& o) const;
    Matrix4& operator*=(const Matrix4& o) { return *this = *this * o; }

    // Equal when all 16 elements differ by no more than kEpsilon.
    bool operator==(const Matrix4& o) const;
    bool operator!=(const Matrix4& o) const { return !(*this == o); }
    bool IsIdentity() const { return *this == Matrix4(); }

    Matrix4 Transposed() const;
    // General inverse; a singular matrix gives the identity and sets *ok to false.
    Matrix4 Inverse(bool* ok = nullptr) const;

    // Column vector: M · v.
    Vector4 Transform(const Vector4& v) const;
    // Row vector: v · M.
    Vector4 TransformRow(const Vector4& v) const;
    // Affine point (w = 1) and direction (w = 0) with column vectors.
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 TransformVector(const Vector3& v) const;

    Vector3 GetTranslation() const { return {m[3], m[7], m[11]}; }
    void SetTranslation(const Vector3& t) {
        m[3] = t.x;
        m[7] = t.y;
        m[11] = t.z;
    }
};

}  // namespace VarnelEngine
