#pragma once

#include "framework/GUIScreenWindowBase.h"

namespace GameFramework {

// Where the upgrade window was opened from.
enum class UpgradeOrigin { MainMenu = 2, AfterLevel = 7 };

// The upgrade of the menu scenery. It leaves with ToMainMenu or ToStageComplete.
class GUIUpgradeWindowBase : public GUIScreenWindowBase {
public:
    ~GUIUpgradeWindowBase() override;

    virtual void Open(UpgradeOrigin value) {
        result = WindowResult::None;
        origin = value;
        shown = true;
    }
    UpgradeOrigin GetOrigin() const { return origin; }

protected:
    UpgradeOrigin origin = UpgradeOrigin::MainMenu;
};

}  // namespace GameFramework
