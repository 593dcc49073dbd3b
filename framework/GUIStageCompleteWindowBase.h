#pragma once

#include "framework/GUIScreenWindowBase.h"

namespace GameFramework {

// The stage-complete step. It has nothing to show: showing it arms a flag, and its next
// Update reports Done, so the step is handled one frame after it was entered.
class GUIStageCompleteWindowBase : public GUIScreenWindowBase {
public:
    ~GUIStageCompleteWindowBase() override;

    virtual void Show() {
        armed = true;
        shown = true;
    }
    void Update() override {
        result = WindowResult::None;
        if (armed) {
            armed = false;
            result = WindowResult::Done;
        }
    }

protected:
    bool armed = false;
};

}  // namespace GameFramework
