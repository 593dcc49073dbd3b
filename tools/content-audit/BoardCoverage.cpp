/*
 * Measures how much of the 800 x 600 playfield each level's board fills when seen through the
 * game's own CameraControl, and prints one line per level followed by a summary. Report takes the
 * playfield edges and the cell size from model boxes and builds each board through GameLogicData
 * and GameLogic. It then hands the board to Measure. Measure runs a fresh camera in both view
 * modes at four quarter turns and steps it until its opening sweep ends. It then projects every
 * cell's hexagon corners with ToScreen and keeps the worst figure of each kind, which Passes
 * compares with the minimums.
 */
#include "tools/content-audit/BoardCoverage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "engine/files/FileBinary.h"
#include "engine/files/FileManager.h"
#include "engine/kernel/Engine.h"
#include "engine/kernel/Error.h"
#include "engine/render/Camera.h"
#include "engine/render/ModelFile.h"
#include "framework/LevelManagerBase.h"
#include "game/Board.h"
#include "game/CameraControl.h"
#include "game/Cell.h"
#include "game/GameLogic.h"
#include "game/GameLogicData.h"
#include "game/LevelManager.h"

namespace GameTools {

using VarnelEngine::Vector3;

namespace {

// One 60 Hz step. Measure advances the camera control by this while it is opening, so the cap of
// 1000 frames allows about 16.7 seconds of sweep.
constexpr float kFrameTime = 1.0f / 60.0f;

struct ScreenBox {
    // Starts inverted, with the minimums at +1e9 and the maximums at -1e9, so the first point sets
    // both edges. A box that sees no point keeps a negative extent.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};

// GUI point (800 x 600, y up) of a world point, as the level camera draws it.
std::pair<float, float> ToScreen(const VarnelEngine::Camera& camera, const Vector3& point) {
    // Scale of the view: a point at depth d lying d*t along camera.up lands at y 600, the top
    // edge. Horizontally the same t puts x 700 at d*t, so the 800 edge lies at d*t*4/3.
    const float t = std::tan(camera.fov * 4.0f / 3.0f * 0.25f);
    const Vector3 v = point - camera.position;
    // Depth is measured along -back. The floor of 1e-3 keeps points at or behind the camera from
    // dividing by zero or flipping the sign of the projection.
    const float depth = std::max(-v.Dot(camera.back), 1e-3f);
    return {400.0f + 300.0f * v.Dot(camera.right) / (depth * t),
            300.0f + 300.0f * v.Dot(camera.up) / (depth * t)};
}

// The hexagon corners of every cell's top.
std::vector<std::vector<Vector3>> CellCorners(const Dewdrop::Board& board) {
    // The cell box comes from the board and is applied to every cell alike.
    const Dewdrop::CellBox& box = board.GetCellBox();
    // The larger horizontal half size is used as the hexagon's corner radius.
    const float radius = std::max(box.halfSize.x, box.halfSize.y);
    std::vector<std::vector<Vector3>> cells;
    for (const auto& cell : board.GetCells()) {
        // Cell centres are offset by the model box's centre. The corners are placed at the box's
        // top, c.z plus halfSize.z.
        const Vector3 c = cell->GetCentre() + box.centre;
        std::vector<Vector3> corners;
        for (int k = 0; k < 6; ++k) {
            // Six corners 60 degrees apart, starting on +x. With radius 1, k = 1 gives an offset
            // of (0.5, 0.866) from the centre.
            const float a = static_cast<float>(k) * std::numbers::pi_v<float> / 3.0f;
            corners.push_back(
                {c.x + radius * std::cos(a), c.y + radius * std::sin(a), c.z + box.halfSize.z});
        }
        cells.push_back(std::move(corners));
    }
    return cells;
}

// Box of a model of the level frame (its last box: the whole element).
bool FrameBox(VarnelEngine::FileManager& files, const std::string& name, float& minY, float& maxY) {
    // Returns false and leaves minY and maxY untouched when the model cannot be read or has no
    // boxes. Report relies on this to keep the playfield defaults.
    try {
        const std::string path = "data\\ui\\menus\\models\\game_logic\\" + name + ".mlf";
        auto file = files.OpenBinary(path, false, true);
        const auto model = VarnelEngine::ModelFile::Read(*file, path);
        if (model.boxes.empty()) {
            return false;
        }
        // Only the y extent is taken, because Report moves only the playfield's bottom and top
        // edges.
        minY = model.boxes.back().localMin.y;
        maxY = model.boxes.back().localMax.y;
        return true;
    } catch (const VarnelEngine::Error&) {
        return false;
    }
}

// Floors rather than rounds: 0.5499 prints 54%, so a printed percentage never overstates the
// figure that Passes tests.
int Percent(float f) {
    return static_cast<int>(std::floor(100.0f * f));
}

// Takes the vector by value so it can sort its own copy. Empty input gives 0. For example {3, 1,
// 2, 4} sorts to 1, 2, 3, 4 and yields 2.5.
float Median(std::vector<float> v) {
    if (v.empty()) {
        return 0.0f;
    }
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5f * (v[n / 2 - 1] + v[n / 2]);
}

}  // namespace

// Each pass can only lower the figures. Slanted passes record height alone. Top-view passes record
// the larger of the height and width fractions, plus the smallest cell. With the default
// playfield, the height is 542 - 106 = 436 units and the width is 776 - 24 = 752.
BoardCoverage::Figures BoardCoverage::Measure(const Dewdrop::Board& board,
                                              const Dewdrop::CameraFileValues& values,
                                              const Playfield& field) {
    // All three figures start at 1e9 so the first pass sets them. A board with no cells leaves
    // cellPixels at 1e9, and its inverted boxes give negative fractions.
    Figures worst{1e9f, 1e9f, 1e9f};
    const auto cells = CellCorners(board);
    const auto outline = Dewdrop::CameraControl::BoardOutline(board);
    const float height = field.top - field.bottom, width = field.right - field.left;
    for (int mode : {Dewdrop::CameraControl::Slanted, Dewdrop::CameraControl::TopView}) {
        for (int quarter = 0; quarter < 4; ++quarter) {
            // A new camera and control are built for each pass, so no pose carries over from the
            // previous mode or turn.
            VarnelEngine::Camera camera{false};
            Dewdrop::CameraControl control(board.GetBounds(), values, nullptr, nullptr, &camera,
                                           nullptr, nullptr);
            control.SetBoardOutline(outline);
            control.SetMode(mode);
            // The camera opens at a random quarter turn: the tutorial turn undoes it, so the
            // four passes see the four turns whatever the seed.
            control.SetTutorialTurn(static_cast<float>(quarter) * std::numbers::pi_v<float> / 2 -
                                    control.GetStartYaw());
            // The first frame after the sweep in.
            for (int frame = 0; control.IsOpening() && frame < 1000; ++frame) {
                control.Update(kFrameTime, 400.0f);
            }
            camera.Update();
            ScreenBox all;
            float smallest = 1e9f;
            for (const auto& corners : cells) {
                ScreenBox one;
                for (const Vector3& corner : corners) {
                    const auto [x, y] = ToScreen(camera, corner);
                    // Each projected corner widens both the whole board's box and the box of its
                    // own cell.
                    for (ScreenBox* b : {&all, &one}) {
                        b->x0 = std::min(b->x0, x);
                        b->x1 = std::max(b->x1, x);
                        b->y0 = std::min(b->y0, y);
                        b->y1 = std::max(b->y1, y);
                    }
                }
                // A cell's size is the larger of its on-screen width and height.
                smallest = std::min(smallest, std::max(one.x1 - one.x0, one.y1 - one.y0));
            }
            // Fractions of the playfield. With the default height of 436, a board spanning 327
            // units gives 0.75.
            const float tall = (all.y1 - all.y0) / height, wide = (all.x1 - all.x0) / width;
            if (mode == Dewdrop::CameraControl::Slanted) {
                worst.slanted = std::min(worst.slanted, tall);
            } else {
                worst.top = std::min(worst.top, std::max(tall, wide));
                worst.cellPixels = std::min(worst.cellPixels, smallest);
            }
        }
    }
    return worst;
}

bool BoardCoverage::Report(VarnelEngine::Engine& engine, std::ostream& out) {
    VarnelEngine::FileManager& files = *engine.fileManager;
    // The playfield as the level frame draws it: above the bars, below the top panels.
    Playfield field;
    float low = 0, high = 0;
    // The bottom edge rises to the higher top of the two bar backgrounds. Because FrameBox leaves
    // its outputs alone on failure, an unreadable model keeps the default.
    if (FrameBox(files, "energy_background", low, high)) {
        field.bottom = high;
    }
    if (FrameBox(files, "mana_background", low, high)) {
        field.bottom = std::max(field.bottom, high);
    }
    // The top edge drops to the bottom of the level name panel.
    if (FrameBox(files, "level_name", low, high)) {
        field.top = low;
    }
    // The first box of the single-cell model gives the cell's centre and half size. Without boxes
    // the CellBox keeps its default values.
    Dewdrop::CellBox cellBox;
    try {
        const std::string path = "data\\game_objects\\cell\\cell_single.mlf";
        auto file = files.OpenBinary(path, false, true);
        const auto model = VarnelEngine::ModelFile::Read(*file, path);
        if (!model.boxes.empty()) {
            const auto& box = model.boxes.front();
            cellBox.centre = (box.localMin + box.localMax) * 0.5f;
            cellBox.halfSize = (box.localMax - box.localMin) * 0.5f;
        }
    } catch (const VarnelEngine::Error& e) {
        out << "board coverage: " << e.text << "\n";
        return false;
    }

    // When the catalogue fails to load, only the error line is printed and the report fails.
    std::unique_ptr<Dewdrop::LevelManager> levels;
    try {
        levels = std::make_unique<Dewdrop::LevelManager>(
            engine.messageManager, GameFramework::LevelManagerBase::FromFiles(files));
    } catch (const VarnelEngine::Error& e) {
        out << "board coverage: level catalogue: " << e.text << "\n";
        return false;
    }
    // Starts false when there are no stages, so an empty catalogue never passes.
    bool passes = levels->GetStageCount() > 0;
    std::vector<float> slanted, top, cellPixels;
    for (unsigned s = 0; s < levels->GetStageCount(); ++s) {
        for (unsigned l = 0; l < levels->GetLevelCount(s); ++l) {
            const Dewdrop::LevelRecord* level = levels->GetLevelRecord(s, l);
            const std::string where = std::to_string(s + 1) + "-" + std::to_string(l + 1);
            Dewdrop::GameLogicData data(&engine, levels->GetStageRecord(s), level);
            // A level that fails to load prints its error and fails the report, but the remaining
            // levels are still measured. The failed level adds nothing to the summary figures.
            try {
                data.Load();
            } catch (const VarnelEngine::Error& e) {
                out << where << " " << e.text << "\n";
                passes = false;
                continue;
            }
            const auto& v = data.GetCameraValues();
            Dewdrop::GameLogic logic(data.GetLayout(), *level, false, nullptr, nullptr, nullptr,
                                     cellBox);
            // The first five camera values are passed in order as the CameraFileValues.
            const Figures f = Measure(logic.GetBoard(), {v[0], v[1], v[2], v[3], v[4]}, field);
            // snprintf truncates a level line that is longer than 95 characters.
            char line[96];
            std::snprintf(line, sizeof line, "%s 3d %d%% 2d %d%% cell %dpx%s", where.c_str(),
                          Percent(f.slanted), Percent(f.top), int(std::floor(f.cellPixels)),
                          Passes(f) ? "" : "  (below)");
            out << line << "\n";
            passes = passes && Passes(f);
            slanted.push_back(f.slanted);
            top.push_back(f.top);
            cellPixels.push_back(f.cellPixels);
        }
    }
    // Gives 0 on an empty list, so the summary prints zeros when no level was measured.
    const auto least = [](const std::vector<float>& v) {
        return v.empty() ? 0.0f : *std::min_element(v.begin(), v.end());
    };
    char summary[160];
    std::snprintf(summary, sizeof summary,
                  "board coverage: 3d min %d%% median %d%%; 2d min %d%% median %d%%; cell min "
                  "%dpx",
                  Percent(least(slanted)), Percent(Median(slanted)), Percent(least(top)),
                  Percent(Median(top)), int(std::floor(least(cellPixels))));
    out << summary << "\n";
    return passes;
}

}  // namespace GameTools
