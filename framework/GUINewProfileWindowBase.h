#pragma once

#include "framework/GUIScreenWindowBase.h"

namespace GameFramework {

// Where the new profile window was opened from: the profile list (also after a deletion),
// or elsewhere (the exit window, a name conflict).
enum class NewProfileOrigin { Elsewhere = 0, ProfileList = 1 };

// Creates a profile.
class GUINewProfileWindowBase : public GUIScreenWindowBase {
public:
    ~GUINewProfileWindowBase() override;

    virtual void Show(NewProfileOrigin mode) {
        this->mode = mode;
        shown = true;
    }
    NewProfileOrigin GetMode() const { return mode; }

protected:
    NewProfileOrigin mode = NewProfileOrigin::Elsewhere;
};

}  // namespace GameFramework
