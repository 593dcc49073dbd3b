/*
 * Builds planes from three points, rescales them to a unit normal and intersects rays with them,
 * with kEpsilon guarding zero lengths.
 */
#include "engine/math/Plane.h"

#include <cmath>

namespace VarnelEngine {

Plane Plane::FromPoints(const Vector3& p1, const Vector3& p2, const Vector3& p3) {
    Vector3 n = (p3 - p1).Cross(p2 - p1);
    Plane plane(n.x, n.y, n.z, -n.Dot(p1));
    plane.Normalize();
    return plane;
}

void Plane::Normalize() {
    float length = Normal().Length();
    if (length >= kEpsilon) {
        a /= length;
        b /= length;
        c /= length;
        d /= length;
    }
}

bool Plane::IntersectRay(const Vector3& origin, const Vector3& direction, float* t) const {
    float s = Normal().Dot(direction);
    if (std::fabs(s) < kEpsilon) {
        return false;
    }
    // Solves n·(o + t·v) + d = 0 for t: for the plane z = 0, origin (0, 0, 5) and direction (0, 0,
    // -1), hit = -5 / -1 = 5.
    float hit = -(Normal().Dot(origin) + d) / s;
    if (t) {
        *t = hit;
    }
    return hit > 0.0f;
}

}  // namespace VarnelEngine
