#pragma once

#include <string>
#include <vector>

#include "framework/GUIScreenWindowBase.h"

namespace GameFramework {

// Video and sound options. The window edits a copy of the video settings and applies it only
// on request; volumes change at once and are put back on cancel.
class GUIOptionsWindowBase : public GUIScreenWindowBase {
public:
    // A window size offered to the player, as "width" + "x" + "height".
    struct Resolution {
        std::string text;
        int width = 0;
        int height = 0;
    };

    ~GUIOptionsWindowBase() override;

    virtual void Show() { shown = true; }
    // Writes the chosen mode and fullscreen into the configuration when they changed.
    virtual void Apply() {}
    virtual void ResetToDefaults() {}
    virtual void RestoreVolumes() {}

    // Adds a size unless it is listed; the list stays sorted by width, then height.
    void AddResolution(int width, int height);
    // The entry of that size, or -1.
    int FindResolution(int width, int height) const;

    const std::vector<Resolution>& GetResolutions() const { return resolutions; }
    int GetResolutionIndex() const { return resolutionIndex; }
    bool IsFullscreen() const { return fullscreen; }
    int GetColourDepth() const { return colourDepth; }

protected:
    std::vector<Resolution> resolutions;
    int resolutionIndex = 0;
    bool fullscreen = false;
    int colourDepth = 32;
    float savedSoundVolume = 1;
    float savedMusicVolume = 1;
};

}  // namespace GameFramework
