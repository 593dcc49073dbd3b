#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "ModelTestSupport.h"
#include "engine/render/ModelBatch.h"
#include "engine/render/ShaderUser.h"

using namespace VarnelEngine;
using namespace VarnelEngine::Testing;

namespace {

struct ModelBatchTest : ::testing::Test {
    ModelWorld w;

    // A unit box at x, 10 units in front of the default camera, opaque and depth-tested.
    Model* Box(float x, float depth = 10) {
        Model* m = w.models.CreateBox({-1, -1, -1}, {1, 1, 1}, nullptr, ModelFlags::kActive);
        w.models.GetModels().Add(m);
        m->world = Matrix4::Translation({x, 0, -depth});
        m->ClearFlags(ModelFlags::kNearFirst | ModelFlags::kFarFirst);
        m->Prepare(true);
        return m;
    }
    static void Blend(Model* m) {
        m->shaderUser->flags |= 1;
        m->shaderUser->srcBlend = kBlendSrcAlpha;
        m->shaderUser->dstBlend = kBlendInvSrcAlpha;
        m->SetFlags(ModelFlags::kNoDepthWrite);
    }
    // The models of each run, named by their place in models.
    static std::vector<std::vector<int>> Named(const ModelBatch::Runs& runs,
                                               const std::vector<Model*>& models) {
        std::vector<std::vector<int>> named;
        for (std::size_t r = 0; r < runs.GetCount(); ++r) {
            named.emplace_back();
            for (std::size_t k = 0; k < runs.GetSize(r); ++k) {
                const Model* m = runs.GetModels(r)[k];
                named.back().push_back(
                    int(std::find(models.begin(), models.end(), m) - models.begin()));
            }
        }
        return named;
    }
};

}  // namespace

TEST_F(ModelBatchTest, SharesOnlyWhatDrawsWithTheSameStates) {
    struct Case {
        const char* what;
        std::function<void(ModelBatchTest&, Model*)> change;
        bool shares;
    };
    const std::vector<Case> cases = {
        {"equal", [](ModelBatchTest&, Model*) {}, true},
        {"other world", [](ModelBatchTest&, Model* m) { m->world = Matrix4::RotationY(1); }, true},
        {"lighting", [](ModelBatchTest&, Model* m) { m->ClearFlags(ModelFlags::kLighting); },
         false},
        {"depth test", [](ModelBatchTest&, Model* m) { m->ClearFlags(ModelFlags::kDepthTest); },
         false},
        {"depth writes", [](ModelBatchTest&, Model* m) { m->SetFlags(ModelFlags::kNoDepthWrite); },
         false},
        {"cull mode", [](ModelBatchTest&, Model* m) { m->SetFlags(ModelFlags::kCullCCW); }, false},
        {"camera", [](ModelBatchTest& t, Model* m) { m->camera = t.w.cameras.Create(false); },
         false},
        {"blending", [](ModelBatchTest&, Model* m) { m->shaderUser->flags |= 1; }, false},
        {"texture matrix",
         [](ModelBatchTest&, Model* m) {
             m->shaderUser->stageCount = 1;
             m->shaderUser->stages[0].offsetU = 0.5f;
         },
         false},
        {"second shader", [](ModelBatchTest&, Model* m) { m->secondShaderUser = m->shaderUser; },
         false},
        {"nothing to draw", [](ModelBatchTest&, Model* m) { m->drawCount = 0; }, false},
        {"indices beyond the vertices",
         [](ModelBatchTest&, Model* m) { m->indexBuffer->SetIndex(0, 99); }, false},
    };
    for (const Case& c : cases) {
        Model* a = Box(0);
        Model* b = Box(3);
        c.change(*this, b);
        EXPECT_EQ(ModelBatch::CanShare(*a, *b), c.shares) << c.what;
        EXPECT_EQ(ModelBatch::CanShare(*b, *a), c.shares) << c.what;
        b->secondShaderUser = nullptr;
    }
    // Two cull passes over one draw would put every back face before every front face:
    // only opaque models that write depth may share them.
    Model* a = Box(0);
    Model* b = Box(3);
    a->SetFlags(ModelFlags::kTwoPasses);
    b->SetFlags(ModelFlags::kTwoPasses);
    EXPECT_TRUE(ModelBatch::CanShare(*a, *b));
    Blend(a);
    Blend(b);
    EXPECT_FALSE(ModelBatch::CanShare(*a, *b));
}

