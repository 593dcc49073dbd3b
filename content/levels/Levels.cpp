// The level catalogue: every stage<N>/<board>.txt below content/levels is one level,
// stages in folder order and levels in file order. See content/levels/README.md for the
// layout format.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "tools/contentlib/BoardWriter.h"
#include "tools/contentlib/ContentRegistry.h"
#include "tools/contentlib/MapWriter.h"
#include "tools/contentlib/TextFileWriter.h"

using namespace ContentTools;
namespace fs = std::filesystem;

namespace LevelSources {

namespace {

constexpr float cellRadius = 25;  // the world scale of the cell models

struct LevelSource {
    std::string name;
    std::string environment;
    int64_t colors = 0;
    float energy = 0;
    std::vector<float> camera;  // empty: derived from the board's extent
    int64_t weight = 0;         // 0: derived from the layers to clean
    BoardData board;
};

[[noreturn]] void Fail(const fs::path& file, const std::string& what) {
    throw std::runtime_error(file.generic_string() + ": " + what);
}

// Each layout line is one doubled row (top line = highest row); the symbol of column x
// sits at character 2x, and a '*' right after it makes that cell the showcase.
BoardData ParseLayout(const fs::path& file, const std::vector<std::string>& lines) {
    auto kind = [](int32_t type, bool closed, bool blocked) {
        BoardCell c;
        c.type = type;
        c.closed = closed;
        c.blocked = blocked;
        return c;
    };
    static const std::map<char, BoardCell> symbols = {
        {'o', kind(1, false, false)}, {'O', kind(2, false, false)}, {'c', kind(1, true, false)},
        {'C', kind(2, true, false)},  {'w', kind(1, false, true)},  {'W', kind(2, false, true)},
    };
    BoardData board;
    int showcase = -1;
    const uint32_t rows = uint32_t(lines.size());
    for (uint32_t i = 0; i < rows; ++i) {
        const std::string& line = lines[i];
        for (size_t p = 0; p < line.size(); ++p) {
            const char ch = line[p];
            if (p % 2 == 1) {
                if (ch == '*' && p > 0 && symbols.count(line[p - 1])) {
                    if (showcase >= 0) {
                        Fail(file, "more than one showcase cell");
                    }
                    showcase = int(board.cells.size()) - 1;
                } else if (ch != ' ') {
                    Fail(file, "unexpected '" + std::string(1, ch) + "' between cells");
                }
                continue;
            }
            if (ch == '.' || ch == ' ') {
                continue;
            }
            auto it = symbols.find(ch);
            if (it == symbols.end()) {
                Fail(file, "unknown cell symbol '" + std::string(1, ch) + "'");
            }
            BoardCell cell = it->second;
            cell.x = uint32_t(p / 2);
            cell.y = rows - 1 - i;
            board.cells.push_back(cell);
        }
    }
    if (board.cells.empty()) {
        Fail(file, "empty board");
    }
    // Rows may start on either parity in the text; the game wants x + y even.
    if ((board.cells[0].x + board.cells[0].y) % 2 != 0) {
        for (auto& c : board.cells) {
            c.y += 1;
        }
    }
    for (const auto& c : board.cells) {
        if ((c.x + c.y) % 2 != 0) {
            Fail(file, "cells on both row parities at column " + std::to_string(c.x));
        }
    }
    // Lessons pick the last cell with their feature, so the showcase goes last.
    if (showcase >= 0) {
        std::rotate(board.cells.begin() + showcase, board.cells.begin() + showcase + 1,
                    board.cells.end());
    }
    board.PlaceOnGrid(cellRadius);
    return board;
}

LevelSource Parse(const fs::path& file) {
    std::ifstream in(file);
    if (!in) {
        Fail(file, "cannot read");
    }
    LevelSource level;
    level.name = file.stem().string();
    std::string line;
    std::vector<std::string> layout;
    bool inBoard = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (inBoard) {
            layout.push_back(line);
            continue;
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream words(line);
        std::string key, value;
        words >> key >> value;
        if (key == "board") {
            inBoard = true;
        } else if (key == "environment") {
            level.environment = value;
        } else if (key == "colors") {
            level.colors = std::atoi(value.c_str());
        } else if (key == "energy") {
            level.energy = float(std::atof(value.c_str()));
        } else if (key == "weight") {
            level.weight = value == "auto" ? 0 : std::atoi(value.c_str());
        } else if (key == "camera") {
            if (value != "auto") {
                level.camera.push_back(float(std::atof(value.c_str())));
                for (float v; words >> v;) {
                    level.camera.push_back(v);
                }
                if (level.camera.size() != 5) {
                    Fail(file, "camera needs five values (h0 o0 h1 o1 d) or auto");
                }
            }
        } else {
            Fail(file, "unknown key " + key);
        }
    }
    while (!layout.empty() && layout.back().find_first_not_of(". ") == std::string::npos) {
        layout.pop_back();
    }
    if (level.environment.empty() || level.colors < 3 || level.colors > 5 || level.energy <= 0) {
        Fail(file, "needs environment, colors 3-5 and a positive energy factor");
    }
    level.board = ParseLayout(file, layout);
    return level;
}

int64_t LayersToClean(const BoardData& board) {
    int64_t layers = 0;
    for (const auto& c : board.cells) {
        layers += c.type;
    }
    return layers;
}

// The board may be turned to any angle, so the cameras fit the circle around it into the
// band the level frame leaves free: 178 GUI units above and below the screen's centre
// clear the top panels, the bars and the guide's bubble at the bottom. The level camera
// sees 30 degrees up and down from its axis, so on the 600-unit screen a world length at
// depth D spans 519.6 / D units.
std::vector<float> AutoCamera(const BoardData& board) {
    const float freeRadius = 178, unitsAtDepthOne = 300 / std::tan(3.14159265f / 6);
    float radius = 0;
    for (const auto& c : board.cells) {
        radius = std::max(radius, std::hypot(c.position.x, c.position.y) + cellRadius);
    }
    // Top view: straight down from h0, plus the cells' and butterflies' height.
    const float h0 = std::round(std::max(320.0f, unitsAtDepthOne * radius / freeRadius + 20));
    // Slanted view from distance d at height 1.1 d: the board's near edge comes lowest on
    // screen, at 1.1 d r k / (2.21 d^2 - r d) below the centre (k = unitsAtDepthOne); the
    // butterflies standing on it take a little more.
    const float d = std::round(1.05f * radius * (1 + 1.1f * unitsAtDepthOne / freeRadius) / 2.21f);
    const float h1 = std::round(1.1f * d);
    return {h0, 0, h1, 0, d};
}

// A serpentine across the start-game window's map picture: one row of marks per stage,
// alternating direction, with a wave so the path winds. The rows keep clear of the map's
// carved frame (a mark's glow ends at least 10 units inside it), of the buttons below and of
// the guide, who stands over the map's bottom left corner up to x 136 and y 174. The
// left margin holds the map's stream and pond.
std::vector<std::array<float, 2>> MapPoints(const std::vector<uint32_t>& levelsPerStage) {
    std::vector<std::array<float, 2>> points;
    const float left = 178, right = 690, top = 396, bottom = 130;
    const size_t stages = levelsPerStage.size();
    for (size_t s = 0; s < stages; ++s) {
        const float rowY = stages > 1 ? top - (top - bottom) * float(s) / float(stages - 1) : 320;
        const uint32_t n = levelsPerStage[s];
        for (uint32_t l = 0; l < n; ++l) {
            float t = n > 1 ? float(l) / float(n - 1) : 0.5f;
            if (s % 2 == 1) {
                t = 1 - t;
            }
            const float x = left + (right - left) * t;
            const float y = rowY + 10 * std::sin(float(l) * 1.3f + float(s));
            points.push_back({std::round(x), std::round(y)});
        }
    }
    return points;
}

}  // namespace

}  // namespace LevelSources

