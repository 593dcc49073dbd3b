/*
 * Implements a 4×4 float matrix stored row-major in m, with element (row, col) at m[4 * row +
 * col]. The factory functions build rotation, scaling and translation matrices for column vectors,
 * and products compose them. Transform, TransformPoint and TransformVector apply a matrix to a
 * column vector, while TransformRow applies it to a row vector. Inverse works in double precision
 * and reports failure through an optional flag.
 */
#include "engine/math/Matrix4.h"

#include <cmath>

namespace VarnelEngine {

Matrix4 Matrix4::Zero() {
    Matrix4 r;
    // Every element, m[15] included, is overwritten with zero.
    r.m.fill(0.0f);
    return r;
}

Matrix4 Matrix4::Translation(const Vector3& t) {
    Matrix4 r;
    r.SetTranslation(t);
    return r;
}

Matrix4 Matrix4::Scaling(const Vector3& s) {
    Matrix4 r;
    // Only the three diagonal entries are written; every other element keeps what the default
    // constructor gave it.
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

Matrix4 Matrix4::RotationX(float angle) {
    Matrix4 r;
    float c = std::cos(angle), s = std::sin(angle);
    // Rows 1 and 2 become (c, -s) and (s, c), so an angle of π/2 turns (0, 1, 0) into (0, 0, 1).
    r.m[5] = c;
    r.m[6] = -s;
    r.m[9] = s;
    r.m[10] = c;
    return r;
}

Matrix4 Matrix4::RotationY(float angle) {
    Matrix4 r;
    float c = std::cos(angle), s = std::sin(angle);
    // Here x' = c·x + s·z and z' = -s·x + c·z, so π/2 turns (1, 0, 0) into (0, 0, -1).
    r.m[0] = c;
    r.m[2] = s;
    r.m[8] = -s;
    r.m[10] = c;
    return r;
}

Matrix4 Matrix4::RotationZ(float angle) {
    Matrix4 r;
    float c = std::cos(angle), s = std::sin(angle);
    // An angle of π/2 turns (1, 0, 0) into (0, 1, 0).
    r.m[0] = c;
    r.m[1] = -s;
    r.m[4] = s;
    r.m[5] = c;
    return r;
}

Matrix4 Matrix4::RotationAxis(const Vector3& axis, float angle) {
    // The axis is normalised first, so its length does not scale the result. For axis (0, 0, 5),
    // m[0] = m[5] = c, m[1] = -s and m[4] = s as in RotationZ, and m[10] = t + c = 1.
    Vector3 a = axis.Normalized();
    float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
    Matrix4 r;
    r.m[0] = t * a.x * a.x + c;
    r.m[1] = t * a.x * a.y - s * a.z;
    r.m[2] = t * a.x * a.z + s * a.y;
    r.m[4] = t * a.x * a.y + s * a.z;
    r.m[5] = t * a.y * a.y + c;
    r.m[6] = t * a.y * a.z - s * a.x;
    r.m[8] = t * a.x * a.z - s * a.y;
    r.m[9] = t * a.y * a.z + s * a.x;
    r.m[10] = t * a.z * a.z + c;
    return r;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
    Matrix4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                // Each result element is a row of this times a column of o. Under Transform, (A *
                // B) applied to v equals A applied to (B applied to v), so B acts first.
                sum += m[4 * row + k] * o.m[4 * k + col];
            }
            r.m[4 * row + col] = sum;
        }
    }
    return r;
}

bool Matrix4::operator==(const Matrix4& o) const {
    for (int i = 0; i < 16; ++i) {
        // Elements may each differ by up to kEpsilon, so this equality is approximate and not
        // transitive.
        if (std::fabs(m[i] - o.m[i]) > kEpsilon) {
            return false;
        }
    }
    return true;
}

