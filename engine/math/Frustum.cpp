/*
 * Extracts six clipping planes from a combined view-projection matrix and culls bounding spheres
 * against them, testing one plane at a time.
 */
#include "engine/math/Frustum.h"

namespace VarnelEngine {

void Frustum::Build(const Matrix4& m) {
    auto column = [&m](int c) { return Vector4(m[c], m[4 + c], m[8 + c], m[12 + c]); };
    Vector4 c0 = column(0), c1 = column(1), c2 = column(2), c3 = column(3);
    auto make = [](const Vector4& p, const Vector4& q, float sign) {
        Plane plane(p.x + sign * q.x, p.y + sign * q.y, p.z + sign * q.z, p.w + sign * q.w);
        // Normalising makes Distance a true distance, comparable with a sphere radius.
        plane.Normalize();
        return plane;
    };
    planes[0] = make(c3, c0, -1.0f);
    planes[1] = make(c3, c0, 1.0f);
    planes[2] = make(c3, c1, 1.0f);
    planes[3] = make(c3, c1, -1.0f);
    planes[4] = make(c3, c2, -1.0f);
    planes[5] = make(c3, c2, 1.0f);
}

bool Frustum::IsSphereOutside(const Vector3& center, float radius) const {
    for (const Plane& plane : planes) {
        // A sphere of radius 1 whose centre lies 1 unit behind a plane is rejected; at 0.9 units
        // behind it is kept.
        if (plane.Distance(center) <= -radius) {
            return true;
        }
    }
    return false;
}

}  // namespace VarnelEngine
