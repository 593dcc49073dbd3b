#pragma once

#include "framework/GUIScreenWindowBase.h"

namespace GameFramework {

// Shown over the level when it is won. The game hands it the level's facts before it shows.
class GUILevelCompleteWindowBase : public GUIScreenWindowBase {
public:
    ~GUILevelCompleteWindowBase() override;

    virtual void Show() { shown = true; }
    virtual void SetLevel(unsigned stage, unsigned level, int scorePotential, bool relaxMode) {
        this->stage = stage;
        this->level = level;
        this->scorePotential = scorePotential;
        this->relaxMode = relaxMode;
    }

    unsigned GetStage() const { return stage; }
    unsigned GetLevel() const { return level; }
    int GetScorePotential() const { return scorePotential; }
    bool IsRelaxMode() const { return relaxMode; }

protected:
    unsigned stage = 0;
    unsigned level = 0;
    int scorePotential = 0;
    bool relaxMode = false;
};

}  // namespace GameFramework
