#pragma once

#include "framework/GUIScreenWindowBase.h"

namespace GameFramework {

// Asks whether to quit. origin: 1 from welcome, 2 from the main menu, 3 from new profile.
class GUIExitWindowBase : public GUIScreenWindowBase {
public:
    ~GUIExitWindowBase() override;

    virtual void Show(int origin) {
        this->origin = origin;
        shown = true;
    }
    int GetOrigin() const { return origin; }

protected:
    int origin = 0;
};

}  // namespace GameFramework
