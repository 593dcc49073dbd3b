#pragma once

#include "framework/GUIScreenWindowBase.h"

namespace GameFramework {

// Shown after the last level of the game; the first completion of a profile has its own
// variant.
class GUIGameCompleteWindowBase : public GUIScreenWindowBase {
public:
    ~GUIGameCompleteWindowBase() override;

    virtual void Show() { shown = true; }
    void SetFirstCompletion(bool value) { firstCompletion = value; }
    bool IsFirstCompletion() const { return firstCompletion; }

protected:
    bool firstCompletion = false;
};

}  // namespace GameFramework
