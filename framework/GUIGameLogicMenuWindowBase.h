/*
 * Declares the in-level menu screen; showing it takes no arguments.
 */
#pragma once

#include "framework/GUIScreenWindowBase.h"

namespace GameFramework {

// The in-level menu.
class GUIGameLogicMenuWindowBase : public GUIScreenWindowBase {
public:
    ~GUIGameLogicMenuWindowBase() override;

    virtual void Show() { shown = true; }
};

}  // namespace GameFramework
