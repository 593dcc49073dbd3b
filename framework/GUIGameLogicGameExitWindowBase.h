#pragma once

#include "framework/GUIScreenWindowBase.h"

namespace GameFramework {

// Asks whether to quit the program from inside a level.
class GUIGameLogicGameExitWindowBase : public GUIScreenWindowBase {
public:
    ~GUIGameLogicGameExitWindowBase() override;

    virtual void Show() { shown = true; }
};

}  // namespace GameFramework
