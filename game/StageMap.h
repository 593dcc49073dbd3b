#pragma once

#include <vector>

#include "framework/GUIStartGameLogicWindowBase.h"
#include "game/MapFile.h"

namespace GameFramework {
class ProfileBase;
}  // namespace GameFramework

namespace Dewdrop {

// What the stage map shows, free of any drawing: the state, fade and clickability of every
// mark, the level choice and the reveal that lights the path mark by mark.
class StageMap {
public:
    static constexpr float kRevealStep = 0.15f;
    static constexpr float kRevealFade = 0.3f;
    static constexpr float kSecondPassPause = 0.6f;

    struct Mark {
        std::uint32_t kind = MapMarkRecord::Path;
        unsigned stage = 0;
        unsigned level = 0;
        int state = 0;  // the GUIMapElement states
        float alpha = 1;
        bool enabled = true;
    };

    explicit StageMap(const std::vector<MapMarkRecord>& records);

    // After a level or a stage the newly reached level (the profile's current one, when it is also
    // its best) is revealed from the level before it; otherwise the current level is chosen and the
    // marks ahead of it are lit.
    void Show(GameFramework::StartGameOrigin mode, GameFramework::ProfileBase* profile);
    // A level beyond the profile's best becomes the best; the profile's current level
    // becomes the choice and is saved. Ends any reveal: every mark is shown.
    void Choose(unsigned stage, unsigned level, GameFramework::ProfileBase* profile);
    void Update(float dt, GameFramework::ProfileBase* profile);
    // Runs the reveal to its end at once (the player clicked during it).
    void FinishReveal(GameFramework::ProfileBase* profile);

    // The mark standing for the level: its own, else the last one before it (0 without).
    int IndexOf(unsigned stage, unsigned level) const;

    const std::vector<Mark>& GetMarks() const { return marks; }
    int GetChosen() const { return chosen; }
    bool IsRevealing() const { return revealing; }
    bool IsRevealFlagSet() const { return revealFlag; }
    // Marks can be chosen (not after a level or a stage).
    bool AreMarksClickable() const { return clickable; }
    float GetRevealTimer() const { return revealTimer; }

private:
    void SetStates(int chosenIndex);
    void StartReveal(int from, float delay);
    void EnableMarks(bool enabled);

    std::vector<Mark> marks;
    int chosen = 0;
    bool clickable = true;
    bool revealing = false;
    bool revealFlag = false;
    int revealFrom = 0;
    int revealStop = -1;
    float revealTimer = 0;
};

}  // namespace Dewdrop
