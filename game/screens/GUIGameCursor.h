#pragma once

#include "framework/GUIGameCursorBase.h"

namespace VarnelEngine {
class Camera;
class GUICursor;
class ParticleSystem;
class ParticleSystemManager;
}  // namespace VarnelEngine

namespace Dewdrop {

// The game's cursor: the drawn cursor of the base with a sparkling trail that follows it
// and a burst where the player clicks.
class GUIGameCursor : public GameFramework::GUIGameCursorBase {
public:
    static constexpr const char* kTrailEffect = "ui\\menus\\particles\\cursor_train.psf";
    static constexpr const char* kClickEffect = "ui\\menus\\particles\\cursor_click.psf";
    static constexpr float kTrailOffsetX = 12.0f;
    static constexpr float kTrailOffsetY = -18.0f;
    static constexpr float kCursorSize = 40.0f;

    // particles and guiCamera may be null (no effects). The drawn cursor is made here from
    // "ui\cursors\cursor.jpg" and selected.
    GUIGameCursor(VarnelEngine::MessageManager* log, VarnelEngine::Window* window,
                  VarnelEngine::Config* config, VarnelEngine::GUIManager* guiManager,
                  VarnelEngine::Controls* controls, VarnelEngine::FileManager* fileManager,
                  VarnelEngine::ParticleSystemManager* particles);
    ~GUIGameCursor() override;

    bool Update() override;
    void Show(bool visible) override;
    // Stops the trail and the click effect at once (the level loading hides the cursor).
    void StopEffects();

    VarnelEngine::GUICursor* GetGuiCursor() const { return cursor; }
    VarnelEngine::ParticleSystem* GetTrail() const { return trail; }
    VarnelEngine::ParticleSystem* GetClick() const { return click; }

private:
    VarnelEngine::GUIManager* gui;
    VarnelEngine::Controls* input;
    VarnelEngine::ParticleSystemManager* particles;
    VarnelEngine::GUICursor* cursor = nullptr;
    VarnelEngine::ParticleSystem* trail = nullptr;
    VarnelEngine::ParticleSystem* click = nullptr;
};

}  // namespace Dewdrop
