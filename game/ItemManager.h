#pragma once

#include <memory>
#include <vector>

#include "game/Item.h"

namespace Dewdrop {

class BonusManager;

// The pool that owns every butterfly of a level.
class ItemManager {
public:
    ItemManager(BonusManager& bonuses, float hoverHeight);
    virtual ~ItemManager() = default;

    // At board construction: (2 x cells) / colours butterflies of each colour.
    void PreCreate(int cellCount, int colorCount);
    // The first free butterfly of that colour, or a new one.
    Item* Take(int color);
    // A butterfly taken but never shown goes straight back.
    void GiveBack(Item* item);
    // Motion of every butterfly; expired bonuses dropped; finished leavers return to the pool.
    void Update(float dt);
    // Some butterfly is on the board or still flying away.
    bool AnyActive() const;

    std::size_t GetTotalCount() const { return items.size(); }
    const std::vector<std::unique_ptr<Item>>& GetItems() const { return items; }

private:
    void PutFree(Item* item);

    BonusManager& bonuses;
    float hoverHeight;
    std::vector<std::unique_ptr<Item>> items;
    std::vector<Item*> freeList;  // null entries are empty slots
    std::vector<bool> taken;      // parallel to items
};

}  // namespace Dewdrop
