/*
 * Converts between axis-angle pairs, column-vector rotation matrices and quaternions, and
 * multiplies, compares, normalises and interpolates them. ToMatrix divides by the squared length,
 * so a non-unit quaternion still gives a pure rotation, while FromMatrix reads only the upper 3 ×
 * 3 block of a Matrix4 indexed 4·row + column.
 */
#include "engine/math/Quaternion.h"

#include <cmath>

namespace VarnelEngine {

Quaternion Quaternion::FromAxisAngle(const Vector3& axis, float angle) {
    Vector3 a = axis.Normalized();
    // Half-angle form: a half turn (π) about (0, 0, 1) gives (0, 0, 1, 0). A zero axis stays zero
    // after Normalized, leaving only w = cos(angle / 2).
    float s = std::sin(angle * 0.5f);
    return {a.x * s, a.y * s, a.z * s, std::cos(angle * 0.5f)};
}

Quaternion Quaternion::FromMatrix(const Matrix4& m) {
    float trace = m[0] + m[5] + m[10];
    Quaternion q;
    // Every branch divides by s, so the one whose square root has the largest argument is taken;
    // the identity takes this first branch with trace 3, s = 4, w = 1 and x = y = z = 0.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q.w = 0.25f * s;
        q.x = (m[9] - m[6]) / s;
        q.y = (m[2] - m[8]) / s;
        q.z = (m[4] - m[1]) / s;
    } else if (m[0] > m[5] && m[0] > m[10]) {
        float s = std::sqrt(1.0f + m[0] - m[5] - m[10]) * 2.0f;
        q.w = (m[9] - m[6]) / s;
        q.x = 0.25f * s;
        q.y = (m[1] + m[4]) / s;
        q.z = (m[2] + m[8]) / s;
    } else if (m[5] > m[10]) {
        float s = std::sqrt(1.0f + m[5] - m[0] - m[10]) * 2.0f;
        q.w = (m[2] - m[8]) / s;
        q.x = (m[1] + m[4]) / s;
        q.y = 0.25f * s;
        q.z = (m[6] + m[9]) / s;
    } else {
        float s = std::sqrt(1.0f + m[10] - m[0] - m[5]) * 2.0f;
        q.w = (m[4] - m[1]) / s;
        q.x = (m[2] + m[8]) / s;
        q.y = (m[6] + m[9]) / s;
        q.z = 0.25f * s;
    }
    return q;
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

bool Quaternion::NearlyEquals(const Quaternion& o, float tolerance) const {
    return std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance &&
           std::fabs(z - o.z) <= tolerance && std::fabs(w - o.w) <= tolerance;
}

float Quaternion::Length() const {
    return std::sqrt(Dot(*this));
}

void Quaternion::Normalize() {
    float length = Length();
    if (length >= kEpsilon) {
        x /= length;
        y /= length;
        z /= length;
        w /= length;
    }
}

Matrix4 Quaternion::ToMatrix() const {
    Matrix4 r;
    float norm = Dot(*this);
    if (norm < kEpsilon * kEpsilon) {
        return r;  // a zero quaternion has no rotation; avoid dividing by zero
    }
    float s = 2.0f / norm;
    r[0] = 1.0f - s * (y * y + z * z);
    r[1] = s * (x * y - w * z);
    r[2] = s * (x * z + w * y);
    r[4] = s * (x * y + w * z);
    r[5] = 1.0f - s * (x * x + z * z);
    r[6] = s * (y * z - w * x);
    r[8] = s * (x * z - w * y);
    r[9] = s * (y * z + w * x);
    r[10] = 1.0f - s * (x * x + y * y);
    return r;
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    float d = a.Dot(b);
    Quaternion end = b;
    // q and -q are the same rotation; negating b when the dot is negative makes the path take the
    // shorter arc.
    if (d < 0.0f) {
        d = -d;
        end = {-b.x, -b.y, -b.z, -b.w};
    }
    float wa, wb;
    // Nearly equal quaternions make sinTheta nearly zero, so plain linear weights stand in.
    // Example: a = identity, b = (0, 0, 1, 0), t = 0.5 gives d = 0, theta = π/2 and wa = wb ≈
    // 0.7071, a quarter turn about z.
    if (1.0f - d > 0.000001f) {
        float theta = std::acos(d);
        float sinTheta = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    } else {
        wa = 1.0f - t;
        wb = t;
    }
    return {wa * a.x + wb * end.x, wa * a.y + wb * end.y, wa * a.z + wb * end.z,
            wa * a.w + wb * end.w};
}

}  // namespace VarnelEngine
