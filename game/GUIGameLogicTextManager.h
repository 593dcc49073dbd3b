#pragma once

#include <memory>
#include <vector>

#include "game/GUIGameLogicText.h"

namespace Dewdrop {

// One destroyed butterfly's points at its cell's screen point (GUI coordinates).
struct ScorePopup {
    int points = 0;
    float x = 0.0f;
    float y = 0.0f;
};

// The level's floating scores; they die with it.
class GUIGameLogicTextManager {
public:
    // The area a grown "+NNN" covers; texts closer than this overlap.
    static constexpr float kBoxWidth = 64.0f;
    static constexpr float kBoxHeight = 26.0f;

    GUIGameLogicTextManager() = default;
    virtual ~GUIGameLogicTextManager() = default;

    GUIGameLogicTextManager(const GUIGameLogicTextManager&) = delete;
    GUIGameLogicTextManager& operator=(const GUIGameLogicTextManager&) = delete;

    // "+" and the points, centred on the anchor (GUI coordinates).
    GUIGameLogicText& Add(int points, float anchorX, float anchorY);
    // The scores of one resolution step: overlapping ones merge into one sum at their
    // centre, and a sum landing where two texts already overlap joins the younger, so
    // that no spot shows more than two.
    void AddStep(const std::vector<ScorePopup>& step);
    // Ages every text and deletes the finished ones.
    void Update(float dt);

    const std::vector<std::unique_ptr<GUIGameLogicText>>& GetTexts() const { return texts; }

private:
    std::vector<std::unique_ptr<GUIGameLogicText>> texts;
};

}  // namespace Dewdrop
