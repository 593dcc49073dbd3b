#pragma once

#include <vector>

namespace Dewdrop {

class Cell;

// A recorded group of butterflies waiting to be destroyed, bonus areas included.
struct Combination {
    unsigned size = 0;  // cells of the cluster itself, before bonus areas
    unsigned bonusCount = 0;
    unsigned itemDestructionCount = 0;
    unsigned combinationDestructionCount = 0;
    unsigned colorDestructionCount = 0;
    std::vector<Cell*> cells;  // discovery order, no duplicates
};

}  // namespace Dewdrop
