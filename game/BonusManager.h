#pragma once

#include <memory>
#include <vector>

#include "game/Bonus.h"

namespace Dewdrop {

// Owns every live bonus of a level.
class BonusManager {
public:
    BonusManager() = default;
    virtual ~BonusManager() = default;

    Bonus* Create(BonusKind kind);
    // Deletes the bonus; null is ignored.
    void Remove(Bonus* bonus);
    void Update(float dt);
    std::size_t GetCount() const { return bonuses.size(); }
    // Bonuses created since the level began, by kind (for statistics).
    int GetCreatedCount(BonusKind kind) const { return created[kind]; }

private:
    std::vector<std::unique_ptr<Bonus>> bonuses;
    int created[3] = {0, 0, 0};
};

}  // namespace Dewdrop
