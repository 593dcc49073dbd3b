#pragma once

#include <string>

#include "framework/GUIScreenWindowBase.h"

namespace GameFramework {

// Renames a profile. (1, selected name) from the profile list; (0, empty) after a name conflict.
class GUIRenameProfileWindowBase : public GUIScreenWindowBase {
public:
    ~GUIRenameProfileWindowBase() override;

    virtual void Show(int mode, const std::u16string& name) {
        this->mode = mode;
        this->name = name;
        shown = true;
    }
    int GetMode() const { return mode; }
    const std::u16string& GetName() const { return name; }

protected:
    int mode = 0;
    std::u16string name{};
};

}  // namespace GameFramework
