#pragma once

#include "framework/GUIScreenWindowBase.h"

namespace GameFramework {

// Where the exit window was opened from.
enum class ExitOrigin { Welcome = 1, MainMenu = 2, NewProfile = 3 };

// Asks whether to quit; "no" leads back to where it was opened from.
class GUIExitWindowBase : public GUIScreenWindowBase {
public:
    ~GUIExitWindowBase() override;

    virtual void Show(ExitOrigin origin) {
        this->origin = origin;
        shown = true;
    }
    ExitOrigin GetOrigin() const { return origin; }

protected:
    ExitOrigin origin = ExitOrigin::MainMenu;
};

}  // namespace GameFramework
