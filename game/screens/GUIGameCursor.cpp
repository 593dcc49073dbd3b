/*
 * Builds the game's cursor on top of the base cursor: a textured cursor made through the GUI
 * manager, a looping trail effect that follows it and a burst at each MOUSE1 press. The
 * constructor creates the cursor and loads both effects. Show starts or stops the trail with the
 * cursor's visibility, and Update moves the emitters each frame after the base update has run. The
 * destructor releases the effects through the same particle manager.
 */
#include "game/screens/GUIGameCursor.h"

#include "engine/config/Controls.h"
#include "engine/gui/GUIManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemManager.h"
#include "engine/render/ShaderDescriptor.h"

namespace Dewdrop {

using namespace VarnelEngine;

GUIGameCursor::GUIGameCursor(MessageManager* log, Window* window, Config* config,
                             GUIManager* guiManager, Controls* controls, FileManager* fileManager,
                             ParticleSystemManager* particles)
    : GUIGameCursorBase(log, window, config, guiManager, controls, fileManager),
      gui(guiManager),
      input(controls),
      particles(particles) {
    if (gui) {
        const ShaderDescriptor material = ShaderDescriptor::MakeTextureDescriptor(
            "ui\\cursors\\cursor.jpg", "ui\\cursors\\cursor_alpha.jpg");
        // Added and selected as cursor 0, the only cursor this class adds.
        cursor = gui->CreateCursor(&material, kCursorSize);
        AddCursor(cursor);
        SelectCursor(0);
    }
    // Both effects need the GUI camera, so they load only when the particle manager and the GUI
    // manager are both present.
    if (particles && gui) {
        trail = particles->Load(kTrailEffect, gui->GetCamera());
        click = particles->Load(kClickEffect, gui->GetCamera());
        // Looping keeps the trail running on its own; Update still restarts it if it has stopped.
        trail->looping = true;
    }
}

GUIGameCursor::~GUIGameCursor() {
    if (particles) {
        particles->Release(trail);
        particles->Release(click);
    }
}

void GUIGameCursor::StopEffects() {
    if (trail) {
        trail->Stop();
    }
    if (click) {
        click->Stop();
    }
}

void GUIGameCursor::Show(bool visible) {
    GUIGameCursorBase::Show(visible);
    if (trail) {
        if (visible) {
            trail->Start();
        } else {
            // Hiding stops the click burst as well as the trail.
            StopEffects();
        }
    }
}

bool GUIGameCursor::Update() {
    // When the base update returns false, the effects are not moved and false is passed on.
    if (!GUIGameCursorBase::Update()) {
        return false;
    }
    if (!cursor) {
        return true;
    }
    const GUIPoint at = cursor->position;
    if (trail) {
        // The trail sits off the cursor's point: a cursor at (100, 200) puts the emitter at (112,
        // 182).
        trail->emitterPosition = {at.x + kTrailOffsetX, at.y + kTrailOffsetY, 0.0f};
        if (!trail->IsEmitting()) {
            trail->Start();
        }
    }
    if (click && input && input->WasKeyPressed("MOUSE1")) {
        click->emitterPosition = {at.x, at.y, 0.0f};
        // Stopping before starting restarts the burst at the new point even if the last one is
        // still playing.
        click->Stop();
        click->Start();
    }
    return true;
}

}  // namespace Dewdrop
