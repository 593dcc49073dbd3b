#pragma once

#include <string>

namespace Dewdrop {

// What the menu windows need from the menu background: the title panel they raise over a
// running level, the title printer and the fade back to the menus. The background window
// implements it; tests put a stand-in in its place.
class GUIMenuBackground {
public:
    virtual ~GUIMenuBackground() = default;

    virtual bool IsTitlePanelUp() const = 0;
    virtual bool IsTitlePanelVisible() const = 0;
    virtual bool IsTitlePanelJustUp() const = 0;
    virtual void ClearTitlePanelJustUp() = 0;
    virtual void RaiseTitlePanel() = 0;
    virtual void LowerTitlePanel() = 0;
    // Types a window's title into the title panel.
    virtual void PrintTitle(const std::u16string& title) = 0;
    virtual void ShowBackground() = 0;
    virtual bool IsFadeDone() const = 0;
    // The level is about to be shown: the scenery fades out.
    virtual void HideBackground() {}
    // A newly reached stage: its pieces appear, with the reveal effect and the "upgrade"
    // sound, once the background has been shown again.
    virtual void StartReveal() {}
};

}  // namespace Dewdrop
