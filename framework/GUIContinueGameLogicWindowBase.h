#pragma once

#include "framework/GUIScreenWindowBase.h"

namespace GameFramework {

// Offers to continue the game in progress or start anew.
class GUIContinueGameLogicWindowBase : public GUIScreenWindowBase {
public:
    ~GUIContinueGameLogicWindowBase() override;

    virtual void Show() { shown = true; }
};

}  // namespace GameFramework
