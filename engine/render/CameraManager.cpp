/*
 * Keeps the cameras the render system creates in a slot table, reusing freed slots. It also
 * remembers which camera was applied last and with which bias, so repeated Apply calls with the
 * same choice do nothing. Update refreshes the viewport, updates every live camera and forgets the
 * current camera, so the first Apply of each frame always reaches a camera. WorldToScreen and
 * ScreenToWorld map between world space and viewport pixels through the camera's view ×
 * projection.
 */
#include "engine/render/CameraManager.h"

#include <algorithm>
#include <cmath>

#include "engine/kernel/MessageManager.h"
#include "engine/kernel/Window.h"
#include "engine/render/RenderSystem.h"

namespace VarnelEngine {

CameraManager::CameraManager(MessageManager* log, Window* window, RenderSystem* renderSystem)
    : log(log), window(window), renderSystem(renderSystem) {
    // The default camera takes slot 0 here. Delete refuses it, so GetDefaultCamera stays valid for
    // the manager's whole life.
    defaultCamera = Create(false);
    UpdateViewport();
    defaultCamera->Update();
}

CameraManager::~CameraManager() {
    // Only slots listed in used hold live cameras; freed slots are null and never visited here.
    for (unsigned slot : used) {
        delete slots[slot];
    }
}

Camera* CameraManager::Create(bool orthographic) {
    Camera* camera = renderSystem->CreateCamera(orthographic);
    unsigned slot;
    // Freed slots are reused last-freed first, which keeps slot indices dense.
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
        slots[slot] = camera;
    } else {
        slot = static_cast<unsigned>(slots.size());
        slots.push_back(camera);
    }
    used.push_back(slot);
    return camera;
}

void CameraManager::Delete(Camera* camera) {
    if (!camera) {
        return;
    }
    if (camera == defaultCamera) {
        if (log) {
            log->Warning("CameraManager: the default camera cannot be deleted");
        }
        return;
    }
    // This is a linear search. A camera not owned here, or one already deleted, is not found and
    // is left alone.
    auto it = std::find_if(used.begin(), used.end(),
                           [&](unsigned slot) { return slots[slot] == camera; });
    if (it == used.end()) {
        return;
    }
    unsigned slot = *it;
    used.erase(it);
    delete slots[slot];
    slots[slot] = nullptr;
    freeSlots.push_back(slot);
    // Forgetting a deleted current camera means the next Apply never skips because of a stale
    // pointer match.
    if (currentCamera == camera) {
        currentCamera = nullptr;
    }
}

void CameraManager::UpdateViewport() {
    float w, h;
    if (window) {
        w = static_cast<float>(window->GetWidth());
        h = static_cast<float>(window->GetHeight());
    } else {
        w = static_cast<float>(renderSystem->GetMode().width);
        h = static_cast<float>(renderSystem->GetMode().height);
    }
    // Sizes below 1 become 1, so ScreenToWorld never divides by a zero width or height.
    viewport = {0, 0, std::max(w, 1.0f), std::max(h, 1.0f)};
}

void CameraManager::Update() {
    UpdateViewport();
    for (unsigned slot : used) {
        slots[slot]->Update();
    }
    currentCamera = nullptr;
}

void CameraManager::Apply(Camera* camera, bool biased) {
    if (camera == currentCamera && biased == currentBiased) {
        return;
    }
    if (biased) {
        camera->ApplyZBiased();
    } else {
        camera->Apply();
    }
    SetCurrent(camera, biased);
}

Vector3 CameraManager::WorldToScreen(const Camera* camera, const Vector3& p) const {
    Vector4 q = camera->GetViewProjection().TransformRow(Vector4(p, 1.0f));
    if (std::fabs(q.w) < kEpsilon * kEpsilon) {
        return {viewport.x, viewport.y, 0.0f};  // on the eye plane: no screen position
    }
    // Clip -1..1 maps to the viewport, and depth -1..1 maps to 0..1. For example, clip (0, 0, 0,
    // 2) in an 800×600 viewport at the origin gives (400, 300, 0.5).
    return {(q.x / q.w * 0.5f + 0.5f) * viewport.width + viewport.x,
            (q.y / q.w * 0.5f + 0.5f) * viewport.height + viewport.y, q.z / q.w * 0.5f + 0.5f};
}

Vector3 CameraManager::ScreenToWorld(const Camera* camera, const Vector3& s) const {
    Vector4 n((s.x - viewport.x) * 2.0f / viewport.width - 1.0f,
              (s.y - viewport.y) * 2.0f / viewport.height - 1.0f, s.z * 2.0f - 1.0f, 1.0f);
    Vector4 p = camera->GetViewProjection().Inverse().TransformRow(n);
    if (std::fabs(p.w) < kEpsilon) {
        return {0, 0, 0};
    }
    return p.XYZ() / p.w;
}

}  // namespace VarnelEngine
