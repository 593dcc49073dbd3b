#pragma once

#include "framework/GUIScreenWindowBase.h"

namespace GameFramework {

// The story introduction, shown once per profile.
class GUIIntroductionWindowBase : public GUIScreenWindowBase {
public:
    ~GUIIntroductionWindowBase() override;

    virtual void Show() { shown = true; }
};

}  // namespace GameFramework