Matrix4 Matrix4::Transposed() const {
    Matrix4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            // M.TransformRow(v) equals M.Transposed().Transform(v), so transposing switches
            // between the row-vector and column-vector conventions.
            r.m[4 * col + row] = m[4 * row + col];
        }
    }
    return r;
}

Matrix4 Matrix4::Inverse(bool* ok) const {
    // Cofactor expansion; double precision keeps projection inverses accurate.
    const auto& a = m;
    // inv receives the adjugate, the transposed cofactor matrix, so dividing it by the determinant
    // gives the inverse.
    double inv[16];
    inv[0] = (double)a[5] * a[10] * a[15] - (double)a[5] * a[11] * a[14] -
             (double)a[9] * a[6] * a[15] + (double)a[9] * a[7] * a[14] +
             (double)a[13] * a[6] * a[11] - (double)a[13] * a[7] * a[10];
    inv[4] = -(double)a[4] * a[10] * a[15] + (double)a[4] * a[11] * a[14] +
             (double)a[8] * a[6] * a[15] - (double)a[8] * a[7] * a[14] -
             (double)a[12] * a[6] * a[11] + (double)a[12] * a[7] * a[10];
    inv[8] = (double)a[4] * a[9] * a[15] - (double)a[4] * a[11] * a[13] -
             (double)a[8] * a[5] * a[15] + (double)a[8] * a[7] * a[13] +
             (double)a[12] * a[5] * a[11] - (double)a[12] * a[7] * a[9];
    inv[12] = -(double)a[4] * a[9] * a[14] + (double)a[4] * a[10] * a[13] +
              (double)a[8] * a[5] * a[14] - (double)a[8] * a[6] * a[13] -
              (double)a[12] * a[5] * a[10] + (double)a[12] * a[6] * a[9];
    inv[1] = -(double)a[1] * a[10] * a[15] + (double)a[1] * a[11] * a[14] +
             (double)a[9] * a[2] * a[15] - (double)a[9] * a[3] * a[14] -
             (double)a[13] * a[2] * a[11] + (double)a[13] * a[3] * a[10];
    inv[5] = (double)a[0] * a[10] * a[15] - (double)a[0] * a[11] * a[14] -
             (double)a[8] * a[2] * a[15] + (double)a[8] * a[3] * a[14] +
             (double)a[12] * a[2] * a[11] - (double)a[12] * a[3] * a[10];
    inv[9] = -(double)a[0] * a[9] * a[15] + (double)a[0] * a[11] * a[13] +
             (double)a[8] * a[1] * a[15] - (double)a[8] * a[3] * a[13] -
             (double)a[12] * a[1] * a[11] + (double)a[12] * a[3] * a[9];
    inv[13] = (double)a[0] * a[9] * a[14] - (double)a[0] * a[10] * a[13] -
              (double)a[8] * a[1] * a[14] + (double)a[8] * a[2] * a[13] +
              (double)a[12] * a[1] * a[10] - (double)a[12] * a[2] * a[9];
    inv[2] = (double)a[1] * a[6] * a[15] - (double)a[1] * a[7] * a[14] -
             (double)a[5] * a[2] * a[15] + (double)a[5] * a[3] * a[14] +
             (double)a[13] * a[2] * a[7] - (double)a[13] * a[3] * a[6];
    inv[6] = -(double)a[0] * a[6] * a[15] + (double)a[0] * a[7] * a[14] +
             (double)a[4] * a[2] * a[15] - (double)a[4] * a[3] * a[14] -
             (double)a[12] * a[2] * a[7] + (double)a[12] * a[3] * a[6];
    inv[10] = (double)a[0] * a[5] * a[15] - (double)a[0] * a[7] * a[13] -
              (double)a[4] * a[1] * a[15] + (double)a[4] * a[3] * a[13] +
              (double)a[12] * a[1] * a[7] - (double)a[12] * a[3] * a[5];
    inv[14] = -(double)a[0] * a[5] * a[14] + (double)a[0] * a[6] * a[13] +
              (double)a[4] * a[1] * a[14] - (double)a[4] * a[2] * a[13] -
              (double)a[12] * a[1] * a[6] + (double)a[12] * a[2] * a[5];
    inv[3] = -(double)a[1] * a[6] * a[11] + (double)a[1] * a[7] * a[10] +
             (double)a[5] * a[2] * a[11] - (double)a[5] * a[3] * a[10] -
             (double)a[9] * a[2] * a[7] + (double)a[9] * a[3] * a[6];
    inv[7] = (double)a[0] * a[6] * a[11] - (double)a[0] * a[7] * a[10] -
             (double)a[4] * a[2] * a[11] + (double)a[4] * a[3] * a[10] +
             (double)a[8] * a[2] * a[7] - (double)a[8] * a[3] * a[6];
    inv[11] = -(double)a[0] * a[5] * a[11] + (double)a[0] * a[7] * a[9] +
              (double)a[4] * a[1] * a[11] - (double)a[4] * a[3] * a[9] -
              (double)a[8] * a[1] * a[7] + (double)a[8] * a[3] * a[5];
    inv[15] = (double)a[0] * a[5] * a[10] - (double)a[0] * a[6] * a[9] -
              (double)a[4] * a[1] * a[10] + (double)a[4] * a[2] * a[9] +
              (double)a[8] * a[1] * a[6] - (double)a[8] * a[2] * a[5];
    // The determinant is expanded along row 0 and reuses the cofactors already stored in inv[0],
    // inv[4], inv[8] and inv[12].
    double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // The threshold is absolute, so scale matters: a diagonal of 1e-5, 1e-5, 1e-5 and 1 has a
    // determinant of 1e-15 and takes this branch.
    if (std::fabs(det) < 1e-12) {
        if (ok) {
            *ok = false;
        }
        // When ok is given it is set to false, and the result is a default-constructed matrix. A
        // caller that passes null gets that matrix with no sign of the failure.
        return Matrix4();
    }
    Matrix4 r;
    for (int i = 0; i < 16; ++i) {
        r.m[i] = static_cast<float>(inv[i] / det);
    }
    if (ok) {
        *ok = true;
    }
    return r;
}

