#include <gtest/gtest.h>

#include "../engine/render/ModelTestSupport.h"
#include "BoardTestSupport.h"
#include "engine/render/Model.h"
#include "game/ButterflyViews.h"

using namespace DewdropTest;
using Dewdrop::ButterflyViews;

TEST(ButterflyViewsTest, ShownButterfliesGetModelsThatFollowThem) {
    VarnelEngine::Testing::ModelWorld world;
    Harness h(MakeLayout({{0, 0}, {1, 1}}));
    h.Paint({0, 1});
    // Taken from the pool but refused: never shown, so never drawn.
    Item* refused = h.items.Take(2);
    ButterflyViews views(h.items, world.models);
    h.Frame();
    views.Update();

    EXPECT_EQ(views.GetModel(refused), nullptr);
    int drawn = 0;
    for (const auto& item : h.items.GetItems()) {
        VarnelEngine::Model* model = views.GetModel(item.get());
        if (!item->IsVisible()) {
            EXPECT_TRUE(model == nullptr || !model->IsActive());
            continue;
        }
        ASSERT_NE(model, nullptr);
        ++drawn;
        EXPECT_TRUE(model->IsActive());
        const VarnelEngine::Vector3 at = model->world.GetTranslation();
        EXPECT_FLOAT_EQ(at.x, item->GetPosition().x);
        EXPECT_FLOAT_EQ(at.z, item->GetPosition().z);
        EXPECT_FLOAT_EQ(views.GetAlpha(item.get()), item->GetAlpha());
    }
    EXPECT_GE(drawn, 2);  // the painted pair and those of the first fill still leaving

    // Flying away hides the model once the butterfly is gone.
    Item* leaving = h.board->GetItem(h.At(0, 0));
    leaving->FlyAway();
    for (int i = 0; i < 300; ++i) {
        h.items.Update(0.01f);
        views.Update();
    }
    VarnelEngine::Model* model = views.GetModel(leaving);
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(model->IsActive());
}
