#include "engine/gui/GUICursor.h"

#include "engine/kernel/Window.h"
#include "engine/render/Camera.h"

namespace VarnelEngine {

GUICursor::GUICursor(MessageManager* log, Window* window, Controls* controls, Camera* camera,
                     float size)
    : log(log), window(window), controls(controls), camera(camera), size(size) {}

GUIPoint GUICursor::ClientToGUI(float clientX, float clientY, float clientWidth, float clientHeight,
                                float guiWidth, float guiHeight) {
    if (clientWidth <= 0 || clientHeight <= 0) {
        return {};
    }
    return {clientX / clientWidth * guiWidth,
            (clientHeight - clientY - 1) / clientHeight * guiHeight};
}

void GUICursor::Update() {
    if (!window) {
        return;
    }
    float x = 0, y = 0;
    window->GetCursorInPicture(x, y);
    float w = camera ? camera->width : 800.0f, h = camera ? camera->height : 600.0f;
    position = ClientToGUI(x, y, float(window->GetWidth()), float(window->GetHeight()), w, h);
}

void GUICursor::Render() {
    // The cursor's quad model is placed here once the model layer is in.
}

}  // namespace VarnelEngine
