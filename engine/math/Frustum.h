#pragma once

#include <array>

#include "engine/math/Matrix4.h"
#include "engine/math/Plane.h"

namespace VarnelEngine {

// Six planes facing inwards: left, right, bottom, top, near, far.
class Frustum {
public:
    Frustum() = default;
    virtual ~Frustum() = default;

    // From view × projection in row-vector layout (columns c0..c3):
    // c3 - c0, c3 + c0, c3 + c1, c3 - c1, c3 - c2, c3 + c2, each normalised.
    void Build(const Matrix4& viewProjection);

    // Outside when for any plane distance ≤ -radius (touching from outside counts).
    bool IsSphereOutside(const Vector3& center, float radius) const;
    bool IsSphereVisible(const Vector3& center, float radius) const {
        return !IsSphereOutside(center, radius);
    }

    std::array<Plane, 6> planes;
};

}  // namespace VarnelEngine
