#pragma once

#include "framework/GUIScreenWindowBase.h"

namespace GameFramework {

// Tells that a name is taken. origin: 3 from new profile, 4 from rename profile.
class GUIProfileNameConflictWindowBase : public GUIScreenWindowBase {
public:
    ~GUIProfileNameConflictWindowBase() override;

    virtual void Show(int origin) {
        this->origin = origin;
        shown = true;
    }
    int GetOrigin() const { return origin; }

protected:
    int origin = 0;
};

}  // namespace GameFramework
