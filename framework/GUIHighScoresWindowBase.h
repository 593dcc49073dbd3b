#pragma once

#include "framework/GUIScreenWindowBase.h"

namespace GameFramework {
struct HighScoreEntry;
}  // namespace GameFramework

namespace GameFramework {

// Where the high-score table was opened from.
enum class HighScoresOrigin { MainMenu = 2, GameComplete = 9, GameOver = 10 };

// The high-score table: without an entry from the main menu, with the new entry after the game
// is complete or over.
class GUIHighScoresWindowBase : public GUIScreenWindowBase {
public:
    ~GUIHighScoresWindowBase() override;

    virtual void Show(HighScoresOrigin mode, const HighScoreEntry* entry) {
        this->mode = mode;
        this->entry = entry;
        shown = true;
    }
    HighScoresOrigin GetMode() const { return mode; }
    const HighScoreEntry* GetEntry() const { return entry; }

protected:
    HighScoresOrigin mode = HighScoresOrigin::MainMenu;
    const HighScoreEntry* entry{};
};

}  // namespace GameFramework
