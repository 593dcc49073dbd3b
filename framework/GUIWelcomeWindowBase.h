#pragma once

#include "framework/GUIScreenWindowBase.h"

namespace GameFramework {

// Greets a player who has no profile yet.
class GUIWelcomeWindowBase : public GUIScreenWindowBase {
public:
    ~GUIWelcomeWindowBase() override;

    virtual void Show() { shown = true; }
};

}  // namespace GameFramework
