/*
 * Enables its GL light through the render system while it is on, and disables the light on
 * destruction.
 */
#include "engine/render/gl/Light_GL.h"

#include "engine/render/RenderSystem.h"

namespace VarnelEngine {

Light_GL::~Light_GL() {
    renderSystem->SetLight(lightIndex, nullptr);
}

void Light_GL::Refresh() {
    renderSystem->SetLight(lightIndex, enabled ? this : nullptr);
}

}  // namespace VarnelEngine
