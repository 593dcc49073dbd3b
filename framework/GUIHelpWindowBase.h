#pragma once

#include "framework/GUIScreenWindowBase.h"

namespace GameFramework {

// The help screen: how to play, then the credits. Opened over a level it reports Resume.
class GUIHelpWindowBase : public GUIScreenWindowBase {
public:
    ~GUIHelpWindowBase() override;

    virtual void Show() { shown = true; }
    virtual void ShowOverLevel() { shown = true; }
};

}  // namespace GameFramework
