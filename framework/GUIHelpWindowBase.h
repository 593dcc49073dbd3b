#pragma once

#include "framework/GUIScreenWindowBase.h"

namespace GameFramework {

// The help (credits) screen.
class GUIHelpWindowBase : public GUIScreenWindowBase {
public:
    ~GUIHelpWindowBase() override;

    virtual void Show() { shown = true; }
};

}  // namespace GameFramework
