#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace VarnelEngine {

class Image;

// Where a picture's texels are transparent, opaque or in between, on a coarse grid of
// cells in texture space. A flat layer can then leave out the cells nothing shows through
// instead of shading and dropping their fragments one by one: a software rasteriser pays for
// every fragment it shades. A cell's class includes a margin of texels around it, so that
// filtering and the smaller mip levels, which reach into the neighbours, cannot make it wrong.
class TextureCoverage {
public:
    // A rectangle of cells in texture coordinates, 0..1 both ways (v along the rows as they
    // are stored, bottom-up).
    struct Rect {
        float u0, v0, u1, v1;
    };
    enum Part : std::uint8_t {
        kAnyVisible = 1,  // some texel with alpha above 0
        kAnyOpaque = 2,   // some texel with alpha 255
        kAllOpaque = 4,   // every texel with alpha 255
    };

    // Null for a picture without alpha or too small to be worth a grid.
    static std::shared_ptr<const TextureCoverage> Build(const Image& picture);

    unsigned GetColumns() const { return columns; }
    unsigned GetRows() const { return rows; }
    std::uint8_t GetCell(unsigned column, unsigned row) const {
        return cells[row * columns + column];
    }
    // Runs of neighbouring cells in a row whose class has every bit of `all` and none of
    // `none`, merged with the same run of the rows above where they match.
    std::vector<Rect> Runs(std::uint8_t all, std::uint8_t none) const;
    // Share of cells with some visible texel.
    float VisibleShare() const;

private:
    unsigned columns = 0, rows = 0;
    float cellU = 1, cellV = 1;  // a cell's size in texture coordinates
    std::vector<std::uint8_t> cells;
};

}  // namespace VarnelEngine
