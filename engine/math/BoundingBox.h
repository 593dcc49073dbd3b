#pragma once

#include <vector>

#include "engine/math/Matrix4.h"
#include "engine/math/Vector3.h"

namespace VarnelEngine {

// A local box with an optional transform and the derived world-space values.
struct BoundingBox {
    Vector3 localMin;
    Vector3 localMax;
    Matrix4 transform;

    Vector3 worldMin;
    Vector3 worldMax;
    Vector3 center;
    Vector3 halfExtents;
    float radius = 0.0f;

    BoundingBox() = default;
    BoundingBox(const Vector3& min, const Vector3& max);

    // Without the transform the local corners are the world box; with it the world box
    // bounds the eight transformed corners.
    void Update(bool useTransform = false);

    // Starts from (100000, ...) / (-100000, ...) and widens; call Update afterwards.
    void BeginPoints();
    void AddPoint(const Vector3& p);
    static BoundingBox FromPoints(const std::vector<Vector3>& points);

    // Smaller minimum and larger maximum per axis of the local corners.
    void Merge(const BoundingBox& other);

    // Interpolates centres and half extents (a has weight 1 - t) and rebuilds the corners.
    static BoundingBox Interpolate(const BoundingBox& a, const BoundingBox& b, float t);

    bool Contains(const Vector3& p) const;
};

}  // namespace VarnelEngine
