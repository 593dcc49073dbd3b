#pragma once

#include "framework/GUIScreenWindowBase.h"

namespace GameFramework {

// Where the name conflict window was opened from.
enum class NameConflictOrigin { NewProfile = 3, RenameProfile = 4 };

// Tells that a name is taken.
class GUIProfileNameConflictWindowBase : public GUIScreenWindowBase {
public:
    ~GUIProfileNameConflictWindowBase() override;

    virtual void Show(NameConflictOrigin origin) {
        this->origin = origin;
        shown = true;
    }
    NameConflictOrigin GetOrigin() const { return origin; }

protected:
    NameConflictOrigin origin = NameConflictOrigin::NewProfile;
};

}  // namespace GameFramework
