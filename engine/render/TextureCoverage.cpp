/*
 * Classifies a 32-bit picture's alpha on a coarse grid and turns that grid into rectangles. Build
 * first folds every texel into 8x8 blocks holding three bits. It then combines the blocks under
 * each cell, plus a margin, into that cell's class. Runs sweeps the rows, finds runs of matching
 * cells and extends a rectangle downwards while the same column span continues. VisibleShare
 * counts the cells with any visible texel. cellU and cellV map grid indices back to texture
 * coordinates.
 */
#include "engine/render/TextureCoverage.h"

#include <algorithm>

#include "engine/render/Image.h"

namespace VarnelEngine {

namespace {

constexpr unsigned kBlock = 8;        // texels per side of the first, fine grid
constexpr unsigned kMaxCells = 64;    // cells per side at most
constexpr unsigned kMinCell = 16;     // texels per side of a cell at least
constexpr unsigned kMinPicture = 64;  // smaller pictures are not worth a grid

}  // namespace

std::shared_ptr<const TextureCoverage> TextureCoverage::Build(const Image& picture) {
    const unsigned w = picture.GetWidth(), h = picture.GetHeight();
    // Only a 32-bit picture carries alpha here; a picture under 64 texels on either side gets no
    // grid.
    if (picture.GetDepth() != 32 || w < kMinPicture || h < kMinPicture || picture.IsEmpty()) {
        return nullptr;
    }
    // The fine grid first: one pass over the texels.
    const unsigned bw = (w + kBlock - 1) / kBlock, bh = (h + kBlock - 1) / kBlock;
    // Blocks start all-opaque and the first texel below 255 clears that bit, while the other two
    // bits are only ever set.
    std::vector<std::uint8_t> blocks(static_cast<std::size_t>(bw) * bh, kAllOpaque);
    const std::uint8_t* pixels = picture.GetPixels();
    for (unsigned y = 0; y < h; ++y) {
        // Rows are packed at 4 bytes per texel with alpha in the fourth byte.
        const std::uint8_t* row = pixels + static_cast<std::size_t>(y) * w * 4;
        std::uint8_t* blockRow = &blocks[static_cast<std::size_t>(y / kBlock) * bw];
        for (unsigned x = 0; x < w; ++x) {
            const std::uint8_t a = row[x * 4 + 3];
            std::uint8_t& b = blockRow[x / kBlock];
            if (a != 0) {
                b |= kAnyVisible;
            }
            if (a == 255) {
                b |= kAnyOpaque;
            } else {
                b &= static_cast<std::uint8_t>(~kAllOpaque);
            }
        }
    }
    auto coverage = std::make_shared<TextureCoverage>();
    // The cell side is at least 16 texels and large enough for at most 64 cells per side, then
    // rounded up to whole blocks. For a 1100-texel side: 1163 / 64 = 18, rounded up to 24, which
    // is 3 blocks.
    unsigned cell = std::max(kMinCell, (std::max(w, h) + kMaxCells - 1) / kMaxCells);
    cell = (cell + kBlock - 1) / kBlock * kBlock;
    const unsigned cellBlocks = cell / kBlock;
    // Half a cell around each: trilinear taps of the smaller mip levels reach that far.
    const unsigned marginBlocks = std::max(1u, cellBlocks / 2);
    coverage->columns = (bw + cellBlocks - 1) / cellBlocks;
    coverage->rows = (bh + cellBlocks - 1) / cellBlocks;
    coverage->cells.assign(static_cast<std::size_t>(coverage->columns) * coverage->rows, 0);
    for (unsigned r = 0; r < coverage->rows; ++r) {
        // The guard starts the first row at block 0 instead of wrapping below it, and the end is
        // clamped to the grid.
        const unsigned y0 = r * cellBlocks > marginBlocks ? r * cellBlocks - marginBlocks : 0;
        const unsigned y1 = std::min(bh, (r + 1) * cellBlocks + marginBlocks);
        for (unsigned c = 0; c < coverage->columns; ++c) {
            const unsigned x0 = c * cellBlocks > marginBlocks ? c * cellBlocks - marginBlocks : 0;
            const unsigned x1 = std::min(bw, (c + 1) * cellBlocks + marginBlocks);
            // any ORs the visible and opaque bits. all ANDs every block, so one block in the cell
            // or its margin without all-opaque clears that bit.
            std::uint8_t any = 0, all = kAllOpaque;
            for (unsigned y = y0; y < y1; ++y) {
                for (unsigned x = x0; x < x1; ++x) {
                    const std::uint8_t b = blocks[static_cast<std::size_t>(y) * bw + x];
                    any |= b & (kAnyVisible | kAnyOpaque);
                    all &= b;
                }
            }
            // Only the all-opaque bit is taken from the AND, because any already holds the other
            // two.
            coverage->cells[static_cast<std::size_t>(r) * coverage->columns + c] =
                static_cast<std::uint8_t>(any | (all & kAllOpaque));
        }
    }
    // A partial last cell can reach past 1; for example, cell 16 on 100 texels gives 0.16, and 7
    // columns end at 1.12, which close clamps.
    coverage->cellU = static_cast<float>(cell) / static_cast<float>(w);
    coverage->cellV = static_cast<float>(cell) / static_cast<float>(h);
    return coverage;
}

std::vector<TextureCoverage::Rect> TextureCoverage::Runs(std::uint8_t all,
                                                         std::uint8_t none) const {
    std::vector<Rect> done;
    struct Open {
        unsigned c0, c1, r0;
    };
    std::vector<Open> open, next;
    auto close = [&](const Open& o, unsigned r1) {
        done.push_back({std::min(1.0f, o.c0 * cellU), std::min(1.0f, o.r0 * cellV),
                        std::min(1.0f, o.c1 * cellU), std::min(1.0f, r1 * cellV)});
    };
    // The extra pass at r == rows scans no cells, so every run still open is closed there.
    for (unsigned r = 0; r <= rows; ++r) {
        next.clear();
        for (unsigned c = 0; r < rows && c < columns;) {
            auto matches = [&](unsigned k) {
                const std::uint8_t v = GetCell(k, r);
                // A cell matches when it has every bit of all and none of none.
                return (v & all) == all && (v & none) == 0;
            };
            if (!matches(c)) {
                ++c;
                continue;
            }
            unsigned end = c + 1;
            while (end < columns && matches(end)) {
                ++end;
            }
            next.push_back({c, end, r});
            c = end;
        }
        // A run that goes on with the same columns grows downwards; the others close.
        for (const Open& o : open) {
            auto same = std::find_if(next.begin(), next.end(),
                                     [&](const Open& n) { return n.c0 == o.c0 && n.c1 == o.c1; });
            if (same != next.end()) {
                // The continuing run takes the older start row. A run whose columns change even
                // partly closes, and a new rectangle starts.
                same->r0 = o.r0;
            } else {
                close(o, r);
            }
        }
        open.swap(next);
    }
    return done;
}

float TextureCoverage::VisibleShare() const {
    // A coverage without cells reports 0 rather than dividing by zero.
    if (cells.empty()) {
        return 0;
    }
    const auto visible = std::count_if(cells.begin(), cells.end(),
                                       [](std::uint8_t v) { return (v & kAnyVisible) != 0; });
    return static_cast<float>(visible) / static_cast<float>(cells.size());
}

}  // namespace VarnelEngine
