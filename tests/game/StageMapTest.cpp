/*
 * Tests StageMap, which holds one mark per level grouped into stages. It tracks the chosen mark,
 * reveals the marks ahead with timed fades and writes choices into a Profile. The fixture builds a
 * new profile in a temporary folder and a map of eight marks. Place sets the current and best
 * positions, Run steps the map in 50 ms frames, and States and Alphas gather per-mark values so
 * whole vectors can be compared. Show starts a reveal according to the origin, Update advances it,
 * and FinishReveal jumps to its end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/files/TempFolder.h"
#include "engine/kernel/MessageManager.h"
#include "game/Profile.h"
#include "game/StageMap.h"
#include "game/screens/GUIMapElement.h"

using Dewdrop::GUIMapElement;
using Dewdrop::MapMarkRecord;
using Dewdrop::StageMap;
using GameFramework::StartGameOrigin;

namespace {

// Stage 0: levels 0 to 2; stage 1: levels 0 to 2; stage 2: levels 0 and 1 (8 marks).
std::vector<MapMarkRecord> Map() {
    // Each CheckPoint record starts the next stage at level 0. With this list, index 3 is stage 1
    // level 0, index 6 is stage 2 level 0, and index 7 is stage 2 level 1.
    const std::vector<std::uint32_t> kinds{0, 3, 3, 2, 3, 3, 2, 1};
    std::vector<MapMarkRecord> marks;
    unsigned stage = 0, level = 0;
    for (std::uint32_t kind : kinds) {
        if (kind == MapMarkRecord::CheckPoint) {
            ++stage;
            level = 0;
        }
        MapMarkRecord r;
        r.kind = kind;
        r.stage = stage;
        r.level = level++;
        marks.push_back(r);
    }
    return marks;
}

class StageMapTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the folder and the log exist before the profile
    // that uses them is created here.
    StageMapTest() : profile(&log, user.path) { profile.Create(u"Ann"); }
    void Place(unsigned stage, unsigned level, unsigned bestStage, unsigned bestLevel) {
        profile.currentStage = stage;
        profile.currentLevel = level;
        profile.bestStage = bestStage;
        profile.bestLevel = bestLevel;
    }
    // Runs the reveal for the time given, in 50 ms frames.
    void Run(float seconds) {
        // 0.15 s gives lround(3.0) = 3 frames. Rounding keeps a quotient like 2.9999 from losing a
        // frame.
        for (long i = std::lround(seconds / 0.05f); i > 0; --i) {
            map.Update(0.05f, &profile);
        }
    }
    std::vector<int> States() const {
        std::vector<int> s;
        for (const auto& m : map.GetMarks()) {
            s.push_back(m.state);
        }
        return s;
    }
    std::vector<float> Alphas() const {
        std::vector<float> a;
        for (const auto& m : map.GetMarks()) {
            a.push_back(m.alpha);
        }
        return a;
    }

    TempFolder user;
    VarnelEngine::MessageManager log{"", "", "test", false, false};
    Dewdrop::Profile profile;
    StageMap map{Map()};
};

// Short names for the mark states, so the expected vectors below fit on one line.
constexpr int F = GUIMapElement::Finished, C = GUIMapElement::Current, A = GUIMapElement::Ahead;

TEST_F(StageMapTest, AChoiceBeyondTheBestLevelTakesTheBestOne) {
    struct Case {
        unsigned stage, level;
        unsigned wantStage, wantLevel;
        int mark;
    };
    // The best position is stage 1 level 1, which is mark 4. Choosing 2-1 or 1-2 lies past it and
    // is clamped to 1-1. Choosing 1-0 selects mark 3, and 0-2 selects mark 2.
    Place(0, 0, 1, 1);
    for (const Case& c : {Case{2, 1, 1, 1, 4}, Case{1, 2, 1, 1, 4}, Case{1, 0, 1, 0, 3},
                          Case{0, 2, 0, 2, 2}, Case{1, 1, 1, 1, 4}}) {
        map.Choose(c.stage, c.level, &profile);
        EXPECT_EQ(map.GetChosen(), c.mark) << c.stage << "-" << c.level;
        EXPECT_EQ(profile.currentStage, c.wantStage);
        EXPECT_EQ(profile.currentLevel, c.wantLevel);
    }
    // The last choice, 1-1 at mark 4, leaves the marks before it finished and the marks after it
    // ahead.
    EXPECT_EQ(States(), (std::vector<int>{F, F, F, F, C, A, A, A}));
    // The choice is saved with the profile.
    Dewdrop::Profile again(&log, user.path);
    again.Load(profile.GetFileName());
    EXPECT_EQ(again.currentStage, 1u);
    EXPECT_EQ(again.currentLevel, 1u);
}

TEST_F(StageMapTest, MarksAheadOfTheChoiceLightUpOneAfterAnother) {
    // The current position is mark 3 and the best is stage 1 level 2, which is mark 5.
    Place(1, 0, 1, 2);
    map.Show(StartGameOrigin::Menus, &profile);
    EXPECT_EQ(map.GetChosen(), 3);
    EXPECT_TRUE(map.IsRevealing());
    // Marks up to the chosen one are lit, and every later mark starts dark.
    EXPECT_EQ(Alphas(), (std::vector<float>{1, 1, 1, 1, 0, 0, 0, 0}));
    Run(0.15f);
    // Each mark fades in over 0.3 s and the next one starts 0.15 s later. At 0.15 s mark 4 is half
    // lit and mark 5 has not begun.
    EXPECT_NEAR(map.GetMarks()[4].alpha, 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(map.GetMarks()[5].alpha, 0.0f);
    Run(0.15f);
    EXPECT_FLOAT_EQ(map.GetMarks()[4].alpha, 1.0f);
    EXPECT_NEAR(map.GetMarks()[5].alpha, 0.5f, 0.01f);
    Run(0.6f);  // the last mark starts at 0.45 s and is lit at 0.75 s
    EXPECT_FALSE(map.IsRevealing());
    EXPECT_EQ(Alphas(), (std::vector<float>(8, 1.0f)));
    for (const auto& m : map.GetMarks()) {
        // After a reveal from the menus, every mark can be clicked.
        EXPECT_TRUE(m.enabled);
    }
}

TEST_F(StageMapTest, AfterALevelTheNewLevelIsReachedAlongThePathAndMarksCannotBeChosen) {
    for (StartGameOrigin mode : {StartGameOrigin::AfterLevel, StartGameOrigin::AfterStage}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // Current and best both sit on the first level of stage 1, so that level has just been
        // reached.
        Place(1, 0, 1, 0);  // stage 0 just finished
        map.Show(mode, &profile);
        EXPECT_FALSE(map.AreMarksClickable());
        EXPECT_TRUE(map.IsRevealFlagSet());
        // Unlike a reveal from the menus, the mark of the new level, index 3, also starts dark.
        EXPECT_EQ(Alphas(), (std::vector<float>{1, 1, 1, 0, 0, 0, 0, 0}));
        // The map changes its choice only once that mark is lit, and the reveal flag clears at the
        // same moment.
        Run(0.35f);  // the check point is lit: the new level is chosen
        EXPECT_FALSE(map.IsRevealFlagSet());
        EXPECT_EQ(map.GetChosen(), 3);
        EXPECT_EQ(States(), (std::vector<int>{F, F, F, C, A, A, A, A}));
        EXPECT_EQ(Alphas(), (std::vector<float>{1, 1, 1, 1, 0, 0, 0, 0}));
        // After the first pass, mark 4 stays dark for another 0.5 s.
        Run(0.5f);  // the pause before the second pass
        EXPECT_FLOAT_EQ(map.GetMarks()[4].alpha, 0.0f);
        Run(1.0f);
        EXPECT_FALSE(map.IsRevealing());
        EXPECT_EQ(Alphas(), (std::vector<float>(8, 1.0f)));
        for (const auto& m : map.GetMarks()) {
            // A reveal after a level leaves every mark unclickable.
            EXPECT_FALSE(m.enabled);
        }
        // The reveal changes only what is shown; the profile's position stays where Place put it.
        EXPECT_EQ(profile.currentStage, 1u);
        EXPECT_EQ(profile.currentLevel, 0u);
    }
}

TEST_F(StageMapTest, FinishingTheRevealAtOnceEndsWhereTheRevealWouldHaveEnded) {
    Place(1, 0, 1, 0);
    map.Show(StartGameOrigin::AfterLevel, &profile);
    Run(0.1f);
    // FinishReveal skips the remaining time but ends with the same choice, states and alphas as a
    // full run.
    map.FinishReveal(&profile);
    EXPECT_FALSE(map.IsRevealing());
    EXPECT_EQ(map.GetChosen(), 3);
    EXPECT_EQ(States(), (std::vector<int>{F, F, F, C, A, A, A, A}));
    EXPECT_EQ(Alphas(), (std::vector<float>(8, 1.0f)));
    EXPECT_EQ(profile.currentStage, 1u);
    EXPECT_EQ(profile.currentLevel, 0u);
}

TEST_F(StageMapTest, ReplayingAnEarlierLevelChoosesTheCurrentOneWithoutTheNewLevelReveal) {
    // The current position, 0-2, is behind the best, 2-1, so no new level was reached and the
    // reveal flag stays clear.
    Place(0, 2, 2, 1);
    map.Show(StartGameOrigin::AfterLevel, &profile);
    EXPECT_FALSE(map.IsRevealFlagSet());
    EXPECT_EQ(map.GetChosen(), 2);
    // Levels the map has no mark for stand on the last mark before them.
    EXPECT_EQ(map.IndexOf(2, 0), 6);
    EXPECT_EQ(map.IndexOf(1, 7), 5);
    EXPECT_EQ(map.IndexOf(9, 0), 7);
}

}  // namespace
