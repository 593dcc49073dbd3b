#pragma once

#include <string>

#include "framework/GUIScreenWindowBase.h"

namespace GameFramework {

// Where the rename window was opened from.
enum class RenameProfileOrigin { NameConflict = 0, ProfileList = 1 };

// Renames a profile: the selected name from the profile list; an empty one after a name
// conflict.
class GUIRenameProfileWindowBase : public GUIScreenWindowBase {
public:
    ~GUIRenameProfileWindowBase() override;

    virtual void Show(RenameProfileOrigin mode, const std::u16string& name) {
        this->mode = mode;
        this->name = name;
        shown = true;
    }
    RenameProfileOrigin GetMode() const { return mode; }
    const std::u16string& GetName() const { return name; }

protected:
    RenameProfileOrigin mode = RenameProfileOrigin::NameConflict;
    std::u16string name{};
};

}  // namespace GameFramework
