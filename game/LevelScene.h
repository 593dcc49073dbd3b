#pragma once

#include <memory>
#include <vector>

#include "game/ButterflyViews.h"
#include "game/CellSelectionManager.h"
#include "game/ShadowManager.h"

namespace VarnelEngine {
class Model;
class ModelManager;
}  // namespace VarnelEngine

namespace Dewdrop {

class Board;
class ItemManager;

// The drawn board of one level: cell models with their looks, the butterflies, their
// shadows and the selection markers, kept in step with the rules once per frame.
class LevelScene {
public:
    LevelScene(const Board& board, const ItemManager& items, VarnelEngine::ModelManager& models);
    virtual ~LevelScene();

    LevelScene(const LevelScene&) = delete;
    LevelScene& operator=(const LevelScene&) = delete;

    // Per frame, after the rules and the pool update.
    void Update(float dt);

    VarnelEngine::Model* GetCellModel(std::size_t cellIndex) const;
    const ButterflyViews& GetButterflies() const { return butterflies; }
    const ShadowManager& GetShadows() const { return shadows; }
    const CellSelectionManager& GetSelection() const { return selection; }

private:
    struct CellLook {
        VarnelEngine::Model* model = nullptr;
        int type = -1;
        std::string texture;
    };
    void SyncCell(std::size_t index);

    const Board& board;
    const ItemManager& items;
    VarnelEngine::ModelManager& models;
    std::vector<CellLook> cells;
    ButterflyViews butterflies;
    ShadowManager shadows;
    CellSelectionManager selection;
};

}  // namespace Dewdrop
