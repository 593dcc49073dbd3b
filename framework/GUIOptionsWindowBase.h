#pragma once

#include "framework/GUIScreenWindowBase.h"

namespace GameFramework {

// Video and sound options.
class GUIOptionsWindowBase : public GUIScreenWindowBase {
public:
    ~GUIOptionsWindowBase() override;

    virtual void Show() { shown = true; }
};

}  // namespace GameFramework
