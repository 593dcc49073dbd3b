/*
 * Update recomputes two projections, a view matrix, the camera axes and the frustum from the near
 * and far planes, fov, width, height, orientation and position. Matrices are in the transposed
 * row-vector layout, so a point goes through v · view · projection.
 */
#include "engine/render/Camera.h"

#include <cmath>

namespace VarnelEngine {

namespace {
constexpr float kFourThirds = 1.3333334f;

// With row vectors w' = z, and depth runs from 0 at z = n to 1 at z = f: at z = f, z' = f·f/(f -
// n) + f·n/(n - f) = f, so z'/w' = 1.
Matrix4 PerspectiveDevice(float l, float r, float b, float t, float n, float f) {
    Matrix4 m = Matrix4::Zero();
    m[0] = 2 * n / (r - l);
    m[5] = 2 * n / (t - b);
    m[8] = (r + l) / (l - r);
    m[9] = (t + b) / (b - t);
    m[10] = f / (f - n);
    m[11] = 1;
    m[14] = f * n / (n - f);
    return m;
}

// Maps x from 0..w and y from 0..h onto -1..1, and depth from 0 at z = -n to 1 at z = -f.
Matrix4 OrthographicDevice(float w, float h, float n, float f) {
    Matrix4 m = Matrix4::Zero();
    m[0] = 2 / w;
    m[5] = 2 / h;
    m[10] = 1 / (n - f);
    m[12] = -1;
    m[13] = -1;
    m[14] = n / (n - f);
    m[15] = 1;
    return m;
}
}  // namespace

Camera::Camera(bool orthographic) : orthographic(orthographic), frustum(new Frustum) {}

Camera::~Camera() = default;

void Camera::Update() {
    float n = nearPlane, f = farPlane;
    if (!orthographic) {
        // e.g. fov 1.5 and near 1: tan(0.5) ≈ 0.546 gives top 0.546 and right 0.728.
        float t = std::tan(fov * kFourThirds * 0.25f);
        float top = t * n, bottom = -top;
        float r = top * kFourThirds, l = bottom * kFourThirds;
        deviceProjection = PerspectiveDevice(l, r, bottom, top, n, f);
        deviceProjectionBiased = PerspectiveDevice(l, r, bottom, top, n, f + 1);
        // This one looks down -z with depth in -1..1: z = -n gives z' = -n and w' = n, so -1.
        projection = Matrix4::Zero();
        projection[0] = deviceProjection[0];
        projection[5] = deviceProjection[5];
        projection[8] = (r + l) / (r - l);
        projection[9] = (top + bottom) / (top - bottom);
        projection[10] = -(f + n) / (f - n);
        projection[11] = -1;
        projection[14] = -2 * f * n / (f - n);
    } else {
        deviceProjection = OrthographicDevice(width, height, n, f);
        deviceProjectionBiased = OrthographicDevice(width, height, n, f + 1);
        projection = Matrix4::Zero();
        projection[0] = 2 / width;
        projection[5] = 2 / height;
        projection[10] = -2 / (f - n);
        projection[12] = -1;
        projection[13] = -1;
        projection[14] = -(f + n) / (f - n);
        projection[15] = 1;
    }
    Matrix4 rotation = orientation.ToMatrix();
    view = (rotation.Transposed() * Matrix4::Translation(-position)).Transposed();
    // These slots hold the columns of the orientation matrix, so right, up and back are its
    // rotated x, y and z axes.
    right = {view[0], view[4], view[8]};
    up = {view[1], view[5], view[9]};
    back = Vector3(view[2], view[6], view[10]).Normalized();
    frustum->Build(view * projection);
}

}  // namespace VarnelEngine
