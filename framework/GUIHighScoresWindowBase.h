#pragma once

#include "framework/GUIScreenWindowBase.h"

namespace GameFramework {
struct HighScoreEntry;
}  // namespace GameFramework

namespace GameFramework {

// The high-score table. (2, none) from the main menu; (9, new entry) after the game is complete;
// (10, new entry) after game over.
class GUIHighScoresWindowBase : public GUIScreenWindowBase {
public:
    ~GUIHighScoresWindowBase() override;

    virtual void Show(int mode, const HighScoreEntry* entry) {
        this->mode = mode;
        this->entry = entry;
        shown = true;
    }
    int GetMode() const { return mode; }
    const HighScoreEntry* GetEntry() const { return entry; }

protected:
    int mode = 0;
    const HighScoreEntry* entry{};
};

}  // namespace GameFramework
