/*
 * Keeps a cursor position in GUI space, read from the window's cursor, and draws it as a quad
 * model. Update maps the client pixel into GUI space, and Render moves the model there and shows
 * it only while visible is set. WarpTo does the reverse mapping to move the system cursor. The GUI
 * size comes from the camera, or is 800 by 600 without one.
 */
#include "engine/gui/GUICursor.h"

#include <cmath>

#include "engine/config/Controls.h"
#include "engine/kernel/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ShaderDescriptor.h"

namespace VarnelEngine {

GUICursor::GUICursor(MessageManager* log, Window* window, Controls* controls, Camera* camera,
                     ModelManager* modelManager, const ShaderDescriptor* material, float size)
    : log(log),
      window(window),
      controls(controls),
      camera(camera),
      modelManager(modelManager),
      size(size) {
    if (!modelManager || !material) {
        return;
    }
    using namespace ModelFlags;
    // Four vertices and four indices make up the quad; the destructor removes the model from the
    // manager again.
    model = modelManager->CreateEmpty(kStatic | kFarFirst | kNoViewDepth | kVertexUsage, 4, 4,
                                      material, camera);
    // The model starts inactive; Render switches it on only while visible is set.
    model->ClearFlags(kLighting | kDepthTest | kActive);
    // The top-left corner is the hot spot.
    const float corners[4][4] = {
        {size, -size, 1, 0}, {size, 0, 1, 1}, {0, -size, 0, 0}, {0, 0, 0, 1}};
    // Each corner row is x, y, u, v. Y runs from 0 down to -size because GUI y grows upwards, so
    // the quad hangs below and to the right of the hot spot.
    for (unsigned i = 0; i < 4; ++i) {
        model->vertexBuffer->SetPosition(i, {corners[i][0], corners[i][1], 0});
        model->vertexBuffer->SetNormal(i, {0, 0, 1});
        model->vertexBuffer->SetTexCoord(i, corners[i][2], corners[i][3]);
        model->indexBuffer->SetIndex(i, i);
    }
    model->box = BoundingBox({0, -size, -0.01f}, {size, 0, 0.01f});
    model->viewDepth = kDepth;
}

GUICursor::~GUICursor() {
    if (model && modelManager) {
        modelManager->Remove(model);
    }
}

GUIPoint GUICursor::ClientToGUI(float clientX, float clientY, float clientWidth, float clientHeight,
                                float guiWidth, float guiHeight) {
    // A zero-sized client maps to the origin instead of dividing by zero.
    if (clientWidth <= 0 || clientHeight <= 0) {
        return {};
    }
    // Y is flipped and shifted by one pixel: with a 600-pixel client and a GUI height of 600,
    // client y 0 maps to 599 and client y 599 maps to 0.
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

bool GUICursor::WarpTo(GUIPoint point) {
    if (!window || !controls) {
        return false;
    }
    const float w = camera ? camera->width : 800.0f, h = camera ? camera->height : 600.0f;
    const float clientWidth = float(window->GetWidth()), clientHeight = float(window->GetHeight());
    // Rounds to whole pixels; with both heights at 600, GUI y 599 goes back to client y 0.
    return controls->WarpCursor(std::round(point.x / w * clientWidth),
                                std::round(clientHeight - 1.0f - point.y / h * clientHeight));
}

void GUICursor::Render() {
    if (model) {
        model->world = Matrix4::Translation({position.x, position.y, 0});
        model->SetActive(visible);
    }
}

}  // namespace VarnelEngine
