#pragma once

#include "framework/GUIScreenWindowBase.h"

namespace GameFramework {

// Creates a profile. mode: 1 from the profile list or after a deletion, 0 otherwise.
class GUINewProfileWindowBase : public GUIScreenWindowBase {
public:
    ~GUINewProfileWindowBase() override;

    virtual void Show(int mode) {
        this->mode = mode;
        shown = true;
    }
    int GetMode() const { return mode; }

protected:
    int mode = 0;
};

}  // namespace GameFramework
