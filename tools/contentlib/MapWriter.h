#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace ContentTools {

enum class MarkKind : uint32_t { Start = 0, Finish = 1, CheckPoint = 2, Path = 3 };

struct MapMark {
    MarkKind kind = MarkKind::Path;
    // Row-major, element (r, c) at 4r + c, translation at 3, 7, 11; GUI coordinates.
    std::array<float, 16> matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static MapMark At(MarkKind kind, float x, float y, float angle = 0);
};

// Writes "PHGMF" version 100 stage maps (68-byte mark records).
class MapWriter {
public:
    static constexpr uint32_t version = 100;
    static std::vector<uint8_t> Write(const std::vector<MapMark>& marks);
    // The marks a catalogue with these level counts per stage needs, in path order:
    // start, path marks, one check point per further stage; the finish mark is the
    // game's last level (unless that level opens its stage). Positions come from the given points
    // (one per level).
    static std::vector<MapMark> ForStages(const std::vector<uint32_t>& levelsPerStage,
                                          const std::vector<std::array<float, 2>>& points);
};

}  // namespace ContentTools
