#pragma once

#include "framework/GUIScreenWindowBase.h"

namespace GameFramework {

// Shown when a level is lost.
class GUIGameOverWindowBase : public GUIScreenWindowBase {
public:
    ~GUIGameOverWindowBase() override;

    virtual void Show() { shown = true; }
};

}  // namespace GameFramework
