/*
 * Static helpers for the name edit boxes: trimming and comparing names, enabling OK, recognising
 * acceptance and filling in a free default name. A screen calls OfferDefault first, then Refresh
 * each update to get the trimmed name, then Accepted to decide whether to act on that name.
 */
#include "game/screens/GUINameEntry.h"

#include <cwctype>

#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIEditBox.h"
#include "framework/ProfileBase.h"
#include "game/GUIControl.h"

namespace Dewdrop {

std::u16string GUINameEntry::Trim(const std::u16string& text) {
    // iswspace takes a wint_t, so each UTF-16 unit is widened as it stands, one unit at a time.
    auto blank = [](char16_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; };
    std::size_t first = 0, last = text.size();
    while (first < last && blank(text[first])) {
        ++first;
    }
    // The condition last > first ends an all-blank string as empty: for u"   " first reaches 3 and
    // this loop never runs.
    while (last > first && blank(text[last - 1])) {
        --last;
    }
    return text.substr(first, last - first);
}

bool GUINameEntry::SameName(const std::u16string& a, const std::u16string& b) {
    using GameFramework::ProfileBase;
    // Both sides pass through NormalizeName and then LowerName, so they compare in the same form
    // that profile names are compared in.
    return ProfileBase::LowerName(ProfileBase::NormalizeName(a)) ==
           ProfileBase::LowerName(ProfileBase::NormalizeName(b));
}

std::u16string GUINameEntry::Refresh(const GUIControl& editBox, GUIControl& ok) {
    // A control without an edit box yields an empty name, and that also disables OK below.
    std::u16string name = editBox.GetEditBox() ? Trim(editBox.GetEditBox()->GetText()) : u"";
    if (ok.GetButton()) {
        ok.GetButton()->SetEnabled(!name.empty());
    }
    return name;
}

bool GUINameEntry::Accepted(const GUIControl& ok, bool enterPressed) {
    const VarnelEngine::GUIButton* button = ok.GetButton();
    if (!button) {
        return false;
    }
    // A click counts whatever the button's state. ENTER counts only while OK is not Disabled,
    // which Refresh sets for a blank name.
    return button->clicked ||
           (enterPressed && button->GetButtonState() != VarnelEngine::GUIButton::Disabled);
}

std::u16string GUINameEntry::FreeName(const std::u16string& base,
                                      const std::function<bool(const std::u16string&)>& taken) {
    std::u16string name = base;
    // Tries base, then "base 2", "base 3" and so on up to "base 999". With no taken callback, base
    // comes back as is. After 999 the last candidate is returned even if it is taken.
    for (int n = 2; taken && taken(name) && n < 1000; ++n) {
        const std::string number = std::to_string(n);
        // The digits are ASCII, so copying the chars into char16_t units converts them exactly.
        name = base + u" " + std::u16string(number.begin(), number.end());
    }
    return name;
}

bool GUINameEntry::OfferDefault(GUIControl& editBox, bool padPressed, const std::u16string& base,
                                const std::function<bool(const std::u16string&)>& taken) {
    VarnelEngine::GUIEditBox* box = editBox.GetEditBox();
    // Only a pad press on a box that is blank after trimming, with a base that is not blank, fills
    // the box. Typed text is never replaced.
    if (!padPressed || !box || !Trim(box->GetText()).empty() || Trim(base).empty()) {
        return false;
    }
    // The base is trimmed before numbering, so u" Player " becomes u"Player 2" while u"Player" is
    // taken.
    box->SetText(FreeName(Trim(base), taken));
    return true;
}

}  // namespace Dewdrop
