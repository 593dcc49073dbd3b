#pragma once

#include "game/PickingCamera.h"

namespace Dewdrop {

class Board;

// A fixed orthographic view straight down on the board, fitted to the window. Stands in for
// the level camera where no scene exists (tools, tests).
class BoardTopViewCamera : public PickingCamera {
public:
    BoardTopViewCamera(const Board& board, float windowWidth = 1024.0f,
                       float windowHeight = 768.0f);

    VarnelEngine::Vector3 Unproject(float windowX, float windowY, float depth) const override;
    VarnelEngine::Vector3 Project(const VarnelEngine::Vector3& world) const override;
    float GetWindowWidth() const override { return windowWidth; }
    float GetWindowHeight() const override { return windowHeight; }

private:
    float windowWidth;
    float windowHeight;
    float centreX = 0.0f;
    float centreY = 0.0f;
    float top = 0.0f;
    float scale = 1.0f;
};

}  // namespace Dewdrop
