#pragma once

#include "framework/GUIScreenWindowBase.h"

namespace GameFramework {

// The first screen: the publisher's logo.
class GUILogosWindowBase : public GUIScreenWindowBase {
public:
    ~GUILogosWindowBase() override;

    virtual void Show() { shown = true; }
};

}  // namespace GameFramework
