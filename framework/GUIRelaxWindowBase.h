#pragma once

#include "framework/GUIScreenWindowBase.h"

namespace GameFramework {

// Offers the relax mode after a lost game.
class GUIRelaxWindowBase : public GUIScreenWindowBase {
public:
    ~GUIRelaxWindowBase() override;

    virtual void Show() { shown = true; }
};

}  // namespace GameFramework
