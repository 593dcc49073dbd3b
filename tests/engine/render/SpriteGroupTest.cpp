/*
 * Tests sprite groups, each owning one model whose buffers hold four corners and six indices per
 * sprite. AddSprite hands out indices from the highest down and returns 0 once full. Update
 * rebuilds only the sprites in use, farthest first unless sortByDepth is off, and only while the
 * model is active; the model manager then draws the group as one model.
 */
#include <gtest/gtest.h>

#include "ModelTestSupport.h"

using namespace VarnelEngine;
using namespace VarnelEngine::Testing;

namespace {
struct SpriteGroupTest : ::testing::Test {
    ModelWorld w;
};
}  // namespace

TEST_F(SpriteGroupTest, DrawsOnlyTheSpritesInUse) {
    SpriteGroup* g = w.groups.Create(100, nullptr, nullptr);
    Model* m = g->GetModel();
    EXPECT_EQ(m->GetFlags(), 0x2884A9u);
    EXPECT_EQ(m->camera, w.cameras.GetDefaultCamera());
    // Sprite 7's six indices start at 42 and point at its corners from 28: index 45 is corner 30
    // and index 47 corner 31.
    EXPECT_EQ(m->indexBuffer->GetIndex(6 * 7 + 3), 4u * 7 + 2);
    EXPECT_EQ(m->indexBuffer->GetIndex(6 * 7 + 5), 4u * 7 + 3);
    EXPECT_EQ(g->AddSprite({0, 0, -10}, 1, {1, 0, 0, 1}), 99u);  // highest index first
    g->AddSprite({1, 0, -10}, 1, {1, 0, 0, 1});
    g->AddSprite({2, 0, -10}, 1, {1, 0, 0, 1});
    const Vector3 untouched = m->vertexBuffer->GetPosition(12);

    g->Update();  // inactive: nothing happens
    EXPECT_EQ(m->indexBuffer->GetCount(), 0u);

    m->SetActive(true);
    m->vertexBuffer->SetPosition(12, {7, 7, 7});
    w.groups.Update();
    // Three sprites lock 12 vertices and 18 indices for 6 triangles; vertex 12, past them, keeps
    // the value written by hand.
    EXPECT_EQ(m->vertexBuffer->GetLockCount(), 12u);
    EXPECT_EQ(m->indexBuffer->GetCount(), 18u);
    EXPECT_EQ(m->primitiveCount, 6u);
    EXPECT_EQ(m->vertexBuffer->GetPosition(12), Vector3(7, 7, 7));
    (void)untouched;
    // The centre is the mean position: x = (0 + 1 + 2) / 3 = 1.
    EXPECT_TRUE(g->centre.NearlyEquals({1, 0, -10}));
    EXPECT_EQ(m->vertexBuffer->GetColorArgb(0), 0xFFFF0000u);
    // Equal depths keep index order: sprite 97 (at x = 2) comes first. Camera-facing corners
    // of the default camera: right +x, up +y.
    EXPECT_EQ(g->GetDrawList().front(), 97u);
    // Sprite 97 at x = 2 with size 1 gives corners at x 2 ± 1 and y ±1.
    EXPECT_TRUE(m->vertexBuffer->GetPosition(0).NearlyEquals({1, -1, -10}));
    EXPECT_TRUE(m->vertexBuffer->GetPosition(1).NearlyEquals({1, 1, -10}));
    EXPECT_TRUE(m->vertexBuffer->GetPosition(2).NearlyEquals({3, -1, -10}));
    EXPECT_TRUE(m->vertexBuffer->GetPosition(3).NearlyEquals({3, 1, -10}));
    float u, v;
    m->vertexBuffer->GetTexCoord(1, u, v);
    EXPECT_EQ(u, 0);
    EXPECT_EQ(v, 1);

    // Drawn with the model manager as one model.
    w.models.Render();
    EXPECT_EQ(w.renderSystem->GetLastDraw().indexCount, 18u);
}

TEST_F(SpriteGroupTest, FarthestFirstAndRotation) {
    SpriteGroup* g = w.groups.Create(4, nullptr, nullptr);
    g->GetModel()->SetActive(true);
    g->AddSprite({0, 0, -5}, 1, {1, 1, 1, 1});
    const unsigned far = g->AddSprite({0, 0, -10}, 1, {1, 1, 1, 1});
    g->GetSprite(far).rotation = kPi / 2;
    g->Update();
    EXPECT_EQ(g->GetDrawList().front(), far);
    EXPECT_FLOAT_EQ(g->GetSprite(far).depth, 10);
    // The first corner (-1, -1) turned a quarter about the viewing axis.
    EXPECT_TRUE(g->GetModel()->vertexBuffer->GetPosition(0).NearlyEquals({1, -1, -10}))
        << g->GetModel()->vertexBuffer->GetPosition(0).x;
    EXPECT_TRUE(g->GetModel()->vertexBuffer->GetPosition(4).NearlyEquals({-1, -1, -5}));

    g->sortByDepth = false;
    g->Update();
    EXPECT_EQ(g->GetDrawList().front(), 2u);  // index order
}

TEST_F(SpriteGroupTest, FullGroupAddsNothingAndReleasedIndicesComeBack) {
    SpriteGroup* g = w.groups.Create(2, nullptr, nullptr);
    // With room for two, indices 1 and 0 are handed out; a third call returns 0 and leaves sprite
    // 0 unchanged.
    EXPECT_EQ(g->AddSprite({}, 1, {}), 1u);
    EXPECT_EQ(g->AddSprite({}, 1, {}), 0u);
    EXPECT_EQ(g->AddSprite({5, 5, 5}, 1, {}), 0u);
    EXPECT_EQ(g->GetSprite(0).position, Vector3());
    g->ReleaseSprite(1);
    g->ReleaseSprite(1);  // twice: still one free index
    EXPECT_EQ(g->GetFreeCount(), 1u);
    EXPECT_EQ(g->AddSprite({}, 1, {}), 1u);

    // A copy gets its own model and no free indices; removing it also drops that model from the
    // model manager.
    SpriteGroup* copy = w.groups.Copy(*g);
    EXPECT_NE(copy->GetModel(), g->GetModel());
    EXPECT_EQ(copy->GetFreeCount(), 0u);
    const unsigned models = w.models.GetModels().GetCount();
    w.groups.Remove(copy);
    EXPECT_EQ(w.models.GetModels().GetCount(), models - 1);
}
