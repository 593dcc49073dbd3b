#pragma once

#include "framework/GUIScreenWindowBase.h"

namespace GameFramework {

// Shown over the level while it is paused.
class GUIGameLogicPauseWindowBase : public GUIScreenWindowBase {
public:
    ~GUIGameLogicPauseWindowBase() override;

    virtual void Show() { shown = true; }
};

}  // namespace GameFramework
