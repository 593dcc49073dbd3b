/*
 * Holds a four-component homogeneous vector; all components, w included, default to 0, and XYZ
 * drops w without dividing by it.
 */
#pragma once

#include "engine/math/Vector3.h"

namespace VarnelEngine {

// Homogeneous point, used for projections.
struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;

    constexpr Vector4() = default;
    constexpr Vector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    constexpr Vector4(const Vector3& v, float w) : x(v.x), y(v.y), z(v.z), w(w) {}

    constexpr Vector3 XYZ() const { return {x, y, z}; }
};

}  // namespace VarnelEngine
