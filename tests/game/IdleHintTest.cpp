/*
 * Checks IdleHint against a live Harness board. After the player stays idle for the given delay,
 * the hint shows the board's first two tips. An exchange hides it and restarts the wait, and with
 * a delay of zero it shows only on ShowNow. Run advances the harness and the hint together, one
 * Harness::kDt frame at a time.
 */
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "game/IdleHint.h"

using namespace DewdropTest;

namespace {

constexpr float kDt = Harness::kDt;

class IdleHintTest : public ::testing::Test {
protected:
    // The hint takes the harness's board, which works because harness is declared first and so is
    // built first.
    IdleHintTest() : harness(MakeLayout(Rectangle(6, 12))), hint(*harness.board, nullptr) {}

    void Run(float seconds, float delay) {
        // The half-frame margin keeps float rounding of t from adding an extra frame, so a run of
        // n seconds takes about n / kDt frames.
        for (float t = 0; t < seconds - kDt / 2; t += kDt) {
            harness.Frame();
            hint.Update(kDt, delay);
        }
    }

    Harness harness;
    IdleHint hint;
};

TEST_F(IdleHintTest, PointsAtBothCellsOfALegalExchangeAfterTheDelay) {
    // 1.9 s is just short of the 2 s delay; the further 0.2 s passes it.
    Run(1.9f, 2.0f);
    EXPECT_FALSE(hint.IsShown());
    Run(0.2f, 2.0f);
    ASSERT_TRUE(hint.IsShown());
    const auto& tips = harness.board->GetTips();
    ASSERT_GE(tips.size(), 2u);
    EXPECT_EQ(hint.GetFirst(), tips[0]);
    EXPECT_EQ(hint.GetSecond(), tips[1]);
    EXPECT_TRUE(Board::AreAdjacent(hint.GetFirst(), hint.GetSecond()));
    Run(1.0f, 2.0f);
    EXPECT_FLOAT_EQ(hint.GetAlpha(), 1.0f);
}

TEST_F(IdleHintTest, TheNextExchangeHidesItAndStartsTheWaitAgain) {
    Run(4.0f, 0.0f);  // the butterflies settle on the new board
    hint.ShowNow();
    ASSERT_TRUE(hint.IsShown()) << "asked for, it shows at once";
    // const_cast is used because the hint returns const cells while Exchange takes mutable ones.
    Cell* a = const_cast<Cell*>(hint.GetFirst());
    Cell* b = const_cast<Cell*>(hint.GetSecond());
    const int before = harness.board->GetStats().exchanges;
    harness.Exchange(a, b);
    Run(0.5f, 2.0f);
    ASSERT_EQ(harness.board->GetStats().exchanges, before + 1) << "the hinted exchange is legal";
    EXPECT_FALSE(hint.IsShown());
    // Idle time restarted at the exchange, so it covers at most the 0.5 s run since.
    EXPECT_LT(hint.GetIdleTime(), 0.55f);
    harness.RunUntilQuiet();
    // After waiting for the board to go quiet, 2.1 s passes the 2 s delay again.
    Run(2.1f, 2.0f);
    EXPECT_TRUE(hint.IsShown());
}

TEST_F(IdleHintTest, ADelayOfZeroNeverShowsItByItself) {
    Run(30.0f, 0.0f);
    EXPECT_FALSE(hint.IsShown());
    hint.ShowNow();
    EXPECT_TRUE(hint.IsShown());
}

}  // namespace
