/*
 * Builds stage-map marks and serialises them. ForStages checks the level counts against the
 * points, picks each level's mark kind and places it through At. Write then stores the list as a
 * mark count followed by one record per mark.
 */
#include "tools/contentlib/MapWriter.h"

#include <cmath>
#include <stdexcept>

#include "tools/contentlib/BinaryWriter.h"

namespace ContentTools {

MapMark MapMark::At(MarkKind kind, float x, float y, float angle) {
    MapMark m;
    m.kind = kind;
    const float c = std::cos(angle), s = std::sin(angle);
    // Row-major rotation about z by angle, with x and y in the translation slots 3 and 7. Each
    // record is the 4-byte kind plus these 16 floats, which makes 68 bytes.
    m.matrix = {c, -s, 0, x, s, c, 0, y, 0, 0, 1, 0, 0, 0, 0, 1};
    return m;
}

std::vector<uint8_t> MapWriter::Write(const std::vector<MapMark>& marks) {
    BinaryWriter out("PHGMF", version);
    out.U32(static_cast<uint32_t>(marks.size()));
    for (const auto& m : marks) {
        out.U32(static_cast<uint32_t>(m.kind));
        out.Floats(m.matrix.data(), 16);
    }
    return out.Finish();
}

std::vector<MapMark> MapWriter::ForStages(const std::vector<uint32_t>& levelsPerStage,
                                          const std::vector<std::array<float, 2>>& points) {
    size_t total = 0;
    for (uint32_t l : levelsPerStage) {
        if (l == 0) {
            throw std::invalid_argument("map: every stage needs a level");
        }
        total += l;
    }
    if (points.size() != total) {
        throw std::invalid_argument("map: one point per level");
    }
    std::vector<MapMark> marks;
    size_t k = 0;
    for (size_t s = 0; s < levelsPerStage.size(); ++s) {
        for (uint32_t l = 0; l < levelsPerStage[s]; ++l, ++k) {
            MarkKind kind =
                l == 0 ? (s == 0 ? MarkKind::Start : MarkKind::CheckPoint) : MarkKind::Path;
            // With levels {3, 2} the kinds run Start, Path, Path, CheckPoint, Finish. With {3, 1}
            // the last level opens its stage and stays a CheckPoint, so no Finish mark is made.
            if (k + 1 == total && l > 0) {  // a check point must keep its kind
                kind = MarkKind::Finish;
            }
            marks.push_back(MapMark::At(kind, points[k][0], points[k][1]));
        }
    }
    return marks;
}

}  // namespace ContentTools
