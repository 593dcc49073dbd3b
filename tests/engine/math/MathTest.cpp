/*
 * Checks the math types on small hand-worked cases: vector normalising and interpolation, matrix
 * product order, inversion and tolerant equality, quaternion conversion and slerp, bounding box
 * transforms, plane construction and ray hits, and frustum sphere culling. ExpectNear compares
 * vectors one component at a time within 1e-4.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/BoundingBox.h"
#include "engine/math/Frustum.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Plane.h"
#include "engine/math/Quaternion.h"

using namespace VarnelEngine;

namespace {
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

TEST(Vector3Test, NormalizeLeavesShortVectorsAndLerpWeighsEnds) {
    Vector3 tiny(0.00005f, 0, 0);
    tiny.Normalize();
    // A length of 0.00005 is left alone by Normalize, so the vector compares exactly equal to what
    // it was.
    EXPECT_EQ(tiny, Vector3(0.00005f, 0, 0));
    // (3, 0, 4) has length 5.
    ExpectNear(Vector3(3, 0, 4).Normalized(), {0.6f, 0, 0.8f});
    ExpectNear(Vector3::Lerp({0, 0, 0}, {10, 20, 30}, 0.25f), {2.5f, 5, 7.5f});
    ExpectNear(Vector3(1, 0, 0).Cross({0, 1, 0}), {0, 0, 1});
}

TEST(Matrix4Test, ProductsFollowColumnVectorConvention) {
    // Translate after rotating: T · R applied to (1, 0, 0) rotates first.
    Matrix4 t = Matrix4::Translation({10, 0, 0});
    Matrix4 r = Matrix4::RotationZ(kPi / 2);
    // t * r turns (1, 0, 0) into (0, 1, 0) and then moves it to (10, 1, 0); r * t moves it to (11,
    // 0, 0) first and then turns it to (0, 11, 0).
    ExpectNear((t * r).TransformPoint({1, 0, 0}), {10, 1, 0});
    ExpectNear((r * t).TransformPoint({1, 0, 0}), {0, 11, 0});
    // The translation sits at index 3, the end of the first row.
    EXPECT_FLOAT_EQ(t[3], 10.0f);

    // The arrays are read row by row.
    Matrix4 a(std::array<float, 16>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    Matrix4 b(std::array<float, 16>{2, 0, 0, 1, 0, 3, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1});
    Matrix4 p = a * b;
    // Row 0 of a times columns of b.
    EXPECT_FLOAT_EQ(p[0], 1 * 2 + 3 * 1);
    // Columns 1, 2 and 3 of b are (0, 3, 0, 0), (0, 0, 1, 0) and (1, 0, 0, 1), which pick 2 × 3, 3
    // and 1 + 4 out of row 0.
    EXPECT_FLOAT_EQ(p[1], 2 * 3);
    EXPECT_FLOAT_EQ(p[2], 3);
    EXPECT_FLOAT_EQ(p[3], 1 + 4);
    // Transposing reverses a product's order; matrix equality is tolerant, so rounding does not
    // upset the comparison.
    EXPECT_EQ((a * b).Transposed(), b.Transposed() * a.Transposed());
    // Row-vector transform with the transposed matrix equals the column-vector one.
    Vector4 v(1, 2, 3, 1);
    Vector4 c = a.Transform(v), rv = a.Transposed().TransformRow(v);
    EXPECT_FLOAT_EQ(c.x, rv.x);
    EXPECT_FLOAT_EQ(c.w, rv.w);
}

TEST(Matrix4Test, InverseAndTolerantEquality) {
    Matrix4 m = Matrix4::Translation({1, 2, 3}) * Matrix4::RotationAxis({1, 1, 0}, 0.7f) *
                Matrix4::Scaling({2, 3, 4});
    bool ok = false;
    // Inverse reports success through ok; the zero matrix has no inverse, so ok comes back false.
    EXPECT_EQ(m * m.Inverse(&ok), Matrix4::Identity());
    EXPECT_TRUE(ok);
    Matrix4::Zero().Inverse(&ok);
    EXPECT_FALSE(ok);

    Matrix4 n = m;
    n[5] += 0.00009f;
    // A change of 0.00009 in one element still compares equal, but a total change of 0.00109 does
    // not.
    EXPECT_EQ(m, n);
    n[5] += 0.001f;
    EXPECT_NE(m, n);
}

TEST(QuaternionTest, MatrixMatchesAxisRotationAndIgnoresScale) {
    Quaternion q = Quaternion::FromAxisAngle({0, 0, 1}, kPi / 2);
    // A quarter turn about z built from the quaternion matches the matrix built directly.
    EXPECT_EQ(q.ToMatrix(), Matrix4::RotationZ(kPi / 2));
    ExpectNear(q.Rotate({1, 0, 0}), {0, 1, 0});
    Quaternion scaled(q.x * 3, q.y * 3, q.z * 3, q.w * 3);  // 2/|q|² normalises
    EXPECT_EQ(scaled.ToMatrix(), q.ToMatrix());
    Quaternion axis = Quaternion::FromAxisAngle({1, 2, 3}, 1.1f);
    EXPECT_EQ(axis.ToMatrix(), Matrix4::RotationAxis({1, 2, 3}, 1.1f));
    EXPECT_TRUE(Quaternion::FromMatrix(axis.ToMatrix()).NearlyEquals(axis));
    // Product composes: rotate by b first.
    Quaternion b = Quaternion::FromAxisAngle({1, 0, 0}, 0.4f);
    // The quaternion product matches the matrix product, so with column vectors b is applied
    // first.
    EXPECT_EQ((axis * b).ToMatrix(), axis.ToMatrix() * b.ToMatrix());
}

TEST(QuaternionTest, SlerpEndsMiddleShortArcAndNearlyEqualKeys) {
    Quaternion a;
    Quaternion b = Quaternion::FromAxisAngle({0, 0, 1}, kPi / 2);
    // Slerp returns the end keys at t = 0 and t = 1 and the 45° rotation halfway.
    EXPECT_TRUE(Quaternion::Slerp(a, b, 0).NearlyEquals(a));
    EXPECT_TRUE(Quaternion::Slerp(a, b, 1).NearlyEquals(b));
    EXPECT_TRUE(
        Quaternion::Slerp(a, b, 0.5f).NearlyEquals(Quaternion::FromAxisAngle({0, 0, 1}, kPi / 4)));
    // The negated end is the same rotation: the short arc is taken.
    Quaternion negB(-b.x, -b.y, -b.z, -b.w);
    EXPECT_TRUE(Quaternion::Slerp(a, negB, 0.5f)
                    .NearlyEquals(Quaternion::FromAxisAngle({0, 0, 1}, kPi / 4)));
    // Nearly equal keys fall back to linear weights instead of dividing by sin 0.
    Quaternion c = Quaternion::Slerp(a, a, 0.3f);
    EXPECT_TRUE(std::isfinite(c.w));
    EXPECT_TRUE(c.NearlyEquals(a));
}

TEST(BoundingBoxTest, TransformPointsMergeAndInterpolate) {
    BoundingBox box({-1, -2, -3}, {1, 2, 3});
    ExpectNear(box.center, {0, 0, 0});
    ExpectNear(box.halfExtents, {1, 2, 3});
    EXPECT_NEAR(box.radius, std::sqrt(14.0f), 1e-5f);

    box.transform = Matrix4::Translation({10, 0, 0}) * Matrix4::RotationZ(kPi / 2);
    box.Update(true);
    // A quarter turn about z swaps the x and y half extents to 2 and 1, and the move centres x on
    // 10, so Update(true) gives 8 to 12 in x and -1 to 1 in y; Update(false) reports the local
    // bounds.
    ExpectNear(box.worldMin, {8, -1, -3});
    ExpectNear(box.worldMax, {12, 1, 3});
    box.Update(false);
    ExpectNear(box.worldMin, {-1, -2, -3});

    // FromPoints takes the smallest and largest coordinate on each axis.
    BoundingBox pts = BoundingBox::FromPoints({{1, 5, -2}, {-3, 0, 4}, {2, 2, 2}});
    ExpectNear(pts.worldMin, {-3, 0, -2});
    ExpectNear(pts.worldMax, {2, 5, 4});

    BoundingBox m({0, 0, 0}, {1, 1, 1});
    m.Merge(BoundingBox({-1, 0.5f, 0}, {0.5f, 2, 0.5f}));
    // Merge grows the local box to enclose both boxes, and Update then reports (-1, 0, 0) to (1,
    // 2, 1).
    m.Update();
    ExpectNear(m.worldMin, {-1, 0, 0});
    ExpectNear(m.worldMax, {1, 2, 1});

    BoundingBox i = BoundingBox::Interpolate(BoundingBox({0, 0, 0}, {2, 2, 2}),
                                             BoundingBox({10, 0, 0}, {14, 4, 4}), 0.25f);
    // Centres (1,1,1)→(12,2,2) and half extents 1→2 at t = 0.25.
    ExpectNear(i.center, {3.75f, 1.25f, 1.25f});
    ExpectNear(i.halfExtents, {1.25f, 1.25f, 1.25f});
}

TEST(PlaneTest, FromPointsAndRayTest) {
    // Points given clockwise seen from +z give the normal +z with this cross order.
    Plane p = Plane::FromPoints({0, 0, 2}, {0, 1, 2}, {1, 0, 2});
    ExpectNear(p.Normal(), {0, 0, 1});
    // The plane keeps n · p + d = 0, so the plane z = 2 has d = -2.
    EXPECT_NEAR(p.d, -2.0f, 1e-6f);
    float t = 0;
    EXPECT_TRUE(p.IntersectRay({0, 0, 10}, {0, 0, -1}, &t));
    // From z = 10 heading down, the ray meets z = 2 after 8 units.
    EXPECT_NEAR(t, 8.0f, 1e-5f);
    EXPECT_FALSE(p.IntersectRay({0, 0, 10}, {0, 0, 1}));  // behind the origin
    EXPECT_FALSE(p.IntersectRay({0, 0, 10}, {1, 0, 0}));  // parallel
    // Collinear points give a zero normal, so no ray meets the plane.
    Plane degenerate = Plane::FromPoints({1, 1, 1}, {2, 2, 2}, {3, 3, 3});
    EXPECT_FALSE(degenerate.IntersectRay({0, 0, 0}, {1, 0, 0}));
}

TEST(FrustumTest, SphereTouchingAPlaneFromOutsideIsOutside) {
    // An orthographic box -1..1 on every axis (row-vector identity projection).
    Frustum f;
    // The identity matrix yields six planes at ±1 on each axis.
    f.Build(Matrix4::Identity());
    EXPECT_FALSE(f.IsSphereOutside({0, 0, 0}, 0.1f));
    EXPECT_TRUE(f.IsSphereOutside({3, 0, 0}, 2.0f));  // distance -2 = -radius
    // A radius of 2.01 reaches 0.01 past the x = 1 plane, so the sphere overlaps the box.
    EXPECT_FALSE(f.IsSphereOutside({3, 0, 0}, 2.01f));
    // y = -5 lies 4 beyond the y = -1 plane, more than the radius of 1.
    EXPECT_TRUE(f.IsSphereOutside({0, -5, 0}, 1.0f));
}
