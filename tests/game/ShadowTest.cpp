/*
 * Checks board shadows in three parts: the alpha curve by height above the plane, ShadowManager
 * giving one Shadow per Item and reusing a freed one, and the drawn model copy following its
 * shadow. An item is flown in with Appear and stepped with Update until it is no longer busy. Only
 * after that does UpdateAll copy its position, heading, colour and clip onto the shadow.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "../engine/render/ModelTestSupport.h"
#include "engine/render/Model.h"
#include "engine/render/ShaderUser.h"
#include "game/ButterflyAtlas.h"
#include "game/Item.h"
#include "game/ShadowManager.h"

using Dewdrop::Item;
using Dewdrop::Shadow;
using Dewdrop::ShadowManager;

TEST(ShadowTest, AlphaFadesWithTheHeightAboveThePlane) {
    struct Case {
        float z;
        float alpha;
    };
    // Plane at 10.25; within one unit full, 26 units off half, 51 and beyond gone.
    for (const Case& c : {Case{10.25f, 1.0f}, Case{11.25f, 1.0f}, Case{36.25f, 0.5f},
                          Case{-15.75f, 0.5f}, Case{61.25f, 0.0f}, Case{500.0f, 0.0f}}) {
        // 11.25 is one unit above the plane and still fully opaque. 36.25 and -15.75 are both 26
        // units away and give 0.5, so the curve depends on the distance alone, not its sign.
        EXPECT_NEAR(Shadow::AlphaAt(c.z, 10.25f), c.alpha, 1e-5f) << c.z;
    }
}

TEST(ShadowTest, FollowsItsButterflyAndIsReusedAfterDetach) {
    ShadowManager manager;
    manager.SetPlaneHeight(10.0f);
    // The manager stores the given height plus 0.25. In the drawn-copy test, a height of 0
    // likewise gives z 0.25.
    EXPECT_FLOAT_EQ(manager.GetPlaneHeight(), 10.25f);

    Item first(2, 0.0f), second(4, 0.0f);
    first.Appear({5.0f, 6.0f, 36.25f});
    Shadow* shadow = manager.Attach(&first);
    ASSERT_NE(shadow, nullptr);
    // Attaching the same item again returns its existing shadow instead of adding a second one.
    EXPECT_EQ(manager.Attach(&first), shadow);

    // Still high in the air while flying in: hidden.
    manager.UpdateAll();
    // While the item is still high on its way in, the shadow is hidden.
    EXPECT_FALSE(shadow->IsVisible());
    // 600 steps of 10 ms cap the flight at six simulated seconds.
    for (int i = 0; i < 600 && first.IsBusy(); ++i) {
        first.Update(0.01f);
    }
    manager.UpdateAll();
    // The expected alpha is taken from the same curve at the item's landed height, so the shadow's
    // alpha comes from that formula and not from a fixed value.
    const float expected = Shadow::AlphaAt(first.GetPosition().z, 10.25f);
    EXPECT_FLOAT_EQ(shadow->GetAlpha(), expected);
    EXPECT_TRUE(shadow->IsVisible());
    EXPECT_FLOAT_EQ(shadow->GetPosition().x, first.GetPosition().x);
    EXPECT_FLOAT_EQ(shadow->GetPosition().z, 10.25f);
    // The shadow's turn is the item's heading plus a quarter turn.
    EXPECT_NEAR(shadow->GetTurn(), first.GetHeading() + std::numbers::pi_v<float> / 2, 1e-5f);
    EXPECT_EQ(shadow->GetColor(), 2);
    EXPECT_EQ(shadow->GetClip(), first.GetClip());

    // Detach hides the shadow and frees it. The next Attach takes that freed shadow, so the pool
    // still holds one shadow afterwards.
    manager.Detach(&first);
    EXPECT_FALSE(shadow->IsVisible());
    second.Appear({0.0f, 0.0f, 11.0f});
    EXPECT_EQ(manager.Attach(&second), shadow);
    manager.UpdateAll();
    EXPECT_EQ(shadow->GetColor(), 4);
    EXPECT_EQ(manager.GetShadows().size(), 1u);
}

TEST(ShadowTest, DrawnCopyFollowsTheShadow) {
    VarnelEngine::Testing::ModelWorld world;
    // When given the model world, the manager gives each shadow a model of its own to draw.
    ShadowManager manager(&world.models);
    manager.SetPlaneHeight(0.0f);
    Item butterfly(1, 0.0f);
    butterfly.Appear({3.0f, 4.0f, 10.0f});
    Shadow* shadow = manager.Attach(&butterfly);
    ASSERT_NE(shadow->GetModel(), nullptr);
    manager.UpdateAll();
    EXPECT_FALSE(shadow->GetModel()->IsActive());  // 100 units up while flying in
    for (int i = 0; i < 600 && butterfly.IsBusy(); ++i) {
        butterfly.Update(0.01f);
    }
    manager.UpdateAll();
    EXPECT_TRUE(shadow->GetModel()->IsActive());
    const VarnelEngine::Vector3 at = shadow->GetModel()->world.GetTranslation();
    EXPECT_FLOAT_EQ(at.x, butterfly.GetPosition().x);
    EXPECT_FLOAT_EQ(at.z, 0.25f);
    // The owner came in out of sight; the copy still shows its colour's silhouette.
    const VarnelEngine::Model& model = *shadow->GetModel();
    // The descriptor that is drawn is the model's private one if it has one; otherwise it is the
    // shared shaderUser.
    const VarnelEngine::ShaderDescriptor* shown =
        model.privateDescriptor ? model.privateDescriptor.get() : model.shaderUser;
    ASSERT_NE(shown, nullptr);
    const Dewdrop::ButterflyAtlas::Place place = Dewdrop::ButterflyAtlas::Shadow(1);
    // The first stage's texture offset must point at the atlas tile for colour 1's shadow, as the
    // pixel place divided by the atlas size.
    EXPECT_FLOAT_EQ(shown->stages[0].offsetU, float(place.x) / Dewdrop::ButterflyAtlas::kWidth);
    EXPECT_FLOAT_EQ(shown->stages[0].offsetV, float(place.y) / Dewdrop::ButterflyAtlas::kHeight);
}
