/*
 * Checks ObjectManager's slot bookkeeping with a type that counts its own destructions. Removing
 * an object leaves a null hole, and later adds refill holes newest-first. The slot array compacts
 * once fewer than half its slots hold objects. Objects still held when the list is destroyed are
 * deleted by it.
 */
#include <gtest/gtest.h>

#include "engine/render/ObjectManager.h"

using namespace VarnelEngine;

namespace {
struct Tracked {
    explicit Tracked(int* deaths) : deaths(deaths) {}
    ~Tracked() { ++*deaths; }
    int* deaths;
};
}  // namespace

TEST(ObjectManager, CompactsOnceFewerThanHalfTheSlotsLive) {
    int deaths = 0;
    std::vector<Tracked*> made;
    {
        ObjectManager<Tracked> list;
        for (int i = 0; i < 10; ++i) {
            made.push_back(new Tracked(&deaths));
            list.Add(made.back());
        }
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(list.Remove(made[i * 2]));
            delete made[i * 2];
        }
        EXPECT_EQ(list.GetCount(), 5u);
        EXPECT_EQ(list.GetSlotCount(), 10u);
        EXPECT_EQ(list.GetSlot(0), nullptr);
        // Four live objects in ten slots is below half, so this removal compacts the survivors in
        // order: made[3], made[5], made[7] and made[9] end up in slots 0 to 3.
        EXPECT_TRUE(list.Remove(made[1]));
        delete made[1];
        ASSERT_EQ(list.GetSlotCount(), 4u);
        EXPECT_EQ(list.GetSlot(0), made[3]);
        EXPECT_EQ(list.GetSlot(3), made[9]);
        // The free stack was emptied: a new object is appended.
        auto* extra = new Tracked(&deaths);
        list.Add(extra);
        EXPECT_EQ(list.GetSlot(4), extra);
    }
    EXPECT_EQ(deaths, 11);  // six removed by hand, five destroyed with the list
}

TEST(ObjectManager, ReusesTheMostRecentlyFreedSlot) {
    int deaths = 0;
    ObjectManager<Tracked> list;
    std::vector<Tracked*> made;
    for (int i = 0; i < 4; ++i) {
        made.push_back(new Tracked(&deaths));
        list.Add(made.back());
    }
    list.Remove(made[0]);
    list.Remove(made[2]);
    delete made[0];
    delete made[2];
    auto* a = new Tracked(&deaths);
    auto* b = new Tracked(&deaths);
    // Slots 0 and then 2 were freed, so the free stack hands out slot 2 first and slot 0 next.
    list.Add(a);
    list.Add(b);
    EXPECT_EQ(list.GetSlot(2), a);
    EXPECT_EQ(list.GetSlot(0), b);
    std::vector<Tracked*> visited;
    // ForEach walks the slots in index order, and every slot is filled here.
    list.ForEach([&](Tracked* t) { visited.push_back(t); });
    EXPECT_EQ(visited, (std::vector<Tracked*>{b, made[1], a, made[3]}));

    Tracked stranger(&deaths);
    EXPECT_FALSE(list.Remove(&stranger));
    EXPECT_FALSE(list.Remove(nullptr));
    list.Add(nullptr);
    EXPECT_EQ(list.GetCount(), 4u);
}
