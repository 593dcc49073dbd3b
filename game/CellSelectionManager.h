#pragma once

#include <memory>
#include <vector>

#include "engine/render/AnimationControl.h"

namespace VarnelEngine {
class Model;
class ModelManager;
}  // namespace VarnelEngine

namespace Dewdrop {

class Cell;

// A selection marker: its clip clock and, when drawn, its model copy.
struct SelectionMarker {
    explicit SelectionMarker(unsigned frameCount) : animation(frameCount, nullptr) {}
    VarnelEngine::AnimationControl animation;
    VarnelEngine::Model* model = nullptr;
    float alpha = 0.0f;
};

// One marker shown on a cell: appears, holds while its cell stays selected, then vanishes.
struct CellSelection {
    const Cell* cell = nullptr;
    SelectionMarker* marker = nullptr;
    bool active = false;
    bool alive = true;
};

// The markers that follow the selected cell, from a pool of reused marker models.
class CellSelectionManager {
public:
    enum Clip : int { Appear = 0, Hold = 1, Vanish = 2 };
    static constexpr unsigned kStartPool = 4;
    static constexpr float kClipSpeed = 30.0f;

    // models may be null (rules without drawing): the markers only keep their clocks.
    explicit CellSelectionManager(VarnelEngine::ModelManager* models);
    virtual ~CellSelectionManager();

    CellSelectionManager(const CellSelectionManager&) = delete;
    CellSelectionManager& operator=(const CellSelectionManager&) = delete;

    // Per frame with the board's selected cell (or none).
    void Update(const Cell* selected, float dt);

    const std::vector<std::unique_ptr<CellSelection>>& GetSelections() const { return live; }
    std::size_t GetPoolSize() const { return pool.size(); }
    std::size_t GetMarkerCount() const { return markers.size(); }

private:
    SelectionMarker* TakeMarker();
    static void Play(SelectionMarker& marker, int clip, bool loop);
    void Show(SelectionMarker& marker, const Cell* cell, bool visible);

    VarnelEngine::ModelManager* models;
    std::vector<std::unique_ptr<SelectionMarker>> markers;
    std::vector<SelectionMarker*> pool;
    std::vector<std::unique_ptr<CellSelection>> live;
};

}  // namespace Dewdrop
