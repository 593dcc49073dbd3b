#pragma once

#include <memory>
#include <vector>

#include "game/GUIGameLogicText.h"

namespace Dewdrop {

// The level's floating scores; they die with it.
class GUIGameLogicTextManager {
public:
    GUIGameLogicTextManager() = default;
    virtual ~GUIGameLogicTextManager() = default;

    GUIGameLogicTextManager(const GUIGameLogicTextManager&) = delete;
    GUIGameLogicTextManager& operator=(const GUIGameLogicTextManager&) = delete;

    // "+" and the points, centred on the anchor (GUI coordinates).
    GUIGameLogicText& Add(int points, float anchorX, float anchorY);
    // Ages every text and deletes the finished ones.
    void Update(float dt);

    const std::vector<std::unique_ptr<GUIGameLogicText>>& GetTexts() const { return texts; }

private:
    std::vector<std::unique_ptr<GUIGameLogicText>> texts;
};

}  // namespace Dewdrop
