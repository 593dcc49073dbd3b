/*
 * Lays board cells out as flat-topped hexagons and writes a board as a PHBLF byte stream.
 * PlaceOnGrid derives each cell's position from its grid coordinates and grows width and height to
 * fit the cells. Write checks every cell before it emits anything, so a rejected board produces no
 * bytes. Calling PlaceOnGrid first keeps Write's grid-size check from rejecting cells when width
 * or height is still zero.
 */
#include "tools/contentlib/BoardWriter.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <utility>

#include "tools/contentlib/BinaryWriter.h"

namespace ContentTools {

void BoardData::PlaceOnGrid(float r) {
    if (cells.empty()) {
        return;
    }
    // Column spacing is 1.5 r and row spacing is sqrt(3)/2 r. With r = 2, cell (2, 4) sits at (6,
    // 6.93) before centring.
    const float sx = 1.5f * r;
    const float sy = std::sqrt(3.0f) / 2.0f * r;
    uint32_t minX = cells[0].x, maxX = cells[0].x, minY = cells[0].y, maxY = cells[0].y;
    for (const auto& c : cells) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    // This is the centre of the cells' bounding box in world units, which is subtracted below. For
    // x spanning 0..4 with r = 2, cx = 0.5 * 4 * 3 = 6.
    const float cx = 0.5f * float(minX + maxX) * sx;
    const float cy = 0.5f * float(minY + maxY) * sy;
    for (auto& c : cells) {
        c.position = {float(c.x) * sx - cx, float(c.y) * sy - cy, 0};
    }
    // Width and height only grow: a value already larger than the cells need is kept.
    width = std::max(width, maxX + 1);
    height = std::max(height, maxY + 1);
}

std::vector<uint8_t> BoardWriter::Write(const BoardData& b) {
    // seen catches a second cell at the same (x, y). A parity of -1 means no cell has fixed the
    // parity yet.
    std::set<std::pair<uint32_t, uint32_t>> seen;
    int parity = -1;
    for (const auto& c : b.cells) {
        if (c.type < 0 || c.type > 2) {
            throw std::invalid_argument("board: cell type must be 0, 1 or 2");
        }
        if (c.x >= b.width || c.y >= b.height) {
            throw std::invalid_argument("board: cell outside width x height");
        }
        if (!seen.insert({c.x, c.y}).second) {
            throw std::invalid_argument("board: two cells at one grid point");
        }
        // The first cell fixes the parity for the board. For example, (3, 4) gives parity 1, so a
        // later (2, 4) with parity 0 is rejected.
        const int p = int((c.x + c.y) & 1);
        if (parity >= 0 && p != parity) {
            // (x, y) and (x, y + 1) would overlap in space and never be neighbours.
            throw std::invalid_argument("board: x + y must have one parity for all cells");
        }
        parity = p;
    }
    BinaryWriter out("PHBLF", version);
    out.U32(b.width);
    out.U32(b.height);
    out.U32(static_cast<uint32_t>(b.cells.size()));
    for (const auto& c : b.cells) {
        out.I32(c.type);
        out.U8(c.closed ? 1 : 0);
        out.U8(c.blocked ? 1 : 0);
        out.U32(c.x);
        out.U32(c.y);
        out.F32(c.position.x);
        out.F32(c.position.y);
        out.F32(c.position.z);
        // Four zero values here and three after the offset fill each record's unused blocks.
        for (int i = 0; i < 4; ++i) {
            out.F32(0);
        }
        out.F32(c.offset.x);
        out.F32(c.offset.y);
        out.F32(c.offset.z);
        for (int i = 0; i < 3; ++i) {
            out.F32(0);
        }
    }
    // This point is reached only after every cell has passed the checks in the first loop.
    return out.Finish();
}

}  // namespace ContentTools
