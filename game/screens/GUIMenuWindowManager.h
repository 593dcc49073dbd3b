#pragma once

namespace Dewdrop {

class GUIMenuBackground;

// Lets one menu window be on screen at a time: a window takes the slot when it starts to
// appear and gives it back once it has disappeared.
class GUIMenuWindowManager {
public:
    explicit GUIMenuWindowManager(GUIMenuBackground* background = nullptr);
    virtual ~GUIMenuWindowManager();

    GUIMenuWindowManager(const GUIMenuWindowManager&) = delete;
    GUIMenuWindowManager& operator=(const GUIMenuWindowManager&) = delete;

    GUIMenuBackground* background;
    // False until the background is idle after loading; the game frees it once then.
    bool slotFree = false;
};

}  // namespace Dewdrop
