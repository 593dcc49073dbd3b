#pragma once

#include "framework/GUIScreenWindowBase.h"

namespace GameFramework {

// Asks whether to leave the level for the main menu.
class GUIGameLogicMenuExitWindowBase : public GUIScreenWindowBase {
public:
    ~GUIGameLogicMenuExitWindowBase() override;

    virtual void Show() { shown = true; }
};

}  // namespace GameFramework