TEST_F(ModelBatchTest, RunsKeepTheOrderWhereItShows) {
    // Models 0 and 2 share their states, 1 does not; 1 sits over 2, apart from it, or is
    // a layer. Model 2 joins 0 only where moving it before 1 cannot change a pixel.
    struct Case {
        const char* what;
        float xOfMiddle;
        bool blended;
        bool flatLayers;
        std::vector<std::vector<int>> runs;
    };
    const std::vector<Case> cases = {
        {"opaque with depth writes: any order", 4, false, false, {{0, 2}, {1}}},
        {"blended over one another", 4, true, false, {{0}, {1}, {2}}},
        {"blended apart", -4, true, false, {{0, 2}, {1}}},
        {"opaque layers over one another", 4, false, true, {{0}, {1}, {2}}},
        {"opaque layers apart", -4, false, true, {{0, 2}, {1}}},
    };
    for (const Case& c : cases) {
        std::vector<Model*> list = {Box(0), Box(c.xOfMiddle), Box(4)};
        list[1]->SetFlags(ModelFlags::kCullCCW);
        if (c.blended) {
            for (Model* m : list) {
                Blend(m);
            }
        }
        ModelBatch::Runs runs;
        ModelBatch batch(w.renderSystem.get());
        batch.Group(list, 0, list.size(), c.flatLayers, runs);
        EXPECT_EQ(Named(runs, list), c.runs) << c.what;
    }

    // Blended layers of one run share one depth, so they must not overlap one another.
    std::vector<Model*> layers = {Box(0), Box(1), Box(5)};
    for (Model* m : layers) {
        Blend(m);
    }
    ModelBatch::Runs runs;
    ModelBatch batch(w.renderSystem.get());
    batch.Group(layers, 0, layers.size(), true, runs);
    EXPECT_EQ(Named(runs, layers), (std::vector<std::vector<int>>{{0, 2}, {1}}));
    batch.Group(layers, 0, layers.size(), false, runs);
    EXPECT_EQ(Named(runs, layers), (std::vector<std::vector<int>>{{0, 1, 2}}));
}

