#pragma once

#include "framework/GUIScreenWindowBase.h"

namespace GameFramework {

// The upgrade of the menu scenery. It is opened with an origin (2 from the main menu, 7
// after a level) and leaves with ToMainMenu or ToStageComplete.
class GUIUpgradeWindowBase : public GUIScreenWindowBase {
public:
    ~GUIUpgradeWindowBase() override;

    virtual void Open(int value) {
        result = WindowResult::None;
        origin = value;
        shown = true;
    }
    int GetOrigin() const { return origin; }

protected:
    int origin = 0;
};

}  // namespace GameFramework
