#pragma once

#include "framework/WindowResult.h"
#include "game/screens/GUIMenuWindow.h"

namespace Dewdrop {

// Joins a screen's game-layer base (GUI...WindowBase) with the shared menu presentation. A
// screen overrides Show (calling Base::Show and RequestShow) and Update (starting with
// BeginUpdate).
template <typename Base>
class GUIMenuScreen : public Base, public GUIMenuWindow {
public:
    GUIMenuScreen(int menuKind, VarnelEngine::GUIWindow* parent, VarnelEngine::Engine* engine,
                  GameFramework::SoundBank* soundBank, const GameData* models,
                  GUIMenuWindowManager* manager)
        : GUIMenuWindow(menuKind, parent, engine, soundBank, models, manager) {}

    void Hide() override {
        Base::Hide();
        HideMenu();
    }

protected:
    // Clears the result and runs the shared update; true while the frame is on screen.
    bool BeginUpdate() {
        this->result = GameFramework::WindowResult::None;
        UpdateMenu();
        return IsFrameVisible();
    }
    // The player's input counts only while the window is shown, not while it fades away.
    bool Interactive() const { return IsMenuShown() && IsFrameVisible(); }
};

}  // namespace Dewdrop
