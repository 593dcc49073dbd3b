#include <gtest/gtest.h>

#include "../engine/render/ModelTestSupport.h"
#include "BoardTestSupport.h"
#include "engine/render/Model.h"
#include "game/LevelScene.h"

using namespace DewdropTest;
using Dewdrop::LevelScene;

TEST(LevelSceneTest, CellsButterfliesAndShadowsFollowTheBoard) {
    VarnelEngine::Testing::ModelWorld world;
    Harness h(MakeLayout(Rectangle(3, 4)));
    LevelScene scene(*h.board, h.items, world.models);
    const std::size_t cellCount = h.board->GetCells().size();
    for (std::size_t i = 0; i < cellCount; ++i) {
        ASSERT_NE(scene.GetCellModel(i), nullptr);
        const auto at = scene.GetCellModel(i)->world.GetTranslation();
        EXPECT_FLOAT_EQ(at.x, h.board->GetCells()[i]->GetCentre().x);
    }
    EXPECT_FLOAT_EQ(scene.GetShadows().GetPlaneHeight(), h.board->GetBounds().worldMax.z + 0.25f);

    for (int i = 0; i < 400; ++i) {
        h.Frame();
        scene.Update(0.01f);
    }
    // Every butterfly on the board is drawn and casts one shadow.
    std::size_t onBoard = 0;
    for (const auto& cell : h.board->GetCells()) {
        if (Item* item = h.board->GetItem(cell.get())) {
            ++onBoard;
            ASSERT_NE(scene.GetButterflies().GetModel(item), nullptr);
            EXPECT_TRUE(scene.GetButterflies().GetModel(item)->IsActive());
            EXPECT_NE(scene.GetShadows().Find(item), nullptr);
        }
    }
    EXPECT_GT(onBoard, 0u);

    // A cell that loses its layer gets the model of its new type.
    Cell* cell = h.board->GetCells()[0].get();
    // (No content here: the load of the new model is what shows.)
    ASSERT_EQ(cell->GetType(), Dewdrop::Single);
    EXPECT_FALSE(world.Logged("cell_empty"));
    cell->CleanLayer();
    scene.Update(0.01f);
    EXPECT_TRUE(world.Logged("cell_empty"));
}
