/*
 * Checks how long bonuses live and how long butterfly movements take. The bonus tests age a bonus
 * past its lifetime, checking its fade and that the item and the bonus manager both let go of it.
 * The motion tests step a single Item with SecondsUntil and compare each measured duration with
 * one derived from the distance and speed given in the comments.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/kernel/Random.h"
#include "game/Bonus.h"
#include "game/BonusManager.h"
#include "game/Item.h"
#include "game/ItemManager.h"

using namespace Dewdrop;

TEST(Bonus, AgesAndFadesDuringItsLastSecond) {
    Bonus bonus(ItemDestruction);
    // After 24.5 s both colour channel 0 and alpha read 0.5, the bonus is still alive at 25 s and
    // dead just after: a 25 s life that fades over its last second.
    bonus.Update(24.5f);
    EXPECT_FLOAT_EQ(bonus.GetColor()[0], 0.5f);
    EXPECT_FLOAT_EQ(bonus.GetColor()[3], 0.5f);
    bonus.Update(0.5f);
    EXPECT_TRUE(bonus.IsAlive());
    bonus.Update(0.001f);
    EXPECT_FALSE(bonus.IsAlive());
    EXPECT_FALSE(bonus.IsVisible());
}

TEST(Bonus, ExpiredBonusIsDroppedByThePool) {
    VarnelEngine::SetRandomSeed(3);
    BonusManager bonuses;
    ItemManager pool(bonuses, 5.0f);
    pool.PreCreate(4, 2);
    Item* item = pool.Take(1);
    item->Appear({0.0f, 0.0f, 0.0f});
    item->SetBonus(bonuses.Create(ColorDestruction));
    // A null bonus passed to Remove must be ignored without disturbing the count.
    bonuses.Remove(nullptr);  // ignored
    // 260 steps of 0.1 s make 26 s, past the 25 s life shown above.
    for (int i = 0; i < 26 * 10; ++i) {
        pool.Update(0.1f);
        bonuses.Update(0.1f);
    }
    EXPECT_EQ(item->GetBonus(), nullptr);
    EXPECT_EQ(bonuses.GetCount(), 0u);
    // The pool stays active because only the bonus expired; the butterfly itself never left.
    EXPECT_TRUE(pool.AnyActive());
}

namespace {

// Steps the item until done holds or 30 s pass and returns the elapsed time, so a condition that
// never holds shows up as about 30.
float SecondsUntil(Item& item, const std::function<bool()>& done, float dt = 1.0f / 60.0f) {
    float t = 0.0f;
    while (!done() && t < 30.0f) {
        item.Update(dt);
        t += dt;
    }
    return t;
}

}  // namespace

TEST(ItemMotion, TimingsTheRulesWaitFor) {
    VarnelEngine::SetRandomSeed(11);
    Item item(2, 5.5f);
    item.Appear({0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(item.IsBusy());
    EXPECT_FALSE(item.IsSettled());
    // From 100 units around and above at 105 units per second.
    float flyIn = SecondsUntil(item, [&] { return item.IsSettled(); });
    // Expected fly-in time: sqrt(100² + 94.5²) ≈ 137.6 units at 105 per second ≈ 1.31 s.
    EXPECT_NEAR(flyIn, std::sqrt(100.0f * 100.0f + 94.5f * 94.5f) / 105.0f, 0.03f);
    EXPECT_FALSE(item.IsBusy());

    item.StartHop();  // clip 4 then clip 2, a third of a second each
    EXPECT_NEAR(SecondsUntil(item, [&] { return item.IsSettled(); }), 0.667f, 0.04f);

    item.StartExchange({30.0f, 17.0f, 0.0f});
    float exchange = SecondsUntil(item, [&] { return item.IsSettled(); });
    // A third of a second, then sqrt(30² + 17²) ≈ 34.5 units at 100 per second ≈ 0.34 s, then
    // another third: about 1.01 s in all.
    EXPECT_NEAR(exchange, 0.333f + std::sqrt(30.0f * 30.0f + 17.0f * 17.0f) / 100.0f + 0.333f,
                0.06f);
    EXPECT_NEAR(item.GetPosition().x, 30.0f, 1e-3f);
    // The height returns to the 5.5 passed to the constructor once the exchange settles.
    EXPECT_NEAR(item.GetPosition().z, 5.5f, 1e-3f);

    item.FlyAway();
    float away = SecondsUntil(item, [&] { return !item.IsAlive(); });
    EXPECT_NEAR(away, 2.2f, 0.03f);
}

TEST(ItemMotion, NeverShownButterflyLeavesAtOnce) {
    Item item(0, 5.0f);
    // FlyAway on an item that never appeared ends its life at once, with no update needed.
    item.FlyAway();
    EXPECT_FALSE(item.IsAlive());
}
