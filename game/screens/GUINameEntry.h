#pragma once

#include <functional>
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
    // A player on a controller alone cannot type: the first controller button pressed on an
    // empty box puts the default name in (with " 2", " 3"... while taken), ready to accept.
    // True when it did.
    static bool OfferDefault(GUIControl& editBox, bool padPressed, const std::u16string& base,
                             const std::function<bool(const std::u16string&)>& taken);
    static std::u16string FreeName(const std::u16string& base,
                                   const std::function<bool(const std::u16string&)>& taken);
};

}  // namespace Dewdrop
