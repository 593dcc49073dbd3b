#pragma once

namespace GameFramework {
class SoundBank;
}  // namespace GameFramework

namespace Dewdrop {

class GUIControl;

// A sound and a music volume scroll bar that set the bank's volumes as they move. While the
// sound bar is held, the sample sound plays so the player hears the level.
class VolumeSliders {
public:
    static constexpr unsigned kPositions = 1001;
    static constexpr int kStep = 30;
    static constexpr int kSampleSound = 0;

    // Either bar may be null; the bars get their positions and step here.
    VolumeSliders(GameFramework::SoundBank* soundBank, GUIControl* soundBar, GUIControl* musicBar);

    // The bars from the bank's volumes.
    void Load();
    // Each frame while the window is on screen.
    void Update();
    // Stops the sample sound when it still plays.
    void Release();

    static unsigned ValueFor(float volume);

private:
    GameFramework::SoundBank* soundBank;
    GUIControl* soundBar;
    GUIControl* musicBar;
    bool sampleHeld = false;
};

}  // namespace Dewdrop
