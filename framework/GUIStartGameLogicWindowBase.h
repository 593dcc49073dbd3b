#pragma once

#include "framework/GUIScreenWindowBase.h"

namespace GameFramework {

// Shows where the next level lies before it starts. mode: 2 from the menus, 6 from continue game, 7
// after a level, 8 after a stage.
class GUIStartGameLogicWindowBase : public GUIScreenWindowBase {
public:
    ~GUIStartGameLogicWindowBase() override;

    virtual void Show(int mode) {
        this->mode = mode;
        shown = true;
    }
    int GetMode() const { return mode; }

protected:
    int mode = 0;
};

}  // namespace GameFramework
