/*
 * Fits a fixed top-down orthographic view to the board and maps between window and board
 * coordinates with it. The constructor scans the cells once for their x and y extent and their
 * highest point, pads that extent and picks one uniform scale that fits the padded board in both
 * window sides. Project and Unproject are then plain linear maps that pair the board's centre with
 * the window's centre.
 */
#include "game/BoardTopViewCamera.h"

#include <algorithm>

#include "game/Board.h"

namespace Dewdrop {

BoardTopViewCamera::BoardTopViewCamera(const Board& board, float windowWidth, float windowHeight)
    : windowWidth(windowWidth), windowHeight(windowHeight) {
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    // The first cell seeds the extent; with no cells every bound and the top stay 0.
    bool first = true;
    for (const auto& cell : board.GetCells()) {
        VarnelEngine::Vector3 c = cell->GetCentre() + board.GetCellBox().centre;
        if (first) {
            minX = maxX = c.x;
            minY = maxY = c.y;
            top = c.z;
            first = false;
        }
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
        top = std::max(top, c.z);
    }
    const VarnelEngine::Vector3& half = board.GetCellBox().halfSize;
    // Adds two half-sizes on each side, one whole cell of margin. Example: centres spanning x
    // 0..100 with half.x 10 give a width of 140.
    float width = maxX - minX + 4.0f * half.x;
    float height = maxY - minY + 4.0f * half.y;
    centreX = (minX + maxX) / 2.0f;
    centreY = (minY + maxY) / 2.0f;
    // One scale for both axes keeps cells undistorted. Example: 1024 x 768 window, width 140,
    // height 100 gives min(7.31, 7.68) = 7.31. The floor of 1 guards against a zero extent.
    scale = std::min(windowWidth / std::max(width, 1.0f), windowHeight / std::max(height, 1.0f));
    // Raises the top from the highest cell centre to the top face of the cell box.
    top += half.z;
}

VarnelEngine::Vector3 BoardTopViewCamera::Unproject(float windowX, float windowY,
                                                    float depth) const {
    // Negative depth gives a point 1000 above the board's top and any other depth a point 1000
    // below it, on the same vertical line, so a ray between the two always crosses the board.
    return {centreX + (windowX - windowWidth / 2.0f) / scale,
            centreY + (windowY - windowHeight / 2.0f) / scale,
            depth < 0.0f ? top + 1000.0f : top - 1000.0f};
}

VarnelEngine::Vector3 BoardTopViewCamera::Project(const VarnelEngine::Vector3& world) const {
    // Depth is dropped: the result's z is always 0.
    return {windowWidth / 2.0f + (world.x - centreX) * scale,
            windowHeight / 2.0f + (world.y - centreY) * scale, 0.0f};
}

}  // namespace Dewdrop
