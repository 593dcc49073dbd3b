/*
 * Keeps one model per board cell in step with the cell's type, texture and highlight, and drives
 * the butterfly, shadow and selection views from the board and items each frame. cells is sized
 * from the board's cell list when built and uses the same indices. SyncCell reloads a model only
 * when the cell's type changes and replaces its shader only when the texture name changes. Update
 * syncs every cell, then the items' shadows, the butterflies and the selection markers.
 */
#include "game/LevelScene.h"

#include <cmath>

#include "engine/math/Matrix4.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ShaderDescriptor.h"
#include "game/Board.h"
#include "game/ItemManager.h"

namespace Dewdrop {

LevelScene::LevelScene(const Board& board, const ItemManager& items,
                       VarnelEngine::ModelManager& models)
    : board(board),
      items(items),
      models(models),
      cells(board.GetCells().size()),
      butterflies(items, models),
      shadows(&models),
      selection(&models) {
    // Shadows are cast on a plane at the board's top z.
    shadows.SetPlaneHeight(board.GetBounds().worldMax.z);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        SyncCell(i);
    }
}

LevelScene::~LevelScene() {
    for (const CellLook& look : cells) {
        models.Remove(look.model);
    }
}

VarnelEngine::Model* LevelScene::GetCellModel(std::size_t cellIndex) const {
    return cellIndex < cells.size() ? cells[cellIndex].model : nullptr;
}

void LevelScene::SyncCell(std::size_t index) {
    const Cell& cell = *board.GetCells()[index];
    CellLook& look = cells[index];
    // type starts at -1, so the constructor loads a model for every cell.
    if (look.type != cell.GetType()) {
        models.Remove(look.model);
        look.model = models.Load(Cell::ModelName(cell.GetType()), nullptr, 0);
        // Content models come without the active flag; a placed cell is drawn.
        look.model->SetActive(true);
        look.model->world = VarnelEngine::Matrix4::Translation(cell.GetCentre());
        look.type = cell.GetType();
        // Clearing the texture name makes the check below reapply the cell's texture to the new
        // model.
        look.texture.clear();
    }
    // An empty texture name leaves the model's own texture in place.
    if (!cell.GetTextureName().empty() && look.texture != cell.GetTextureName()) {
        look.texture = cell.GetTextureName();
        look.model->ReplaceShaderDescriptor(
            VarnelEngine::ShaderDescriptor::MakeTextureDescriptor(look.texture, ""));
    }
    if (look.model->privateDescriptor) {
        VarnelEngine::Color& colour = look.model->privateDescriptor->colours[0];
        // The highlight lives in the blue channel of the first colour. It is written only when it
        // differs by more than 0.0001.
        if (std::abs(colour.b - cell.GetHighlightBlue()) > 0.0001f) {
            colour.b = cell.GetHighlightBlue();
        }
    }
}

void LevelScene::Update(float dt) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        SyncCell(i);
    }
    for (const auto& item : items.GetItems()) {
        // Every item is attached or detached on every frame, so a shadow follows changes in
        // visibility, life and WantsShadow.
        if (item->IsVisible() && item->IsAlive() && item->WantsShadow()) {
            shadows.Attach(item.get());
        } else {
            shadows.Detach(item.get());
        }
    }
    butterflies.Update();
    shadows.UpdateAll();
    selection.Update(board.GetSelectedCell(), dt);
}

}  // namespace Dewdrop
