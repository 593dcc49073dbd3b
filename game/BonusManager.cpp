/*
 * Owns every bonus through unique_ptr; Create hands out a raw pointer that stays valid until
 * Remove erases that bonus. Per-kind creation counts only ever grow.
 */
#include "game/BonusManager.h"

#include <algorithm>

namespace Dewdrop {

Bonus* BonusManager::Create(BonusKind kind) {
    bonuses.push_back(std::make_unique<Bonus>(kind));
    ++created[kind];
    return bonuses.back().get();
}

void BonusManager::Remove(Bonus* bonus) {
    if (!bonus)
        return;
    // Linear search by address; a pointer this manager does not own is ignored.
    auto it = std::find_if(bonuses.begin(), bonuses.end(),
                           [bonus](const std::unique_ptr<Bonus>& b) { return b.get() == bonus; });
    if (it != bonuses.end())
        bonuses.erase(it);
}

void BonusManager::Update(float dt) {
    // Dead bonuses keep being updated until someone calls Remove.
    for (auto& bonus : bonuses)
        bonus->Update(dt);
}

}  // namespace Dewdrop
