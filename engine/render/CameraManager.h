#pragma once

#include <vector>

#include "engine/render/Camera.h"

namespace VarnelEngine {

class MessageManager;
class RenderSystem;
class Window;

struct Viewport {
    float x = 0, y = 0, width = 1, height = 1;
};

// Owns every camera, one default perspective camera among them.
class CameraManager {
public:
    // window may be null (tools, tests): the render system's mode size is used then.
    CameraManager(MessageManager* log, Window* window, RenderSystem* renderSystem);
    ~CameraManager();

    CameraManager(const CameraManager&) = delete;
    CameraManager& operator=(const CameraManager&) = delete;

    Camera* Create(bool orthographic);
    // Null and unknown cameras are ignored; the default camera stays.
    void Delete(Camera* camera);

    // Once per frame: viewport from the window, every camera updated, no current camera.
    void Update();

    Camera* GetDefaultCamera() const { return defaultCamera; }
    Camera* GetCurrentCamera() const { return currentCamera; }
    bool GetCurrentBiased() const { return currentBiased; }
    void SetCurrent(Camera* camera, bool biased) {
        currentCamera = camera;
        currentBiased = biased;
    }
    // Applies the camera (biased or not) unless it is already the current choice.
    void Apply(Camera* camera, bool biased);

    const Viewport& GetViewport() const { return viewport; }
    unsigned GetCameraCount() const { return static_cast<unsigned>(used.size()); }

    // Window point (origin bottom left, y up) and depth 0..1 of a world point.
    Vector3 WorldToScreen(const Camera* camera, const Vector3& point) const;
    // (x, y, depth) back to the world; (0, 0, 0) when the point has no finite position.
    Vector3 ScreenToWorld(const Camera* camera, const Vector3& screen) const;

private:
    void UpdateViewport();

    MessageManager* log;
    Window* window;
    RenderSystem* renderSystem;
    std::vector<Camera*> slots;
    std::vector<unsigned> freeSlots;
    std::vector<unsigned> used;
    Camera* defaultCamera = nullptr;
    Camera* currentCamera = nullptr;
    bool currentBiased = false;
    Viewport viewport;
};

}  // namespace VarnelEngine
