/*
 * Holds the stage map's marks without drawing: Show picks a start from how the map was opened,
 * Update fades marks in over time, and Choose fixes the current level and saves it. A reveal has
 * one or two passes: after a newly reached level it first runs from the mark before that level up
 * to it, then, once the level is chosen, from it to the last mark.
 */
#include "game/StageMap.h"

#include <algorithm>

#include "framework/ProfileBase.h"
#include "game/screens/GUIMapElement.h"

namespace Dewdrop {

namespace {

// Orders by stage, then level: (2, 0) is after (1, 9), and a level is never after itself.
bool After(unsigned s, unsigned l, unsigned bestStage, unsigned bestLevel) {
    return s > bestStage || (s == bestStage && l > bestLevel);
}

}  // namespace

StageMap::StageMap(const std::vector<MapMarkRecord>& records) {
    for (const MapMarkRecord& r : records) {
        Mark m;
        m.kind = r.kind;
        m.stage = r.stage;
        m.level = r.level;
        marks.push_back(m);
    }
}

int StageMap::IndexOf(unsigned stage, unsigned level) const {
    int found = 0;
    // Stops at the first mark past the level, so it relies on the marks being in stage and level
    // order; for marks (1,0), (1,1), (1,3) and level (1,2) it returns 1, and 0 when even the first
    // mark lies past it.
    for (int i = 0; i < int(marks.size()); ++i) {
        if (After(marks[i].stage, marks[i].level, stage, level)) {
            break;
        }
        found = i;
    }
    return found;
}

void StageMap::SetStates(int chosenIndex) {
    chosen = chosenIndex;
    for (int i = 0; i < int(marks.size()); ++i) {
        marks[i].state = i < chosen    ? GUIMapElement::Finished
                         : i == chosen ? GUIMapElement::Current
                                       : GUIMapElement::Ahead;
    }
}

void StageMap::EnableMarks(bool enabled) {
    for (Mark& m : marks) {
        m.enabled = enabled;
    }
}

void StageMap::Choose(unsigned stage, unsigned level, GameFramework::ProfileBase* profile) {
    // A choice past the profile's best is pulled back to the best level.
    if (profile && After(stage, level, profile->bestStage, profile->bestLevel)) {
        stage = profile->bestStage;
        level = profile->bestLevel;
    }
    SetStates(IndexOf(stage, level));
    for (Mark& m : marks) {
        m.alpha = 1;
    }
    EnableMarks(clickable);
    revealing = false;
    if (profile) {
        profile->currentStage = stage;
        profile->currentLevel = level;
        profile->Save();
    }
}

void StageMap::StartReveal(int from, float delay) {
    revealFrom = from;
    revealTimer = -delay;
    // There is nothing to reveal when from is the last mark; the timer starts at minus the delay,
    // so fading waits that long.
    revealing = from + 1 < int(marks.size());
    for (int i = from + 1; i < int(marks.size()); ++i) {
        marks[i].alpha = 0;
    }
}

void StageMap::Show(GameFramework::StartGameOrigin mode, GameFramework::ProfileBase* profile) {
    using GameFramework::StartGameOrigin;
    clickable = mode != StartGameOrigin::AfterLevel && mode != StartGameOrigin::AfterStage;
    revealFlag = false;
    revealStop = -1;
    if (marks.empty()) {
        revealing = false;
        return;
    }
    // Counts as newly reached only when opened after a level or stage with the current level equal
    // to the best.
    const bool newlyReached = !clickable && profile &&
                              profile->currentStage == profile->bestStage &&
                              profile->currentLevel == profile->bestLevel;
    const int best = profile ? IndexOf(profile->bestStage, profile->bestLevel) : 0;
    // best must be above 0 because the first pass starts from the mark before it.
    if (newlyReached && best > 0) {
        // The path from the level just finished to the new one lights up first; the new
        // level is chosen when the reveal gets there.
        revealFlag = true;
        revealStop = best;
        // SetStates only records best - 1 as chosen here; every mark is then drawn as finished
        // until the first pass arrives.
        SetStates(best - 1);
        for (Mark& m : marks) {
            m.alpha = 1;
            m.state = GUIMapElement::Finished;
        }
        EnableMarks(false);
        StartReveal(best - 1, 0);
        return;
    }
    Choose(profile ? profile->currentStage : 0, profile ? profile->currentLevel : 0, profile);
    StartReveal(chosen, 0);
}

void StageMap::Update(float dt, GameFramework::ProfileBase* profile) {
    if (!revealing) {
        return;
    }
    revealTimer += dt;
    const int last = revealFlag ? revealStop : int(marks.size()) - 1;
    for (int i = revealFrom + 1; i <= last; ++i) {
        // Each mark starts kRevealStep after the one before and takes kRevealFade to appear:
        // revealing from mark 2, mark 5 starts at 0.3 s and is full at 0.6 s; a negative timer
        // keeps marks at 0.
        const float start = kRevealStep * float(i - revealFrom - 1);
        marks[i].alpha = std::clamp((revealTimer - start) / kRevealFade, 0.0f, 1.0f);
    }
    // The last mark starts last, so once it is full the whole pass is done.
    if (marks[last].alpha < 1.0f) {
        return;
    }
    if (revealFlag) {
        // Arrived: the new level is chosen and the marks ahead of it light up after a pause.
        revealFlag = false;
        const Mark& stop = marks[revealStop];
        Choose(stop.stage, stop.level, profile);
        EnableMarks(false);
        StartReveal(chosen, kSecondPassPause);
        return;
    }
    revealing = false;
    EnableMarks(clickable);
}

void StageMap::FinishReveal(GameFramework::ProfileBase* profile) {
    // A reveal has at most two passes; each ends within one long step.
    constexpr float kLongStep = 1000.0f;
    // Each long step ends one pass, so two calls end any reveal; the bound of four only guards the
    // loop.
    for (int pass = 0; revealing && pass < 4; ++pass) {
        Update(kLongStep, profile);
    }
}

}  // namespace Dewdrop
