#pragma once

#include <string>

namespace Dewdrop {

class GUIControl;

// The rules of the name edit boxes (welcome, new profile, rename profile).
class GUINameEntry {
public:
    // Without leading and trailing white space (iswspace).
    static std::u16string Trim(const std::u16string& text);
    // Equal ignoring letter case, as profile names are compared.
    static bool SameName(const std::u16string& a, const std::u16string& b);
    // Enables "OK" only for a name that is not blank; returns the trimmed name.
    static std::u16string Refresh(const GUIControl& editBox, GUIControl& ok);
    // "OK" clicked, or "ENTER" pressed while "OK" is not disabled.
    static bool Accepted(const GUIControl& ok, bool enterPressed);
};

}  // namespace Dewdrop
