/*
 * Sends the camera's projection, plain or depth-biased, and its view matrix to the render system,
 * which converts them for GL.
 */
#include "engine/render/gl/Camera_GL.h"

#include "engine/render/RenderSystem.h"

namespace VarnelEngine {

void Camera_GL::Apply() {
    renderSystem->LoadProjection(deviceProjection);
    renderSystem->SetViewMatrix(view);
}

void Camera_GL::ApplyZBiased() {
    renderSystem->LoadProjection(deviceProjectionBiased);
    renderSystem->SetViewMatrix(view);
}

}  // namespace VarnelEngine
