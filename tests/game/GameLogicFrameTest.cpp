/*
 * Drives the game screen's frame-based GUI pieces with fixed 0.01 s steps and checks their timing.
 * It covers the mana bar's fill rate, the floating score texts' growth, rise, fade and removal,
 * how one step's scores merge, and the mana effect's curve. Each piece moves only through its own
 * Update(dt), so elapsed time is frames × kDt. The cascade test holds two rules at once: merging
 * keeps the total points shown, and no three texts ever overlap one another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>

#include "game/GUICollectionOfManaEffect.h"
#include "game/GUIGameLogicProgress.h"
#include "game/GUIGameLogicTextManager.h"

using namespace Dewdrop;

namespace {
constexpr float kDt = 0.01f;
}

TEST(GameLogicFrameTest, ManaBarTakesFourSecondsFromHalfToNineTenths) {
    GUIGameLogicProgress bar;
    // Going from 0.5 to 0.9 in about four seconds is a rate of about 0.1 per second, near 400
    // frames; the 1000-frame cap ends the loop if the bar never arrives.
    bar.Set(0.5f);
    bar.SetTarget(0.9f);
    int frames = 0;
    while (bar.GetValue() < 0.9f && frames < 1000) {
        bar.Update(kDt);
        ++frames;
    }
    EXPECT_NEAR(frames * kDt, 4.0f, 0.02f);
    EXPECT_FLOAT_EQ(bar.Update(kDt), 0.0f);  // stops at the target
    EXPECT_NEAR(bar.GetCut(), 0.1f, 1e-5f);
    // Damaged counts (no mana needed) never push the bar out of range.
    bar.SetTarget(std::numeric_limits<float>::infinity());
    bar.Set(-3.0f);
    EXPECT_FLOAT_EQ(bar.GetValue(), 0.0f);
}

// At 0.01 s frames: after 0.2 s the text has grown to size 22 without moving. After a further 1 s
// it has risen 35 px at full alpha. About 0.25 s later it is half faded, and within 0.26 s more it
// is removed.
TEST(GameLogicFrameTest, FloatingScoreGrowsRisesFadesAndDies) {
    GUIGameLogicTextManager texts;
    GUIGameLogicText& text = texts.Add(10, 400.0f, 300.0f);
    EXPECT_EQ(text.GetText(), "+10");
    for (int i = 0; i < 20; ++i) {
        texts.Update(kDt);
    }
    EXPECT_NEAR(text.GetFontSize(), 22.0f, 1e-3f);
    EXPECT_NEAR(text.GetY(), 300.0f, 1e-3f);
    for (int i = 0; i < 100; ++i) {
        texts.Update(kDt);
    }
    EXPECT_NEAR(text.GetY(), 335.0f, 0.1f);  // 1 s of rising
    EXPECT_NEAR(text.GetAlpha(), 1.0f, 1e-3f);
    for (int i = 0; i < 25; ++i) {
        texts.Update(kDt);
    }
    EXPECT_NEAR(texts.GetTexts()[0]->GetAlpha(), 0.5f, 0.03f);
    for (int i = 0; i < 26; ++i) {
        texts.Update(kDt);
    }
    EXPECT_TRUE(texts.GetTexts().empty());
}

TEST(GameLogicFrameTest, ScoresOfOneStepMergeIntoSumsWhereTheyWouldOverlap) {
    GUIGameLogicTextManager texts;
    // A group of four cells 40 px apart and a lone cell far to the right.
    texts.AddStep(
        {{10, 300, 300}, {10, 340, 300}, {110, 320, 320}, {10, 360, 300}, {10, 600, 300}});
    // The first four scores lie within 40 px of one another and merge into 10 + 10 + 110 + 10 =
    // 140 at the mean position ((300+340+320+360)/4, (300+300+320+300)/4) = (330, 305).
    ASSERT_EQ(texts.GetTexts().size(), 2u);
    const GUIGameLogicText& sum = *texts.GetTexts()[0];
    EXPECT_EQ(sum.GetText(), "+140");
    EXPECT_NEAR(sum.GetX(), 330.0f, 1e-3f);
    EXPECT_NEAR(sum.GetY(), 305.0f, 1e-3f);
    // The score at x 600 is too far away and stays on its own.
    EXPECT_EQ(texts.GetTexts()[1]->GetText(), "+10");
}

TEST(GameLogicFrameTest, CascadingScoresNeverPileMoreThanTwoDeep) {
    // Steps of one to six scores around one spot, as fast as cascades come.
    GUIGameLogicTextManager texts;
    // Two texts overlap when both their horizontal and vertical distances are below the manager's
    // box size.
    const auto overlap = [](const GUIGameLogicText& a, const GUIGameLogicText& b) {
        return std::abs(a.GetX() - b.GetX()) < GUIGameLogicTextManager::kBoxWidth &&
               std::abs(a.GetY() - b.GetY()) < GUIGameLogicTextManager::kBoxHeight;
    };
    // Sum of the points of all texts shown; merging must leave it unchanged.
    const auto shown = [&texts] {
        return std::accumulate(texts.GetTexts().begin(), texts.GetTexts().end(), 0,
                               [](int sum, const auto& t) { return sum + t->GetPoints(); });
    };
    // There are 40 steps; step s holds s % 6 + 1 scores worth 10, 20, ... points, spread over a 70
    // by 40 px area from (380, 280), so step 7, for example, has two scores.
    for (int s = 0; s < 40; ++s) {
        std::vector<ScorePopup> step;
        for (int k = 0; k <= s % 6; ++k) {
            step.push_back({10 * (k + 1), 380.0f + float((s * 37 + k * 29) % 70),
                            280.0f + float((s * 23 + k * 13) % 40)});
        }
        const int before = shown();
        texts.AddStep(step);
        int added = 0;
        for (const auto& p : step) {
            added += p.points;
        }
        EXPECT_EQ(shown() - before, added) << "step " << s;
        // Twelve 0.01 s frames pass between steps, and after every frame no three texts may all
        // overlap in pairs.
        for (int f = 0; f < 12; ++f) {
            texts.Update(kDt);
            const auto& t = texts.GetTexts();
            for (size_t i = 0; i < t.size(); ++i) {
                for (size_t j = i + 1; j < t.size(); ++j) {
                    for (size_t k = j + 1; k < t.size(); ++k) {
                        ASSERT_FALSE(overlap(*t[i], *t[j]) && overlap(*t[j], *t[k]) &&
                                     overlap(*t[i], *t[k]))
                            << "three deep after step " << s;
                    }
                }
            }
        }
    }
}

TEST(GameLogicFrameTest, ManaEffectFollowsItsCurveToTheBarEnd) {
    GUICollectionOfManaEffect effect;
    // A new effect counts as finished before Start is called.
    EXPECT_TRUE(effect.IsFinished());
    effect.Start({100, 100}, {700, 550});
    // This gives x = 25 + 260 + 175 = 460 and y = 25 + 400 + 137.5 = 562.5.
    const GuiPoint mid = effect.PointAt(0.6f);
    // u = 0.5: a quarter of each end and half of the control point (520, 800).
    EXPECT_FLOAT_EQ(mid.x, 0.25f * 100 + 0.5f * 520 + 0.25f * 700);
    EXPECT_FLOAT_EQ(mid.y, 0.25f * 100 + 0.5f * 800 + 0.25f * 550);
    // 1.3 s of updates is enough to end the flight, which stops exactly on the end point.
    for (int i = 0; i < 130; ++i) {
        effect.Update(kDt);
    }
    EXPECT_TRUE(effect.IsFinished());
    EXPECT_FLOAT_EQ(effect.GetPosition().x, 700.0f);
    EXPECT_FLOAT_EQ(effect.GetPosition().y, 550.0f);
}