CONTENT_GENERATOR(levels) {
    using namespace LevelSources;
    auto& tree = ctx.tree;
    const fs::path root = ctx.sourceFolder / "levels";
    std::vector<fs::path> stageFolders;
    for (const auto& entry : fs::directory_iterator(root)) {
        if (entry.is_directory() && entry.path().filename().string().rfind("stage", 0) == 0) {
            stageFolders.push_back(entry.path());
        }
    }
    // stage1 ... stage9 in number order (stage10 would sort before stage2 as text).
    std::sort(stageFolders.begin(), stageFolders.end(), [](const fs::path& a, const fs::path& b) {
        return std::atoi(a.filename().string().c_str() + 5) <
               std::atoi(b.filename().string().c_str() + 5);
    });
    if (stageFolders.empty()) {
        throw std::runtime_error("content/levels: no stage folder");
    }

    std::vector<uint32_t> levelsPerStage;
    for (size_t s = 0; s < stageFolders.size(); ++s) {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(stageFolders[s])) {
            if (entry.path().extension() == ".txt") {
                files.push_back(entry.path());
            }
        }
        std::sort(files.begin(), files.end());
        if (files.empty()) {
            throw std::runtime_error(stageFolders[s].generic_string() + ": no level");
        }
        TextFileWriter stage;
        stage.Value(int64_t(files.size()));
        for (const auto& file : files) {
            LevelSource level = Parse(file);
            const int64_t layers = LayersToClean(level.board);
            const int64_t weight = level.weight > 0
                                       ? level.weight
                                       : std::max<int64_t>(1, std::llround(double(layers) / 10.0));
            const std::string base = "boards\\" + level.name;
            tree.Add(base + ".blf", BoardWriter::Write(level.board));
            tree.Add(base + ".ini", TextFileWriter().Value(weight).Bytes());
            TextFileWriter camera;
            for (float v : level.camera.empty() ? AutoCamera(level.board) : level.camera) {
                camera.Value(v);
            }
            tree.Add(base + "_camera.ini", camera.Bytes());
            stage.Value(level.name)
                .Value(level.colors)
                .Value(level.environment)
                .Value(level.energy);
        }
        tree.Add("levels\\stage" + std::to_string(s) + ".ini", stage.Bytes());
        levelsPerStage.push_back(uint32_t(files.size()));
    }
    tree.Add("levels\\stages_info.ini",
             TextFileWriter().Value(int64_t(levelsPerStage.size())).Bytes());

    const auto points = MapPoints(levelsPerStage);
    for (size_t i = 0; i < points.size(); ++i) {
        for (size_t j = 0; j < i; ++j) {
            if (std::hypot(points[i][0] - points[j][0], points[i][1] - points[j][1]) < 44) {
                throw std::runtime_error("map: marks " + std::to_string(j) + " and " +
                                         std::to_string(i) + " overlap");
            }
        }
    }
    tree.Add("ui\\menus\\map\\map.gmf",
             MapWriter::Write(MapWriter::ForStages(levelsPerStage, points)));
}

// Until the scenery of a stage exists, an empty one (legal: no models) keeps the
// catalogue loadable. Runs after the world generators, so real scenery wins.
CONTENT_GENERATOR(zz_level_scenery_fallback) {
    for (const char* name : {"meadow", "pond", "hollow", "cave", "grove"}) {
        const std::string file = std::string("environments\\") + name + "\\environment.ini";
        if (!ctx.tree.Contains(file)) {
            ctx.tree.Add(file, TextFileWriter().Value(int64_t(0)).Bytes());
        }
    }
}
