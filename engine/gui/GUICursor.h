#pragma once

#include "engine/gui/GUIWindow.h"

namespace VarnelEngine {

class Camera;
class Controls;
class MessageManager;
class Window;

// A textured square that follows the mouse in GUI space; its position is its top-left
// corner, the hot spot.
class GUICursor {
public:
    static constexpr float kDepth = -30.1f;

    GUICursor(MessageManager* log, Window* window, Controls* controls, Camera* camera, float size);
    virtual ~GUICursor() = default;

    // Reads the system cursor and maps it into GUI space.
    void Update();
    void Render();

    // Client pixel (origin top left) to GUI space (origin bottom left).
    static GUIPoint ClientToGUI(float clientX, float clientY, float clientWidth, float clientHeight,
                                float guiWidth, float guiHeight);

    GUIPoint position;
    bool visible = false;
    float GetSize() const { return size; }

private:
    MessageManager* log;
    Window* window;
    Controls* controls;
    Camera* camera;
    float size;
};

}  // namespace VarnelEngine
