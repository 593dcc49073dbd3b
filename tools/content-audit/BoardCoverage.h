#pragma once

#include <ostream>
#include <vector>

namespace VarnelEngine {
class Engine;
}

namespace Dewdrop {
class Board;
struct CameraFileValues;
}  // namespace Dewdrop

namespace GameTools {

// How much of the level frame's playfield each level's board covers at 800 x 600, seen
// through the game's own level camera after the sweep in: the slanted view, the top view
// and the smallest cell in the top view. A level may open at any of four quarter turns,
// so each figure is the worst of them.
class BoardCoverage {
public:
    static constexpr float kMinSlanted = 0.55f;
    static constexpr float kMinTop = 0.75f;
    static constexpr float kMinCellPixels = 40.0f;

    // GUI units, y up: above the bars, below the top panels, inside the frame's sides.
    struct Playfield {
        float left = 24.0f, bottom = 106.0f, right = 776.0f, top = 542.0f;
    };
    struct Figures {
        float slanted = 0.0f;     // part of the playfield's height in the slanted view
        float top = 0.0f;         // part of its height or width, whichever binds, from above
        float cellPixels = 0.0f;  // a cell's width corner to corner from above
    };

    static Figures Measure(const Dewdrop::Board& board, const Dewdrop::CameraFileValues& values,
                           const Playfield& field);
    static bool Passes(const Figures& f) {
        return f.slanted >= kMinSlanted && f.top >= kMinTop && f.cellPixels >= kMinCellPixels;
    }
    // Every level of the engine's data: "S-L 3d NN% 2d NN% cell NNpx" lines, then the
    // summary. False when a level falls below the minimums or cannot be measured.
    static bool Report(VarnelEngine::Engine& engine, std::ostream& out);
};

}  // namespace GameTools
