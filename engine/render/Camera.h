#pragma once

#include <memory>

#include "engine/math/Frustum.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace VarnelEngine {

// Position, orientation and lens; Update computes the view, the projections and the frustum.
// view and projection are in row-vector layout; projection is right-handed with depth -1..1,
// deviceProjection(Biased) left-handed with depth 0..1.
class Camera {
public:
    explicit Camera(bool orthographic);
    virtual ~Camera();
    // The projections keep the 4:3 shape whatever the viewport's.
    virtual void Update();
    virtual void Apply() {}
    virtual void ApplyZBiased() {}

    bool orthographic;
    float nearPlane = 1.0f;
    float farPlane = 1000.0f;
    float fov = 1.5707964f;
    float width = 1.0f, height = 1.0f;
    Quaternion orientation;
    Vector3 position;
    Matrix4 projection;
    Matrix4 view;
    Matrix4 preTransform, postTransform;
    bool relative = false;  // set by the owner of pre/postTransform
    Vector3 right, up, back;
    std::unique_ptr<Frustum> frustum;
    Matrix4 deviceProjection, deviceProjectionBiased;

    // view × projection (row-vector layout).
    Matrix4 GetViewProjection() const { return view * projection; }
};

}  // namespace VarnelEngine
