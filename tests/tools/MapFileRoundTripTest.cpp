// The stage map as the content build writes it, read back by the game.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "engine/kernel/Error.h"
#include "game/MapFile.h"
#include "tools/contentlib/MapWriter.h"

using namespace ContentTools;
using Dewdrop::MapFile;
using Dewdrop::MapMarkRecord;

namespace {

// Point i sits at x = 100 + 30i, with y cycling through four heights 7.5 apart; point 4 is (220,
// 150).
std::vector<std::array<float, 2>> Points(size_t n) {
    std::vector<std::array<float, 2>> points;
    for (size_t i = 0; i < n; ++i) {
        points.push_back({100.0f + 30.0f * float(i), 150.0f + 7.5f * float(i % 4)});
    }
    return points;
}

// Writes v little-endian, low byte first, into the four bytes from at; the caller keeps at + 4
// within the vector.
void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = uint8_t(v >> (8 * i));
    }
}

}  // namespace

TEST(MapFileRoundTrip, EveryLevelOfTheCatalogueGetsItsMarkInOrder) {
    const std::vector<uint32_t> levels{3, 2, 4};
    // Stages of 3, 2 and 4 levels make nine marks, one for each of the nine points.
    const auto written = MapWriter::ForStages(levels, Points(9));
    const auto marks = MapFile::Parse(MapWriter::Write(written), "map.gmf");
    ASSERT_EQ(marks.size(), written.size());
    size_t k = 0;
    for (unsigned s = 0; s < levels.size(); ++s) {
        for (unsigned l = 0; l < levels[s]; ++l, ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(marks[k].kind, static_cast<uint32_t>(written[k].kind));
            EXPECT_EQ(marks[k].matrix, written[k].matrix);
            EXPECT_EQ(marks[k].stage, s);
            EXPECT_EQ(marks[k].level, l);
        }
    }
    EXPECT_EQ(marks.front().kind, MapMarkRecord::Start);
    EXPECT_EQ(marks.back().kind, MapMarkRecord::Finish);
    // Index 4 is stage 1, level 1, placed at the fifth point, whose x is 100 + 30 * 4 = 220;
    // matrix[3] carries the mark's x.
    EXPECT_FLOAT_EQ(marks[4].matrix[3], 220.0f);
}

TEST(MapFileRoundTrip, MarksBeforeTheFirstCheckPointBelongToStageZero) {
    using K = MarkKind;
    // Only a CheckPoint opens a new stage at level 0; any other kind, Start included, counts on in
    // the current stage.
    const std::vector<K> kinds{K::Path, K::Start,      K::CheckPoint, K::Path,
                               K::Path, K::CheckPoint, K::CheckPoint, K::Finish};
    std::vector<MapMark> written;
    for (K kind : kinds) {
        written.push_back(MapMark::At(kind, 10, 20));
    }
    const auto marks = MapFile::Parse(MapWriter::Write(written), "map.gmf");
    const std::vector<std::pair<unsigned, unsigned>> expected{{0, 0}, {0, 1}, {1, 0}, {1, 1},
                                                              {1, 2}, {2, 0}, {3, 0}, {3, 1}};
    ASSERT_EQ(marks.size(), expected.size());
    for (size_t i = 0; i < marks.size(); ++i) {
        EXPECT_EQ(std::make_pair(marks[i].stage, marks[i].level), expected[i]) << i;
    }
    // An empty mark list writes a file that parses back to no marks, not to an error.
    EXPECT_TRUE(MapFile::Parse(MapWriter::Write({}), "map.gmf").empty());
}

TEST(MapFileRoundTrip, DamagedFilesAreFileErrors) {
    // Four marks. From the offsets used below, the stored size is the u32 at 0, the version the
    // u32 at 9 and the mark count the u32 at 13; 68-byte records start at 17, each a u32 kind
    // followed by the matrix.
    const auto good = MapWriter::Write(MapWriter::ForStages({2, 2}, Points(4)));
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The truncated and header-only cases also rewrite the stored size, so only the missing data
    // can reject them; 40 bytes ends inside the first record, which runs to byte 85.
    const std::vector<Case> cases{
        {"magic", [](auto& b) { b[6] = 'X'; }},
        {"stored size", [](auto& b) { PutU32(b, 0, uint32_t(b.size() + 1)); }},
        {"version", [](auto& b) { PutU32(b, 9, 101); }},
        {"truncated", [](auto& b) { b.resize(40), PutU32(b, 0, 40); }},
        {"header only", [](auto& b) { b.resize(13), PutU32(b, 0, 13); }},
        {"count beyond the data", [](auto& b) { PutU32(b, 13, 5); }},
        {"huge count", [](auto& b) { PutU32(b, 13, 0xffffffffu); }},
        {"unknown kind", [](auto& b) { PutU32(b, 17 + 68, 4); }},
        {"matrix not finite", [&](auto& b) { std::memcpy(&b[17 + 4 + 12], &nan, 4); }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        EXPECT_THROW(MapFile::Parse(bytes, "map.gmf"), VarnelEngine::FileError) << c.what;
    }
    // The undamaged bytes still parse to four marks, so each throw above comes from its damage
    // alone.
    EXPECT_EQ(MapFile::Parse(good, "map.gmf").size(), 4u);
}
