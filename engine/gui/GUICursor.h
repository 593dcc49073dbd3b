#pragma once

#include "engine/gui/GUIWindow.h"

namespace VarnelEngine {

class Camera;
class Controls;
class MessageManager;
class Model;
class ModelManager;
class ShaderDescriptor;
class Window;

// A textured square that follows the mouse in GUI space; its position is its top-left
// corner, the hot spot.
class GUICursor {
public:
    static constexpr float kDepth = -30.1f;

    // Without a model manager or material the cursor only tracks the mouse.
    GUICursor(MessageManager* log, Window* window, Controls* controls, Camera* camera,
              ModelManager* modelManager, const ShaderDescriptor* material, float size);
    virtual ~GUICursor();

    GUICursor(const GUICursor&) = delete;
    GUICursor& operator=(const GUICursor&) = delete;

    // Reads the system cursor and maps it into GUI space.
    void Update();
    void Render();

    // Client pixel (origin top left) to GUI space (origin bottom left).
    static GUIPoint ClientToGUI(float clientX, float clientY, float clientWidth, float clientHeight,
                                float guiWidth, float guiHeight);

    // Moves the system cursor onto a GUI point (the inverse of Update's mapping); false
    // without a window or controls, or when the platform cannot warp.
    bool WarpTo(GUIPoint point);

    GUIPoint position;
    bool visible = false;
    float GetSize() const { return size; }
    Model* GetModel() const { return model; }

private:
    MessageManager* log;
    Window* window;
    Controls* controls;
    Camera* camera;
    ModelManager* modelManager;
    Model* model = nullptr;
    float size;
};

}  // namespace VarnelEngine
