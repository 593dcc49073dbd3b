#pragma once

#include <cstdint>
#include <vector>

#include "tools/contentlib/Vec3.h"

namespace ContentTools {

struct BoardCell {
    int32_t type = 1;  // 0 empty, 1 single, 2 double
    bool closed = false;
    bool blocked = false;
    uint32_t x = 0, y = 0;  // doubled-row hexagonal coordinates
    Vec3 position;
    Vec3 offset;
};

struct BoardData {
    uint32_t width = 0, height = 0;
    std::vector<BoardCell> cells;

    // Flat-topped hexagons of circumradius r: X = 1.5 r x, Y = (sqrt 3 / 2) r y, top at
    // z = 0, the layout centred on the origin. Sets width and height to fit the cells.
    void PlaceOnGrid(float circumradius);
};

// Writes "PHBLF" version 103 board files (66-byte cell records, unused blocks zero).
// Throws std::invalid_argument on layouts the game cannot play: cells outside the grid,
// two cells on one spot, mixed parities, bad types.
class BoardWriter {
public:
    static constexpr uint32_t version = 103;
    static std::vector<uint8_t> Write(const BoardData& board);
};

}  // namespace ContentTools
