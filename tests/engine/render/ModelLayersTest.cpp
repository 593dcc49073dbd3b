/*
 * Checks the order of draws that ModelManager::Render makes when the render system reports layer
 * support. Models that are not depth tested and that sit over the scene are drawn as layers, with
 * a cover pass from the top down, then the scene, then a blend pass from the bottom up, each layer
 * at its own small depth. LayerRecorder records the layer state set before each draw, and
 * LayerWorld wires the managers around it. The last test follows LayerTrim as the quad's vertex
 * colours and corners change.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../files/TempFolder.h"
#include "ModelTestSupport.h"
#include "RenderTestSupport.h"
#include "engine/files/FileManager.h"
#include "engine/kernel/TimerManager.h"
#include "engine/render/CameraManager.h"
#include "engine/render/Image.h"
#include "engine/render/LayerTrim.h"
#include "engine/render/LightManager.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/ShaderUser.h"

using namespace VarnelEngine;
using namespace VarnelEngine::Testing;

namespace {

// A null backend that takes layers and notes each draw's pass, depth and model (by the x
// of its world translation).
class LayerRecorder : public RenderSystem_Null {
public:
    using RenderSystem_Null::RenderSystem_Null;
    // One recorded draw. The defaulted == lets a whole list of draws be compared in one EXPECT_EQ.
    struct Draw {
        unsigned pass;
        float depth;
        int model;
        bool operator==(const Draw&) const = default;
    };
    std::vector<Draw> draws;

    bool SupportsLayers() const override { return true; }
    // This only stores the state; the next DrawPrimitives reads it, so each draw records whatever
    // layer was set last.
    void SetLayer(LayerPass p, float d) override {
        pass = p;
        depth = d;
    }

protected:
    void DrawPrimitives(bool strip, IndexBuffer& indices, VertexBuffer& vertices,
                        unsigned firstVertex, unsigned vertexCount, unsigned indexCount) override {
        // Depth is recorded as 0 outside a layer, so a stale depth left from an earlier layer
        // never shows up in the expected lists. Element 3 of the world matrix is read as the x
        // translation, which Add sets to the model's number.
        draws.push_back({pass, pass == kLayerOff ? 0 : depth, static_cast<int>(GetWorld()[3])});
        RenderSystem_Null::DrawPrimitives(strip, indices, vertices, firstVertex, vertexCount,
                                          indexCount);
    }

private:
    // Starts off, so any draw made before a SetLayer call records pass off and depth 0.
    unsigned pass = kLayerOff;
    float depth = 0;
};

struct LayerWorld {
    TempFolder folder;
    RenderFixtureParts parts{"1024x768x32"};
    // Held by value so tests can read draws directly. Members are built in declaration order, so
    // parts and folder exist before this, and this exists before every manager that takes a
    // pointer to it.
    LayerRecorder renderSystem{nullptr, parts.log.get(), parts.config.get(), false, NullDisplay()};
    FileManager files{"Data", parts.log.get(), folder.path};
    TimerManager timers{1.0f / 30};
    CameraManager cameras{parts.log.get(), nullptr, &renderSystem};
    LightManager lights{&renderSystem, parts.log.get()};
    ShaderManager shaders{parts.log.get(), &files, &timers, &renderSystem};
    ModelManager models{parts.log.get(), &files,  &timers, &renderSystem,
                        &cameras,        &lights, &shaders};

    // One timer and camera update, so the tests start from a camera that has already been updated
    // once.
    LayerWorld() {
        timers.Update();
        cameras.Update();
    }

    // Model number n sits at x = n, 10 units in front of the camera.
    Model* Add(int n, bool depthTested, bool blended, bool overlapsItself = false) {
        // CreateBox alone does not list the model. The Add call below lists it, so Render will
        // draw it.
        Model* m = models.CreateBox({-1, -1, -1}, {1, 1, 1}, nullptr, 0);
        models.GetModels().Add(m);
        m->world = Matrix4::Translation({static_cast<float>(n), 0, -10});
        // Both sort flags and depth test are cleared, so only the arguments decide whether the
        // model joins the scene or the layers.
        m->ClearFlags(ModelFlags::kNearFirst | ModelFlags::kFarFirst | ModelFlags::kDepthTest);
        if (depthTested) {
            m->SetFlags(ModelFlags::kDepthTest);
        }
        if (blended) {
            m->shaderUser->flags |= 1;
            m->shaderUser->srcBlend = kBlendSrcAlpha;
            m->shaderUser->dstBlend = kBlendInvSrcAlpha;
        }
        // Model 4 is the only one that sets this. In the expected lists it gets a blend draw but
        // no cover draw.
        m->overlapsItself = overlapsItself;
        return m;
    }
};

}  // namespace

TEST(ModelLayers, OpaqueTexelsFirstTopmostFirstThenTheRestInOrder) {
    using D = LayerRecorder::Draw;
    constexpr unsigned off = RenderSystem::kLayerOff, cover = RenderSystem::kLayerCover,
                       blend = RenderSystem::kLayerBlend;
    // Layer depths are counted in steps from the top: model 5 gets 1 step, 4 gets 2, 3 gets 3 and
    // 2 gets 4. The cover pass runs top down and skips 4, and the blend pass runs bottom up and
    // skips the opaque 3.
    const float step = 1.0f / 65536;
    struct Case {
        const char* what;
        bool sceneFirstDepthTested;
        std::vector<D> expected;
    };
    // Models 0 and 1 make the scene; 2 (blended), 3 (opaque), 4 (text) and 5 (blended) are
    // the layers, 5 on top.
    const std::vector<Case> cases = {
        {"over a depth-tested scene the layers cover it first",
         true,
         {{cover, step, 5},
          {cover, 3 * step, 3},
          {cover, 4 * step, 2},
          {off, 0, 0},  // the scene's two boxes share every state: one draw
          {blend, 4 * step, 2},
          {blend, 2 * step, 4},
          {blend, step, 5}}},
        {"a scene with a flat model is drawn first, as the layers under it cannot cover it",
         false,
         {{off, 0, 0},
          {off, 0, 1},
          {cover, step, 5},
          {cover, 3 * step, 3},
          {cover, 4 * step, 2},
          {blend, 4 * step, 2},
          {blend, 2 * step, 4},
          {blend, step, 5}}},
    };
    for (const Case& c : cases) {
        // A fresh world per case, so the draws from the first case do not carry over into the
        // second.
        LayerWorld w;
        // Only model 0's depth test differs between the two cases. Without it, model 0 is drawn
        // apart from model 1, and the whole scene comes before every layer.
        w.Add(0, c.sceneFirstDepthTested, false);
        w.Add(1, true, false);
        w.Add(2, false, true);
        w.Add(3, false, false);
        w.Add(4, false, true, true);
        w.Add(5, false, true);
        w.models.Render();
        EXPECT_EQ(w.renderSystem.draws, c.expected) << c.what;
    }
}

TEST(ModelLayers, ASingleLayerIsDrawnOnceAsItsStatesSay) {
    LayerWorld w;
    w.Add(0, true, false);
    w.Add(1, false, true);
    w.models.Render();
    using D = LayerRecorder::Draw;
    // With a single layer there is no cover and blend split: both models are drawn with pass 0 and
    // depth 0, in list order.
    EXPECT_EQ(w.renderSystem.draws, (std::vector<D>{{0, 0, 0}, {0, 0, 1}}));
}

TEST(ModelLayers, ASmallBlendedLayerSkipsTheCoverPass) {
    // Layer 3 is a tenth of the size of layer 2: what its opaque texels would hide is not
    // worth a draw of its own, so it is blended whole.
    using D = LayerRecorder::Draw;
    constexpr unsigned off = RenderSystem::kLayerOff, cover = RenderSystem::kLayerCover,
                       blend = RenderSystem::kLayerBlend;
    const float step = 1.0f / 65536;
    LayerWorld w;
    w.Add(0, true, false);
    w.Add(2, false, true);
    Model* small = w.Add(3, false, true);
    // Scaling by 0.1 on each axis is what makes layer 3 small. Only model 2 then gets a cover
    // draw, while model 3 keeps its one-step depth in the blend pass.
    small->world = Matrix4::Translation({3, 0, -10}) * Matrix4::Scaling({0.1f, 0.1f, 0.1f});
    w.models.Render();
    EXPECT_EQ(w.renderSystem.draws,
              (std::vector<D>{
                  {cover, 2 * step, 2}, {off, 0, 0}, {blend, 2 * step, 2}, {blend, step, 3}}));
}

TEST(ModelLayers, AKeptTrimFollowsItsMeshAndColour) {
    ModelWorld w;
    // Left half opaque, right half clear: cells of both kinds.
    Image picture;
    picture.Create(128, 128, nullptr, 32);
    picture.Fill(1, 1, 1, 1);
    for (unsigned y = 0; y < 128; ++y) {
        for (unsigned x = 64; x < 128; ++x) {
            // Byte 3 of each 4-byte pixel is set to 0 for x from 64 up, which makes the right half
            // clear.
            picture.GetPixels()[(y * 128 + x) * 4 + 3] = 0;
        }
    }
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(picture.SaveToMemory("half.tga", bytes));
    w.WriteData("half.tga", bytes);
    ShaderDescriptor look = ShaderDescriptor::MakeTextureDescriptor("half.tga", "32bit");
    look.flags |= 1;
    look.srcBlend = kBlendSrcAlpha;
    look.dstBlend = kBlendInvSrcAlpha;
    Model* m = w.models.CreateEmpty(ModelFlags::kStatic | ModelFlags::kTriangleList |
                                        ModelFlags::kVertexColors | ModelFlags::kActive,
                                    4, 6, &look, w.cameras.GetDefaultCamera());
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (unsigned i = 0; i < 4; ++i) {
        // The corners span the unit square at z = -10, with texture coordinates equal to x and y,
        // so the texture maps exactly once onto the quad.
        m->vertexBuffer->SetPosition(i, {corners[i][0], corners[i][1], -10});
        m->vertexBuffer->SetTexCoord(i, corners[i][0], corners[i][1]);
        m->vertexBuffer->SetColorArgb(i, 0xFFFFFFFFu);
    }
    const unsigned order[6] = {0, 1, 2, 0, 2, 3};
    for (unsigned k = 0; k < 6; ++k) {
        m->indexBuffer->SetIndex(k, order[k]);
    }
    m->primitiveCount = 2;
    // For is called again after each change below, to check that the trim follows the mesh and its
    // colours.
    LayerTrim* trim = LayerTrim::For(*m, *w.renderSystem);
    ASSERT_NE(trim, nullptr);
    EXPECT_TRUE(LayerTrim::Applies(*m));
    EXPECT_FALSE(trim->IsFaded());
    EXPECT_NE(trim->Solid().triangles, 0u);

    // Faded through its vertex colours: no texel is opaque any more.
    for (unsigned i = 0; i < 4; ++i) {
        // The alpha byte of ARGB drops from 0xFF to 0x80. After this, IsFaded must report the trim
        // as faded.
        m->vertexBuffer->SetColorArgb(i, 0x80FFFFFFu);
    }
    trim = LayerTrim::For(*m, *w.renderSystem);
    ASSERT_NE(trim, nullptr);
    EXPECT_TRUE(trim->IsFaded());
    // A corner moved off the parallelogram: no longer a quad to trim.
    m->vertexBuffer->SetPosition(2, {1.5f, 1, -10});
    EXPECT_FALSE(LayerTrim::Applies(*m));
    EXPECT_EQ(LayerTrim::For(*m, *w.renderSystem), nullptr);
}
