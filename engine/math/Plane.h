#pragma once

#include "engine/math/Vector3.h"

namespace VarnelEngine {

// The plane a·x + b·y + c·z + d = 0 with (normally) a unit normal (a, b, c).
class Plane {
public:
    Plane() = default;
    Plane(float a, float b, float c, float d) : a(a), b(b), c(c), d(d) {}
    virtual ~Plane() = default;

    // Normal (p3 - p1) × (p2 - p1); normalised when its length is at least kEpsilon.
    static Plane FromPoints(const Vector3& p1, const Vector3& p2, const Vector3& p3);

    Vector3 Normal() const { return {a, b, c}; }
    float Distance(const Vector3& p) const { return a * p.x + b * p.y + c * p.z + d; }
    // Divides by the normal's length when that is at least kEpsilon.
    void Normalize();

    // Ray o + t·v; hits when the ray is not parallel (|n·v| >= kEpsilon) and t > 0.
    bool IntersectRay(const Vector3& origin, const Vector3& direction, float* t = nullptr) const;

    float a = 0, b = 0, c = 0, d = 0;
};

}  // namespace VarnelEngine
