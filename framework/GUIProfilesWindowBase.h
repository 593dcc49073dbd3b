#pragma once

#include <string>

#include "framework/GUIScreenWindowBase.h"

namespace GameFramework {

// The profile list. The flow reads the selected profile's name from it.
class GUIProfilesWindowBase : public GUIScreenWindowBase {
public:
    ~GUIProfilesWindowBase() override;

    virtual void Show() { shown = true; }
    const std::u16string& GetSelectedName() const { return selectedName; }
    void SetSelectedName(const std::u16string& value) { selectedName = value; }

protected:
    std::u16string selectedName;
};

}  // namespace GameFramework