Vector4 Matrix4::Transform(const Vector4& v) const {
    // This is the column-vector product M·v: each output component is one row of m dotted with v.
    return {m[0] * v.x + m[1] * v.y + m[2] * v.z + m[3] * v.w,
            m[4] * v.x + m[5] * v.y + m[6] * v.z + m[7] * v.w,
            m[8] * v.x + m[9] * v.y + m[10] * v.z + m[11] * v.w,
            m[12] * v.x + m[13] * v.y + m[14] * v.z + m[15] * v.w};
}

Vector4 Matrix4::TransformRow(const Vector4& v) const {
    // This is the row-vector product v·M: each output component is one column of m dotted with v.
    return {v.x * m[0] + v.y * m[4] + v.z * m[8] + v.w * m[12],
            v.x * m[1] + v.y * m[5] + v.z * m[9] + v.w * m[13],
            v.x * m[2] + v.y * m[6] + v.z * m[10] + v.w * m[14],
            v.x * m[3] + v.y * m[7] + v.z * m[11] + v.w * m[15]};
}

Vector3 Matrix4::TransformPoint(const Vector3& p) const {
    // p is treated as having w = 1, so the translation column m[3], m[7], m[11] is added. Row 3 is
    // ignored, so no perspective divide takes place.
    return {m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3],
            m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
            m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]};
}

Vector3 Matrix4::TransformVector(const Vector3& v) const {
    // With w = 0 the translation column is skipped, so only the upper 3×3 part acts on v.
    return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[4] * v.x + m[5] * v.y + m[6] * v.z,
            m[8] * v.x + m[9] * v.y + m[10] * v.z};
}

}  // namespace VarnelEngine
