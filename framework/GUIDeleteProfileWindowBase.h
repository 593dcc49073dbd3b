#pragma once

#include <string>

#include "framework/GUIScreenWindowBase.h"

namespace GameFramework {

// Asks whether to delete the named profile.
class GUIDeleteProfileWindowBase : public GUIScreenWindowBase {
public:
    ~GUIDeleteProfileWindowBase() override;

    virtual void Show(const std::u16string& name) {
        this->name = name;
        shown = true;
    }
    const std::u16string& GetName() const { return name; }

protected:
    std::u16string name{};
};

}  // namespace GameFramework
