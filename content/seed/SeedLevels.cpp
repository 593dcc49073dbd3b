// Seed structure: one stage of two levels on a small test board (in the meadow
// environment) and the stage map that matches the catalogue.
#include "tools/contentlib/BoardWriter.h"
#include "tools/contentlib/ContentRegistry.h"
#include "tools/contentlib/MapWriter.h"
#include "tools/contentlib/TextFileWriter.h"

using namespace ContentTools;

namespace {

constexpr float cellRadius = 25;
const std::vector<uint32_t> levelsPerStage = {2};

}  // namespace

CONTENT_GENERATOR(seed_levels) {
    auto& tree = ctx.tree;

    // A hexagon of 19 cells: columns of 3, 4, 5, 4, 3 around row 4 (x + y even).
    BoardData board;
    for (uint32_t x = 0; x < 5; ++x) {
        const uint32_t span = 5 - (x > 2 ? x - 2 : 2 - x);
        for (uint32_t k = 0; k < span; ++k) {
            BoardCell c;
            c.x = x;
            c.y = 4 - (span - 1) + 2 * k;
            c.type = x == 2 && c.y == 4 ? 2 : 1;
            board.cells.push_back(c);
        }
    }
    board.PlaceOnGrid(cellRadius);
    tree.Add("boards\\test.blf", BoardWriter::Write(board));
    tree.Add("boards\\test.ini", TextFileWriter().Value(int64_t(1)).Bytes());
    TextFileWriter camera;
    for (float v : {420.0f, 0.0f, 300.0f, 0.0f, 1.0f}) {
        camera.Value(v);
    }
    tree.Add("boards\\test_camera.ini", camera.Bytes());

    tree.Add("levels\\stages_info.ini",
             TextFileWriter().Value(int64_t(levelsPerStage.size())).Bytes());
    for (size_t s = 0; s < levelsPerStage.size(); ++s) {
        TextFileWriter stage;
        stage.Value(int64_t(levelsPerStage[s]));
        for (uint32_t l = 0; l < levelsPerStage[s]; ++l) {
            stage.Value("test").Value(int64_t(4)).Value("meadow").Value(1.0f);
        }
        tree.Add("levels\\stage" + std::to_string(s) + ".ini", stage.Bytes());
    }

    // The map: one mark per level along a gentle arc, in GUI units.
    std::vector<std::array<float, 2>> points;
    size_t total = 0;
    for (uint32_t l : levelsPerStage) {
        total += l;
    }
    for (size_t i = 0; i < total; ++i) {
        points.push_back({150 + 500 * float(i) / float(total > 1 ? total - 1 : 1), 240});
    }
    tree.Add("ui\\menus\\map\\map.gmf",
             MapWriter::Write(MapWriter::ForStages(levelsPerStage, points)));
}
