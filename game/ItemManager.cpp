/*
 * Owns every butterfly of a level. items holds the butterflies, taken is a parallel flag list, and
 * freeList holds pointers with null holes. Take reuses a free butterfly of the colour or grows the
 * pool. Update moves only taken butterflies, drops expired bonuses, and resets and returns the
 * dead.
 */
#include "game/ItemManager.h"

#include <algorithm>

#include "game/Bonus.h"
#include "game/BonusManager.h"

namespace Dewdrop {

ItemManager::ItemManager(BonusManager& bonuses, float hoverHeight)
    : bonuses(bonuses), hoverHeight(hoverHeight) {}

void ItemManager::PreCreate(int cellCount, int colorCount) {
    if (colorCount <= 0)
        return;
    // The division is integer division: 30 cells and 4 colours give 60 / 4 = 15 each, and any
    // remainder is dropped.
    int perColor = (2 * cellCount) / colorCount;
    for (int color = 0; color < colorCount; ++color) {
        for (int i = 0; i < perColor; ++i) {
            items.push_back(std::make_unique<Item>(color, hoverHeight));
            taken.push_back(false);
            freeList.push_back(items.back().get());
        }
    }
}

Item* ItemManager::Take(int color) {
    // The slot is nulled rather than erased, so PutFree can refill the hole later.
    for (Item*& slot : freeList) {
        if (slot && slot->GetColor() == color) {
            Item* item = slot;
            slot = nullptr;
            // freeList stores no index, so the taken flag is found by a linear search.
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (items[i].get() == item)
                    taken[i] = true;
            }
            return item;
        }
    }
    // With no free butterfly of that colour, the pool grows; the new one enters freeList only when
    // it is returned.
    items.push_back(std::make_unique<Item>(color, hoverHeight));
    taken.push_back(true);
    return items.back().get();
}

void ItemManager::PutFree(Item* item) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].get() == item)
            taken[i] = false;
    }
    // The first hole is reused before freeList grows.
    auto empty = std::find(freeList.begin(), freeList.end(), nullptr);
    if (empty != freeList.end()) {
        *empty = item;
    } else {
        freeList.push_back(item);
    }
}

void ItemManager::GiveBack(Item* item) {
    // A null butterfly is ignored; no Reset happens here.
    if (item)
        PutFree(item);
}

void ItemManager::Update(float dt) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!taken[i])
            continue;
        Item* item = items[i].get();
        item->Update(dt);
        if (item->IsAlive()) {
            // A butterfly that is still alive loses an expired bonus but keeps flying.
            if (item->GetBonus() && !item->GetBonus()->IsAlive()) {
                bonuses.Remove(item->GetBonus());
                item->SetBonus(nullptr);
            }
        } else {
            // A dead butterfly is reset and pooled in the same frame; its cleared taken flag means
            // later frames skip it.
            bonuses.Remove(item->GetBonus());
            item->Reset();
            PutFree(item);
        }
    }
}

bool ItemManager::AnyActive() const {
    // Butterflies still flying away count, since they stay taken until they die.
    return std::find(taken.begin(), taken.end(), true) != taken.end();
}

}  // namespace Dewdrop
