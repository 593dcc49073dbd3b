/*
 * Declares the main menu's screen base, whose Show only marks the screen shown.
 */
#pragma once

#include "framework/GUIScreenWindowBase.h"

namespace GameFramework {

// The main menu.
class GUIMainMenuWindowBase : public GUIScreenWindowBase {
public:
    ~GUIMainMenuWindowBase() override;

    virtual void Show() { shown = true; }
};

}  // namespace GameFramework
