#pragma once

#include <cmath>

#include "engine/math/Vector3.h"
#include "engine/render/Color.h"

namespace VarnelEngine {

// One device light. Types: 0 directional, 1 spot, 2 point.
class Light {
public:
    explicit Light(unsigned lightIndex) : lightIndex(lightIndex) {}
    virtual ~Light() = default;
    virtual void Refresh() {}
    virtual void Restore() {}

    unsigned lightIndex;
    bool enabled = true;
    unsigned type = 2;
    Vector3 position;
    Vector3 direction;
    float range = std::sqrt(3.4028235e38f);
    Color ambient{1, 1, 1, 1};
    Color diffuse{1, 1, 1, 1};
    Color specular{1, 1, 1, 1};
    float attenuation[3] = {1, 0, 0};  // constant, linear, quadratic
    float theta = 0, phi = 0;          // spot cone angles (radians)
};

}  // namespace VarnelEngine
