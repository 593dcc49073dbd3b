#include <gtest/gtest.h>

#include <limits>

#include "game/GUICollectionOfManaEffect.h"
#include "game/GUIGameLogicProgress.h"
#include "game/GUIGameLogicTextManager.h"

using namespace Dewdrop;

namespace {
constexpr float kDt = 0.01f;
}

TEST(GameLogicFrameTest, ManaBarTakesFourSecondsFromHalfToNineTenths) {
    GUIGameLogicProgress bar;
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

TEST(GameLogicFrameTest, ManaEffectFollowsItsCurveToTheBarEnd) {
    GUICollectionOfManaEffect effect;
    EXPECT_TRUE(effect.IsFinished());
    effect.Start({100, 100}, {700, 550});
    const GuiPoint mid = effect.PointAt(0.6f);
    // u = 0.5: a quarter of each end and half of the control point (520, 800).
    EXPECT_FLOAT_EQ(mid.x, 0.25f * 100 + 0.5f * 520 + 0.25f * 700);
    EXPECT_FLOAT_EQ(mid.y, 0.25f * 100 + 0.5f * 800 + 0.25f * 550);
    for (int i = 0; i < 130; ++i) {
        effect.Update(kDt);
    }
    EXPECT_TRUE(effect.IsFinished());
    EXPECT_FLOAT_EQ(effect.GetPosition().x, 700.0f);
    EXPECT_FLOAT_EQ(effect.GetPosition().y, 550.0f);
}