TEST_F(ModelBatchTest, OneDrawOfTheVerticesInWorldSpace) {
    // A strip of four vertices (two triangles, the second turned) and a list of one
    // triangle, both lit and moved, scaled and turned.
    auto make = [&](bool strip, std::vector<unsigned> indices) {
        Model* m =
            w.models.CreateEmpty(ModelFlags::kStatic | ModelFlags::kLighting | ModelFlags::kActive |
                                     (strip ? 0u : ModelFlags::kTriangleList),
                                 4, unsigned(indices.size()), nullptr, nullptr);
        m->strip = strip;
        const Vector3 corners[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
        for (unsigned i = 0; i < 4; ++i) {
            m->vertexBuffer->SetPosition(i, corners[i]);
            m->vertexBuffer->SetNormal(i, {1, 0, 0});
            m->vertexBuffer->SetTexCoord(i, float(i), 0);
        }
        for (unsigned i = 0; i < indices.size(); ++i) {
            m->indexBuffer->SetIndex(i, indices[i]);
        }
        m->SetIndexCount(unsigned(indices.size()));
        m->drawCount = m->primitiveCount;
        return m;
    };
    // The strip repeats a vertex: its degenerate triangle is left out.
    Model* strip = make(true, {0, 1, 2, 3, 3});
    Model* list = make(false, {1, 2, 3});
    strip->world = Matrix4::Translation({5, 0, -10}) * Matrix4::Scaling({2, 1, 1});
    list->world = Matrix4::Translation({0, 3, -10}) * Matrix4::RotationZ(1.5707964f);
    ASSERT_TRUE(ModelBatch::CanShare(*strip, *list));

    ModelBatch batch(w.renderSystem.get());
    const unsigned drawsBefore = w.renderSystem->GetDrawCount();
    Model* const models[2] = {strip, list};
    batch.Draw(models, 2);
    EXPECT_EQ(w.renderSystem->GetDrawCount(), drawsBefore + 1);
    EXPECT_TRUE(w.renderSystem->GetWorld().IsIdentity());
    EXPECT_TRUE(w.renderSystem->GetLighting());
    EXPECT_TRUE(w.renderSystem->GetNormalizeNormals());

    const IndexBuffer& indices = *batch.GetIndices();
    const VertexBuffer& vertices = *batch.GetVertices();
    std::vector<unsigned> got;
    for (unsigned i = 0; i < indices.GetCount(); ++i) {
        got.push_back(indices.GetIndex(i));
    }
    // The list's vertices 1..3 follow the strip's four.
    EXPECT_EQ(got, (std::vector<unsigned>{0, 1, 2, 2, 1, 3, 4, 5, 6}));
    auto near = [](const Vector3& a, const Vector3& b) { return (a - b).Length() < 1e-5f; };
    EXPECT_TRUE(near(vertices.GetPosition(3), {7, 1, -10}));
    EXPECT_TRUE(near(vertices.GetPosition(4), {0, 4, -10}));  // (1, 0, 0) turned a quarter
    // Scaling x by 2 halves the normal's x before GL_NORMALIZE; turning turns it.
    EXPECT_TRUE(near(vertices.GetNormal(0), {0.5f, 0, 0}));
    EXPECT_TRUE(near(vertices.GetNormal(4), {0, 1, 0}));
    float u = 0, v = 0;
    vertices.GetTexCoord(6, u, v);
    EXPECT_EQ(u, 3);
}

TEST_F(ModelBatchTest, AnUnlitRunIsMergedWithoutNormals) {
    // Two coloured quads drawn without lighting: position, colour and coordinates merged,
    // 12 bytes a vertex fewer for the driver.
    auto make = [&](float x) {
        Model* m = w.models.CreateEmpty(
            ModelFlags::kActive | ModelFlags::kTriangleList | ModelFlags::kVertexColors, 4, 6,
            nullptr, nullptr);
        for (unsigned i = 0; i < 4; ++i) {
            m->vertexBuffer->SetPosition(i, {float(i & 1), float(i >> 1), 0});
            m->vertexBuffer->SetNormal(i, {0, 0, 1});
            m->vertexBuffer->SetColorArgb(i, 0xFF203040u + i);
            m->vertexBuffer->SetTexCoord(i, float(i), 0.5f);
        }
        const unsigned quad[6] = {0, 1, 2, 2, 1, 3};
        for (unsigned k = 0; k < 6; ++k) {
            m->indexBuffer->SetIndex(k, quad[k]);
        }
        m->SetIndexCount(6);
        m->drawCount = m->primitiveCount;
        m->world = Matrix4::Translation({x, 0, -10});
        return m;
    };
    Model* a = make(0);
    Model* b = make(5);
    ASSERT_TRUE(a->vertexBuffer->HasColors());
    ASSERT_FALSE(a->GetFlags() & ModelFlags::kLighting);
    ModelBatch batch(w.renderSystem.get());
    Model* const run[2] = {a, b};
    batch.Draw(run, 2);
    const VertexBuffer& merged = *batch.GetVertices();
    EXPECT_FALSE(merged.HasNormals());
    EXPECT_EQ(merged.GetStride(), 24u);
    EXPECT_FALSE(w.renderSystem->GetLighting());
    for (unsigned i = 0; i < 8; ++i) {
        const unsigned k = i % 4;
        EXPECT_EQ(merged.GetPosition(i),
                  Vector3(float(k & 1) + (i < 4 ? 0 : 5), float(k >> 1), -10));
        EXPECT_EQ(merged.GetColorArgb(i), 0xFF203040u + k);
        float u = 0, v = 0;
        merged.GetTexCoord(i, u, v);
        EXPECT_EQ(u, float(k));
        EXPECT_EQ(v, 0.5f);
    }
}

TEST_F(ModelBatchTest, RunsHandedBetweenLayoutsKeepTheirBuffersSmall) {
    // A lit run and an unlit one every frame, each in another order every other frame: new
    // runs, which take the buffers of the runs let go, of either layout. Their size follows
    // the runs, not the turns.
    Model* lit[2] = {Box(-3), Box(3)};
    Model* unlit[2] = {Box(-6), Box(6)};
    for (Model* m : lit) {
        m->SetFlags(ModelFlags::kLighting);
    }
    for (Model* m : unlit) {
        m->ClearFlags(ModelFlags::kLighting);
    }
    ModelBatch batch(w.renderSystem.get());
    for (int turn = 0; turn < 40; ++turn) {
        const int first = turn % 2;
        for (int f = 0; f < 2; ++f) {
            batch.NextFrame();
            for (Model** models : {lit, unlit}) {
                Model* const run[2] = {models[first], models[1 - first]};
                batch.Draw(run, 2);
                ASSERT_EQ(batch.GetVertices()->HasNormals(), models == lit);
                // 48 vertices: the smallest merged buffer, 64, holds them.
                ASSERT_EQ(batch.GetVertices()->GetVertexCount(), 64u) << "turn " << turn;
            }
        }
    }
}

TEST_F(ModelBatchTest, PlacesInOnePictureShareADrawWithTheirMatricesBaked) {
    // Two boxes showing other cells of one picture through their texture matrices.
    Model* a = Box(0);
    Model* b = Box(3);
    for (Model* m : {a, b}) {
        m->shaderUser->stageCount = 1;
    }
    b->shaderUser->stages[0].scaleU = 0.25f;
    b->shaderUser->stages[0].offsetU = 0.5f;
    b->shaderUser->stages[0].offsetV = 0.125f;
    ASSERT_TRUE(ModelBatch::CanShare(*a, *b));

    // Stages that disagree on the matrix would need two sets of coordinates.
    Model* c = Box(6);
    Model* d = Box(9);
    for (Model* m : {c, d}) {
        m->shaderUser->stageCount = 2;
        m->shaderUser->stages[1].scaleV = 2;
    }
    d->shaderUser->stages[0].offsetU = d->shaderUser->stages[1].offsetU = 0.5f;
    EXPECT_FALSE(ModelBatch::CanShare(*c, *d));

    ModelBatch batch(w.renderSystem.get());
    // b leads the run: its matrix must not stay applied to a's coordinates.
    Model* const models[2] = {b, a};
    batch.Draw(models, 2);
    const VertexBuffer& vertices = *batch.GetVertices();
    for (unsigned i = 0; i < b->vertexBuffer->GetVertexCount(); ++i) {
        float u0 = 0, v0 = 0, u = 0, v = 0;
        b->vertexBuffer->GetTexCoord(i, u0, v0);
        vertices.GetTexCoord(i, u, v);
        EXPECT_FLOAT_EQ(u, u0 * 0.25f + 0.5f);
        EXPECT_FLOAT_EQ(v, v0 + 0.125f);
    }
    const TextureMatrix& applied = w.renderSystem->GetTextureMatrix(0);
    EXPECT_EQ(applied.scaleU, 1);
    EXPECT_EQ(applied.offsetU, 0);
    EXPECT_EQ(applied.offsetV, 0);
}

TEST_F(ModelBatchTest, TheManagerDrawsARunOfSharedStatesOnce) {
    for (int i = 0; i < 5; ++i) {
        Box(float(3 * i - 6));
    }
    const unsigned drawsBefore = w.renderSystem->GetDrawCount();
    w.models.Render();
    EXPECT_EQ(w.renderSystem->GetDrawCount() - drawsBefore, 1u);
    EXPECT_EQ(w.models.GetStatistics().drawnModels, 5u);
    EXPECT_EQ(w.renderSystem->GetLastDraw().indexCount, 5u * 36u);
}

TEST_F(ModelBatchTest, ARunMergesAgainOnlyWhenSomethingItReadChanged) {
    Model* a = Box(-3);
    Model* b = Box(3);
    a->shaderUser->stageCount = b->shaderUser->stageCount = 1;
    ModelBatch batch(w.renderSystem.get());
    Model* const run[2] = {a, b};
    auto frame = [&](Model* const* models = nullptr) {
        batch.NextFrame();
        batch.Draw(models ? models : run, 2);
        batch.Draw(models ? models : run, 2);  // both layer passes draw a run
        return batch.GetMergeCount();
    };
    EXPECT_EQ(frame(), 1u);
    EXPECT_EQ(frame(), 1u) << "nothing changed";
    const VertexBuffer* merged = batch.GetVertices();
    const std::uint64_t revision = merged->Written().GetRevision();

    // What the merge reads: where a model is, its vertices and indices, its place in the
    // picture the run bakes in, and the run's members. Only new indices write the run's
    // index buffer again; otherwise the driver's copy of it stays good.
    struct Change {
        const char* what;
        std::function<void()> make;
        bool newIndices;
    };
    const std::vector<Change> changes = {
        {"moved",
         [&] {
             b->world = Matrix4::Translation({4, 0, -10});
         },
         false},
        {"vertex written",
         [&] {
             a->vertexBuffer->SetPosition(0, {-1, -1, -2});
         },
         false},
        {"index written", [&] { b->indexBuffer->SetIndex(0, 1); }, true},
        {"place in the picture", [&] { a->shaderUser->stages[0].offsetU = 0.5f; }, false},
    };
    unsigned merges = 1;
    for (const Change& c : changes) {
        const std::uint64_t indexRevision = batch.GetIndices()->Written().GetRevision();
        c.make();
        EXPECT_EQ(frame(), ++merges) << c.what;
        EXPECT_EQ(frame(), merges) << c.what << ", then nothing";
        EXPECT_EQ(batch.GetIndices()->Written().GetRevision() != indexRevision, c.newIndices)
            << c.what;
    }
    // b's first index now names its vertex 1, merged after a's vertices.
    EXPECT_EQ(batch.GetIndices()->GetIndex(36), a->indexBuffer->GetIndexRange() + 1);
    EXPECT_NE(batch.GetVertices()->Written().GetRevision(), revision);

    Model* const reversed[2] = {b, a};
    EXPECT_EQ(frame(reversed), ++merges) << "other order";
    EXPECT_EQ(frame(), ++merges) << "the first order, let go a frame ago";
    // The vertices are drawn as merged: a's first corner moved back by one unit.
    EXPECT_FLOAT_EQ(batch.GetVertices()->GetPosition(0).z, -12);
}

TEST_F(ModelBatchTest, AKeptAreaFollowsEveryChangeOfPlacement) {
    Model* m = Box(0);
    m->camera = w.cameras.GetDefaultCamera();
    ModelBatch kept(w.renderSystem.get());
    // The area a batch that never saw the model works out.
    auto fresh = [&] {
        ModelBatch batch(w.renderSystem.get());
        ModelBatch::ScreenArea area;
        batch.Cover(*m, area);
        return area;
    };
    auto same = [](const ModelBatch::ScreenArea& a, const ModelBatch::ScreenArea& b) {
        return a.minX == b.minX && a.minY == b.minY && a.maxX == b.maxX && a.maxY == b.maxY &&
               a.rows == b.rows;
    };
    ModelBatch::ScreenArea area;
    kept.Cover(*m, area);
    ASSERT_TRUE(same(area, fresh()));
    ASSERT_LT(area.maxX - area.minX, 1.0f) << "the box covers part of the screen";

    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"moved",
         [&] {
             m->world = Matrix4::Translation({2, 0, -10});
         }},
        {"vertex written",
         [&] {
             m->vertexBuffer->SetPosition(0, {3, 3, -1});
         }},
        {"fewer triangles", [&] { m->primitiveCount = 2; }},
        {"camera moved",
         [&] {
             m->camera->position = {0, 0, 4};
             m->camera->Update();
         }},
    };
    for (const auto& [what, change] : changes) {
        const ModelBatch::ScreenArea before = area;
        change();
        kept.NextFrame();
        kept.Cover(*m, area);
        EXPECT_FALSE(same(area, before)) << what << ": the change shows on the screen";
        EXPECT_TRUE(same(area, fresh())) << what;
    }
}
