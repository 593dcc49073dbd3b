/*
 * Keeps an axis-aligned box in local space and derives world-space bounds, centre, half extents
 * and enclosing-sphere radius from it in Update. The constructor and FromPoints call Update
 * themselves. BeginPoints, AddPoint and Merge change only the local corners, so Update must follow
 * before worldMin, worldMax, center, halfExtents or radius are read.
 */
#include "engine/math/BoundingBox.h"

#include <algorithm>

namespace VarnelEngine {

namespace {
Vector3 Min(const Vector3& a, const Vector3& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}
Vector3 Max(const Vector3& a, const Vector3& b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}
}  // namespace

BoundingBox::BoundingBox(const Vector3& min, const Vector3& max) : localMin(min), localMax(max) {
    Update();
}

void BoundingBox::Update(bool useTransform) {
    if (!useTransform) {
        worldMin = localMin;
        worldMax = localMax;
    } else {
        for (int i = 0; i < 8; ++i) {
            // Bits 0, 1 and 2 of i choose max or min on x, y and z, so i = 0..7 visits each corner
            // once; i = 5 gives (max.x, min.y, max.z).
            Vector3 corner{(i & 1) ? localMax.x : localMin.x, (i & 2) ? localMax.y : localMin.y,
                           (i & 4) ? localMax.z : localMin.z};
            Vector3 p = transform.TransformPoint(corner);
            // Corner 0 seeds the world bounds, so values left from an earlier Update never leak
            // into the result.
            worldMin = i == 0 ? p : Min(worldMin, p);
            worldMax = i == 0 ? p : Max(worldMax, p);
        }
    }
    center = (worldMin + worldMax) * 0.5f;
    halfExtents = (worldMax - worldMin) * 0.5f;
    // The radius is the half diagonal, so the sphere around center encloses the whole world box;
    // half extents of 1, 2 and 2 give a radius of 3.
    radius = halfExtents.Length();
}

void BoundingBox::BeginPoints() {
    localMin = {100000.0f, 100000.0f, 100000.0f};
    localMax = {-100000.0f, -100000.0f, -100000.0f};
}

void BoundingBox::AddPoint(const Vector3& p) {
    localMin = Min(localMin, p);
    localMax = Max(localMax, p);
}

BoundingBox BoundingBox::FromPoints(const std::vector<Vector3>& points) {
    BoundingBox box;
    box.BeginPoints();
    for (const Vector3& p : points) {
        box.AddPoint(p);
    }
    box.Update();
    return box;
}

void BoundingBox::Merge(const BoundingBox& other) {
    localMin = Min(localMin, other.localMin);
    localMax = Max(localMax, other.localMax);
}

BoundingBox BoundingBox::Interpolate(const BoundingBox& a, const BoundingBox& b, float t) {
    Vector3 ca = (a.localMin + a.localMax) * 0.5f, cb = (b.localMin + b.localMax) * 0.5f;
    Vector3 ha = (a.localMax - a.localMin) * 0.5f, hb = (b.localMax - b.localMin) * 0.5f;
    Vector3 c = Vector3::Lerp(ca, cb, t), h = Vector3::Lerp(ha, hb, t);
    BoundingBox r(c - h, c + h);
    r.transform = a.transform;
    return r;
}

bool BoundingBox::Contains(const Vector3& p) const {
    return p.x >= worldMin.x && p.x <= worldMax.x && p.y >= worldMin.y && p.y <= worldMax.y &&
           p.z >= worldMin.z && p.z <= worldMax.z;
}

}  // namespace VarnelEngine
