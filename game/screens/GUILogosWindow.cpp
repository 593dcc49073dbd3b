/*
 * Shows the publisher picture as one full-screen window when its file exists, then fades it away.
 * Show creates the picture once. Update adds up frame time, keeps the picture opaque for
 * kHoldSeconds, fades it linearly over one more second and then reports Done. Hide and the
 * destructor destroy the window.
 */
#include "game/screens/GUILogosWindow.h"

#include <algorithm>

#include "engine/files/FileManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/kernel/Engine.h"
#include "engine/kernel/TimerManager.h"
#include "engine/render/ShaderDescriptor.h"

namespace Dewdrop {

using namespace VarnelEngine;

GUILogosWindow::GUILogosWindow(Engine* engine) : engine(engine) {}

GUILogosWindow::~GUILogosWindow() {
    DeletePicture();
}

void GUILogosWindow::DeletePicture() {
    // The pointer is cleared even when nothing could be destroyed, so a later Show builds the
    // picture again.
    if (picture && engine && engine->guiManager) {
        engine->guiManager->DestroyWindow(picture);
    }
    picture = nullptr;
}

void GUILogosWindow::Show() {
    GUILogosWindowBase::Show();
    time = 0;
    // A second Show keeps the existing picture. When the file is missing, picture stays null and
    // Update reports Done on its first shown frame.
    if (picture || !engine || !engine->guiManager || !engine->fileManager ||
        !engine->fileManager->Exists("data\\ui\\menus\\textures\\publisher_logo_big.jpg")) {
        return;
    }
    // The 800 × 600 picture lies in a 1024 × 1024 texture.
    picture = engine->guiManager->CreateWindow(
        WINDOW_VISIBLE | WINDOW_COLOURED | WINDOW_LAYER_MIDDLE, {0, 0}, {800, 600},
        ShaderDescriptor::MakeTextureDescriptor("ui\\menus\\textures\\publisher_logo_big.jpg",
                                                "32bit"),
        {0.78125f, 0.5859375f});
}

void GUILogosWindow::Hide() {
    GUILogosWindowBase::Hide();
    DeletePicture();
}

void GUILogosWindow::Update() {
    // The result is reset every frame, so Done appears only in frames where its condition holds.
    result = GameFramework::WindowResult::None;
    if (!shown) {
        return;
    }
    if (!picture) {
        result = GameFramework::WindowResult::Done;
        return;
    }
    time += engine->timerManager ? engine->timerManager->GetFrameTime() : 0.0f;
    // Example: at time 2.0 this gives 1 - 0.5 = 0.5. Up to 1.5 the inner max holds it at 1, and
    // from 2.5 on the outer max holds it at 0.
    const float a = std::max(1 - std::max(time - kHoldSeconds, 0.0f), 0.0f);
    picture->SetColour(Color(1, 1, 1, a));
    if (a < 0.0001f) {
        result = GameFramework::WindowResult::Done;
    }
}

}  // namespace Dewdrop
