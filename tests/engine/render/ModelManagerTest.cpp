/*
 * Tests ModelManager as it loads, copies, sorts, culls and draws models on the null render system,
 * through the ModelWorld fixture. Model files are built in memory with ModelBytes or Bytes,
 * written to the temporary content folder, then loaded by name. Names match regardless of case,
 * and models of one file share the loaded animation and skin data. Most tests place a model with
 * Place, call Render, then read back the draw list, the statistics, vertex positions or the render
 * states that the render left behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

#include "ModelBytes.h"
#include "ModelTestSupport.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderUser.h"

using namespace VarnelEngine;
using namespace VarnelEngine::Testing;

namespace {

struct ModelManagerTest : ::testing::Test {
    ModelWorld w;

    // A model placed 10 units in front of the default camera.
    Model* Place(Model* m, float depth = 10, std::uint32_t sortFlag = 0) {
        // A negative depth puts the model behind the camera, which the culling tests use. sortFlag
        // adds kNearFirst or kFarFirst.
        m->world = Matrix4::Translation({0, 0, -depth});
        m->SetFlags(ModelFlags::kActive | sortFlag);
        return m;
    }
    // Five frames of a triangle 10 units further right each, at 8 frames per second.
    Model* Wave() {
        std::vector<std::vector<TestVertex>> frames;
        for (int f = 0; f < 5; ++f) {
            // Quad(o) puts vertex 0 at x = o - 1, as the checks of 29, 39 and -1 below show, so
            // frame f has vertex 0 at 10f - 1.
            frames.push_back(Quad(10.0f * f));
        }
        w.WriteData("models\\wave.mdl", ModelBytes(0x2 | 0x8, {0, 1, 2}, frames, 8).Finish());
        return w.models.Load("models\\wave.mdl", nullptr, 0);
    }
};

}  // namespace

TEST_F(ModelManagerTest, BadFilesGiveABoxAndLogTheReason) {
    // Version 200 is written against the current 201. cut.mdl is written with Finish(4) and must
    // be rejected as a bad format.
    w.WriteData("models\\old.mdl", ModelBytes(0x1, {0, 1, 2}, {Quad()}, 0, 200).Finish());
    w.WriteData("models\\cut.mdl", ModelBytes(0x1, {0, 1, 2}, {Quad()}).Finish(4));
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"models\\old.mdl", "Incorrect \"models\\old.mdl\" format version, current is 201"},
        {"models\\cut.mdl", "Incorrect \"models\\cut.mdl\" file format"},
        {"models\\missing.mdl", "missing.mdl"},
    };
    for (const auto& [name, message] : cases) {
        // A new camera for each case shows that the fallback box still takes the camera that was
        // asked for.
        Camera* camera = w.cameras.Create(false);
        Model* m = w.models.Load(name, camera, ModelFlags::kFarFirst);
        EXPECT_TRUE(w.Logged(message)) << name;
        EXPECT_EQ(m->name, "box");
        EXPECT_EQ(m->camera, camera);
        // The flags are compared against a literal mask, so any change to the box's default flags,
        // or to how the requested kFarFirst is merged in, fails here.
        EXPECT_EQ(m->GetFlags(), (0x422C9u & ~0x200u) | 0x400u);
        // The box has 24 vertices, 36 indices and 12 triangles: 4 vertices, 6 indices and 2
        // triangles per face. Its y extent ends at 1.
        EXPECT_EQ(m->indexBuffer->GetCount(), 36u);
        EXPECT_EQ(m->vertexBuffer->GetVertexCount(), 24u);
        EXPECT_EQ(m->primitiveCount, 12u);
        EXPECT_FLOAT_EQ(m->box.worldMax.y, 1);
        EXPECT_TRUE(w.models.GetModels().Contains(m));
    }
    // LoadUnlisted hands back a model that is not in the list and that the caller owns, hence the
    // delete.
    Model* unlisted = w.models.LoadUnlisted("models\\missing.mdl", 0);
    EXPECT_FALSE(w.models.GetModels().Contains(unlisted));
    delete unlisted;
    // Each bad file is logged once, however often it is asked for again.
    for (int i = 0; i < 5; ++i) {
        delete w.models.LoadUnlisted("models\\cut.mdl", 0);
        delete w.models.LoadUnlisted("MODELS\\Missing.mdl", 0);
    }
    int lines = 0;
    for (const auto& m : w.parts.log->GetFrameMessages()) {
        // "issing.mdl" matches both spellings, and old.mdl's line matches neither search, so 2
        // means one line for cut.mdl and one for missing.mdl.
        lines += m.kind == MessageKind::Error && (m.text.find("cut.mdl") != std::string::npos ||
                                                  m.text.find("issing.mdl") != std::string::npos);
    }
    EXPECT_EQ(lines, 2);
}

TEST_F(ModelManagerTest, LoadsAStaticModel) {
    w.WriteData("models\\quad.mdl", ModelBytes(0x1, {0, 1, 2, 3}, {Quad(2)}).Finish());
    Model* m = w.models.Load("models\\quad.mdl", nullptr, ModelFlags::kActive);
    EXPECT_EQ(m->name, "models\\quad.mdl");
    EXPECT_EQ(m->GetFlags(), 0x40001u);
    EXPECT_TRUE(m->strip);
    // Four strip indices give 4 - 2 = 2 triangles. Quad(2) puts vertex 1 at x = 3.
    EXPECT_EQ(m->primitiveCount, 2u);
    EXPECT_EQ(m->camera, w.cameras.GetDefaultCamera());
    EXPECT_EQ(m->vertexBuffer->GetPosition(1).x, 3);
    EXPECT_EQ(m->GetFrameCount(), 1u);
    ASSERT_NE(m->shaderUser, nullptr);
    EXPECT_EQ(m->shaderUser->stageCount, 0u);
    EXPECT_FALSE(w.Logged("Incorrect"));
    // A missing shader file is no error of the model.
    w.models.Remove(m);
    EXPECT_EQ(w.models.GetModels().GetCount(), 0u);
}

TEST_F(ModelManagerTest, SetFlagsKeepsGroupsExclusive) {
    struct Case {
        std::uint32_t before, set, after;
    };
    // The first five rows show that setting one flag of a group clears the others in it (0x200
    // with 0x400; 0x2000, 0x4000 and 0x400000). The last row shows that flags outside these groups
    // simply add up.
    const Case cases[] = {
        {0x200, 0x400, 0x400},
        {0x400, 0x200, 0x200},
        {0x4000 | 0x400000, 0x2000, 0x2000},
        {0x2000 | 0x4000, 0x400000, 0x400000},
        {0x2000 | 0x400000, 0x4000, 0x4000},
        {0x1, 0x40, 0x41},
    };
    for (const Case& c : cases) {
        Model* m = w.models.CreateEmpty(c.before, 4, 6, nullptr, nullptr);
        m->SetFlags(c.set);
        EXPECT_EQ(m->GetFlags(), c.after) << std::hex << c.before << " + " << c.set;
    }
    // Flags of 0 do not stay 0: CreateEmpty gives 0x200000.
    EXPECT_EQ(w.models.CreateEmpty(0, 4, 6, nullptr, nullptr)->GetFlags(), 0x200000u);
}

TEST_F(ModelManagerTest, FrameModelDrawsTheBlendOfTwoFrames) {
    Model* m = Place(Wave());
    ASSERT_EQ(m->GetFrameCount(), 5u);
    EXPECT_FLOAT_EQ(m->animation->speed, 8);
    m->animation->looping = true;
    // The clock counts in frames: 3.25 gives frame 3, next frame 4 and blend 0.25. Vertex 0 is
    // then 0.75 * 29 + 0.25 * 39 = 31.5.
    m->animation->clock = 3.25f;
    w.models.Render();
    EXPECT_EQ(m->animation->GetCurrentFrame(), 3u);
    EXPECT_EQ(m->animation->GetNextFrame(), 4u);
    EXPECT_NEAR(m->vertexBuffer->GetPosition(0).x, 0.75f * 29 + 0.25f * 39, 1e-4);
    EXPECT_EQ(w.models.GetStatistics().drawnModels, 1u);

    // A range reaching past the frames is held on the last one.
    m->animation->AddRange(1, 0, 40);
    m->animation->currentRange = 1;
    m->animation->clock = 20.5f;
    w.models.Render();
    EXPECT_NEAR(m->vertexBuffer->GetPosition(0).x, 39, 1e-4);
}

TEST_F(ModelManagerTest, ModelsOfOneFileShareTheirAnimationDataButAnimateApart) {
    const std::vector<std::vector<TestVertex>> frames = {Quad(0), Quad(10)};
    w.WriteData("models\\wave.mdl", ModelBytes(0x2 | 0x8, {0, 1, 2}, frames, 1).Finish());
    Model* a = Place(w.models.Load("models\\wave.mdl", nullptr, 0));
    // The upper-case name finds the same file, so b shares a's frame data.
    Model* b = Place(w.models.Load("MODELS\\Wave.mdl", nullptr, 0));
    ASSERT_TRUE(a->frameVertices);
    EXPECT_EQ(a->frameVertices, b->frameVertices);
    // The two frames put vertex 0 at -1 and 9. A clock of 0.5 gives the midpoint, 4, and a clock
    // of 0 gives -1, which shows each model keeps its own clock.
    a->animation->clock = 0.5f;
    b->animation->clock = 0.0f;
    w.models.Render();
    EXPECT_NEAR(a->vertexBuffer->GetPosition(0).x, 4, 1e-4);
    EXPECT_NEAR(b->vertexBuffer->GetPosition(0).x, -1, 1e-4);

    // A file whose data changed gets its own.
    const std::vector<std::vector<TestVertex>> moved = {Quad(100), Quad(110)};
    w.WriteData("models\\wave.mdl", ModelBytes(0x2 | 0x8, {0, 1, 2}, moved, 1).Finish());
    // The load after the rewrite gets new frame data, with vertex 0 at 100 - 1 = 99, while a's
    // frame data still holds -1.
    Model* c = Place(w.models.Load("models\\wave.mdl", nullptr, 0));
    ASSERT_TRUE(c->frameVertices);
    EXPECT_NE(c->frameVertices, a->frameVertices);
    EXPECT_NEAR((*c->frameVertices)[0].position.x, 99, 1e-4);
    EXPECT_NEAR((*a->frameVertices)[0].position.x, -1, 1e-4);

    // Static models carry none.
    w.WriteData("models\\quad.mdl", ModelBytes(0x1, {0, 1, 2, 3}, {Quad(2)}).Finish());
    Model* plain = w.models.Load("models\\quad.mdl", nullptr, 0);
    EXPECT_FALSE(plain->frameVertices);
    EXPECT_FALSE(plain->skinVertices);
}

TEST_F(ModelManagerTest, SkinFollowsTheBones) {
    // A skinned file built by hand: one root bone and three vertices, written at x = 1, 2 and 3
    // along the x axis with normal (1, 0, 0), each bound to bone 0 with weight 1.
    Bytes b = Bytes::Header("VEMLF", 201);
    b.U32(0x4 | 0x8).U32(1).F32(0);
    b.U16(1).U8(0).Text("root").Vec(-1, -1, -1).Vec(1, 1, 1).U16(0).U16(0);
    b.Vec(0, 0, 0).F32(0).F32(0).F32(0).F32(1).Vec(1, 1, 1);
    b.U32(3).U32(3).U16(0).U16(1).U16(2);
    const float xs[3] = {1, 2, 3};
    for (float x : xs) {
        b.F32(0).F32(0).U16(1).U16(0).F32(1).Vec(1, 0, 0).Vec(x, 0, 0);
    }
    b.Vec(-1, -1, -1).Vec(1, 1, 1);
    w.WriteData("models\\skin.mdl", b.Finish());
    // Placed at depth 0, then the world is reset, kNoViewDepth is set and the camera moves to z =
    // 20, so the model at the origin is drawn.
    Model* m = Place(w.models.Load("models\\skin.mdl", nullptr, 0), 0);
    ASSERT_NE(m->skeleton, nullptr);
    std::unique_ptr<Model> twin(w.models.LoadUnlisted("models\\skin.mdl", 0));
    ASSERT_TRUE(m->skinVertices);
    ASSERT_TRUE(m->boneKeys);
    // The twin shares skin vertices and bone keys but has its own skeleton, so posing one does not
    // move the other.
    EXPECT_EQ(twin->skinVertices, m->skinVertices);
    EXPECT_EQ(twin->boneKeys, m->boneKeys);
    EXPECT_NE(twin->skeleton, m->skeleton);
    m->world = Matrix4();
    m->SetFlags(ModelFlags::kNoViewDepth);
    w.cameras.GetDefaultCamera()->position = {0, 0, 20};
    w.cameras.Update();
    (*m->skeleton)[0].baseRotation = Quaternion::FromAxisAngle({0, 0, 1}, kPi / 2);
    w.models.Render();
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_NEAR(m->vertexBuffer->GetPosition(i).x, 0, 1e-5);
        EXPECT_NEAR(m->vertexBuffer->GetPosition(i).y, xs[i], 1e-5);
        EXPECT_NEAR(m->vertexBuffer->GetNormal(i).y, 1, 1e-5);
    }
    // The model box is the bone's box turned with it.
    EXPECT_NEAR(m->box.worldMax.x, 1, 1e-5);
}

TEST_F(ModelManagerTest, DrawOrderAndCulling) {
    Model* plainA = Place(w.models.CreateBox({-1, -1, -1}, {1, 1, 1}, nullptr, 0));
    w.models.GetModels().Add(plainA);
    plainA->ClearFlags(ModelFlags::kNearFirst);
    // Each copy keeps plainA's unit box, and Place gives it its own depth and sort flag.
    Model* far20 = Place(w.models.Copy(*plainA, nullptr, 0), 20, ModelFlags::kFarFirst);
    Model* near30 = Place(w.models.Copy(*plainA, nullptr, 0), 30, ModelFlags::kNearFirst);
    Model* far40 = Place(w.models.Copy(*plainA, nullptr, 0), 40, ModelFlags::kFarFirst);
    Model* near5 = Place(w.models.Copy(*plainA, nullptr, 0), 5, ModelFlags::kNearFirst);
    Model* behind = Place(w.models.Copy(*plainA, nullptr, 0), -10, ModelFlags::kNearFirst);
    Model* inactive = w.models.Copy(*plainA, nullptr, 0);
    inactive->SetActive(false);
    near5->depthBias = 100;  // sorts as 105: after near30
    w.models.Render();
    // Sorted near30, near5 (105), far40, far20, plainA; then the opaque depth-tested boxes
    // that may move (not far-first) go first, nearest far side first.
    EXPECT_EQ(w.models.GetDrawList(), (std::vector<Model*>{near5, plainA, near30, far40, far20}));
    const auto& stats = w.models.GetStatistics();
    // behind is active but culled, and inactive counts in neither total. That gives 6 active and 5
    // drawn, with 6 * 12 = 72 primitives in total and 5 * 12 = 60 drawn.
    EXPECT_EQ(stats.activeModels, 6u);
    EXPECT_EQ(stats.drawnModels, 5u);
    EXPECT_EQ(stats.totalPrimitives, 72u);
    EXPECT_EQ(stats.drawnPrimitives, 60u);
    EXPECT_EQ(behind->drawCount, 0u);
    // viewDepth is the distance along the view, so the model at z = -40 gets 40.
    EXPECT_NEAR(far40->viewDepth, 40, 1e-3);

    // A model added after a removal takes the freed slot and its place in the order.
    w.models.Remove(plainA);
    // A copy of far20 with kFarFirst cleared and placed at depth 10, the same as plainA, so it
    // sorts into plainA's place.
    Model* plainB = Place(w.models.Copy(*far20, nullptr, 0));
    plainB->ClearFlags(ModelFlags::kFarFirst);
    EXPECT_EQ(w.models.GetModels().GetSlot(0), plainB);
    w.models.Render();
    EXPECT_EQ(w.models.GetDrawList(), (std::vector<Model*>{near5, plainB, near30, far40, far20}));
}

TEST(ModelDrawOrder, IsStableAndSafeOnAnyMix) {
    // Models with neither flag are ordered against nobody; the sort must stay in range and
    // keep them where they were relative to each other.
    ModelServices none;
    std::vector<std::unique_ptr<Model>> owned;
    std::vector<Model*> list;
    std::map<const Model*, int> place;
    for (int i = 0; i < 200; ++i) {
        owned.push_back(std::make_unique<Model>(none, "m"));
        Model* m = owned.back().get();
        // Since 7 leaves remainder 1 when divided by 3, kind is just i mod 3. The values i = 0, 3,
        // ... 198 give the 67 models with no sort flag, and depths cycle through 0 to 10, so there
        // are many ties.
        const int kind = (i * 7) % 3;
        m->SetFlags(kind == 0 ? 0u : kind == 1 ? ModelFlags::kNearFirst : ModelFlags::kFarFirst);
        m->viewDepth = static_cast<float>((i * 37) % 11);
        list.push_back(m);
        place[m] = i;
    }
    ModelManager::SortForDrawing(list);
    // The size check shows nothing was lost. The later sort and unique show no model appears
    // twice, so SortForDrawing only reorders the list.
    ASSERT_EQ(list.size(), 200u);
    std::vector<int> plain;
    for (Model* m : list) {
        if (!(m->GetFlags() & (ModelFlags::kNearFirst | ModelFlags::kFarFirst))) {
            plain.push_back(place[m]);
        }
    }
    EXPECT_EQ(plain.size(), 67u);
    EXPECT_TRUE(std::is_sorted(plain.begin(), plain.end()));
    std::sort(list.begin(), list.end());
    EXPECT_EQ(std::unique(list.begin(), list.end()), list.end());
}

TEST_F(ModelManagerTest, DrawingStates) {
    // kTwoPasses makes this one box two draws.
    Model* m = Place(w.models.CreateBox({-1, -1, -1}, {1, 1, 1}, nullptr, ModelFlags::kTwoPasses));
    w.models.GetModels().Add(m);
    m->SetFlags(ModelFlags::kNoDepthWrite | ModelFlags::kDepthBiased);
    const unsigned before = w.renderSystem->GetDrawCount();
    w.models.Render();
    EXPECT_EQ(w.renderSystem->GetDrawCount() - before, 2u);
    // These checks read the states the render system kept after the box's last draw.
    EXPECT_EQ(w.renderSystem->GetCullMode(), unsigned(kCullClockwise));
    EXPECT_TRUE(w.renderSystem->GetLighting());
    EXPECT_TRUE(w.renderSystem->GetNormalizeNormals());
    EXPECT_TRUE(w.renderSystem->GetZ());
    EXPECT_FALSE(w.renderSystem->GetZWrite());
    EXPECT_EQ(w.cameras.GetCurrentCamera(), w.cameras.GetDefaultCamera());
    EXPECT_TRUE(w.cameras.GetCurrentBiased());
    EXPECT_EQ(w.renderSystem->GetWorld(), m->world);

    // A strip of two indices has no primitive and draws nothing.
    Model* stub = Place(w.models.CreateEmpty(ModelFlags::kStatic, 3, 2, nullptr, nullptr));
    EXPECT_EQ(stub->primitiveCount, 0u);
    m->SetActive(false);
    const unsigned drawsBefore = w.renderSystem->GetDrawCount();
    w.models.Render();
    EXPECT_EQ(w.renderSystem->GetDrawCount(), drawsBefore);

    // Nothing at all while the device is not ready.
    w.renderSystem->SetReady(false);
    m->SetActive(true);
    w.models.Render();
    EXPECT_EQ(w.models.GetStatistics().activeModels, 0u);
}

TEST_F(ModelManagerTest, CopiesAreIndependentButShareTheShader) {
    std::vector<std::vector<TestVertex>> frames = {Quad(0), Quad(10), Quad(20)};
    w.WriteData("models\\anim.mdl", ModelBytes(0x2 | 0x8, {0, 1, 2}, frames, 6).Finish());
    Model* source = w.models.Load("models\\anim.mdl", nullptr, ModelFlags::kVertexColors);
    source->animation->AddRange(3, 1, 2);
    source->animation->currentRange = 3;
    source->animation->clock = 0.5f;
    source->depthBias = 2;
    source->world = Matrix4::Translation({1, 2, 3});
    Camera* other = w.cameras.Create(true);
    // The copy gets the source's flags plus kActive and the camera passed in. Its vertex buffer is
    // its own and keeps the colours the source was loaded with.
    Model* copy = w.models.Copy(*source, other, ModelFlags::kActive);
    EXPECT_EQ(copy->GetFlags(), source->GetFlags() | ModelFlags::kActive);
    EXPECT_EQ(copy->camera, other);
    EXPECT_NE(copy->vertexBuffer.get(), source->vertexBuffer.get());
    EXPECT_TRUE(copy->vertexBuffer->HasColors());
    ASSERT_TRUE(copy->frameVertices);
    EXPECT_EQ(copy->frameVertices, source->frameVertices);  // shared, not copied
    // The range, clock, depth bias and world are carried over, while the shader user is new but
    // points at the same shader.
    EXPECT_EQ(copy->animation->GetRange(3), std::make_pair(1, 2));
    EXPECT_FLOAT_EQ(copy->animation->clock, 0.5f);
    EXPECT_FLOAT_EQ(copy->depthBias, 2);
    EXPECT_EQ(copy->world, source->world);
    EXPECT_NE(copy->shaderUser, source->shaderUser);
    EXPECT_EQ(copy->shaderUser->GetShader(), source->shaderUser->GetShader());
    // Writing to the copy's buffer leaves the source's buffer unchanged.
    copy->vertexBuffer->SetPosition(0, {9, 9, 9});
    EXPECT_NE(source->vertexBuffer->GetPosition(0).x, 9);
    const unsigned users = w.shaders.GetUserCount();
    // Remove releases the copy's shader user, so the count drops by one.
    w.models.Remove(copy);
    EXPECT_EQ(w.shaders.GetUserCount(), users - 1);
}

TEST_F(ModelManagerTest, RebuildsTheBoxFromTheVertices) {
    Model* m = w.models.CreateEmpty(ModelFlags::kStatic | ModelFlags::kTriangleList, 4, 3, nullptr,
                                    nullptr);
    const Vector3 points[4] = {{1, 2, 3}, {-4, 0, 1}, {2, 5, -1}, {100, 100, 100}};
    for (unsigned i = 0; i < 4; ++i) {
        m->vertexBuffer->SetPosition(i, points[i]);
    }
    for (unsigned i = 0; i < 3; ++i) {
        m->indexBuffer->SetIndex(i, i);
    }
    m->world = Matrix4::Translation({10, 0, 0});
    // Only the indexed vertices 0, 1 and 2 count, giving min (-4, 0, -1) and max (2, 5, 3).
    // Shifted by the world's x of 10, that becomes (6, 0, -1) and (12, 5, 3).
    m->RebuildBoxFromVertices();
    EXPECT_TRUE(m->box.worldMin.NearlyEquals({6, 0, -1}));
    EXPECT_TRUE(m->box.worldMax.NearlyEquals({12, 5, 3}));  // vertex 3 is not indexed
}

TEST_F(ModelManagerTest, ReplacingTheDescriptor) {
    Model* m = w.models.CreateEmpty(ModelFlags::kStatic, 4, 6, nullptr, nullptr);
    const unsigned users = w.shaders.GetUserCount();
    ShaderDescriptor blended;
    blended.flags = 1;
    blended.srcBlend = kBlendSrcAlpha;
    blended.dstBlend = kBlendInvSrcAlpha;
    // The user count is unchanged after the replacement, and the new user carries the new flags.
    m->ReplaceShaderDescriptor(blended);
    EXPECT_EQ(w.shaders.GetUserCount(), users);
    EXPECT_EQ(m->shaderUser->flags, 1u);

    // While the descriptor is kept, only a private copy changes.
    m->keepDescriptor = true;
    ShaderUser* user = m->shaderUser;
    m->ReplaceShaderDescriptor(ShaderDescriptor());
    EXPECT_EQ(m->shaderUser, user);
    ASSERT_NE(m->privateDescriptor, nullptr);
    EXPECT_EQ(m->privateDescriptor->flags, 0u);
    Model* copy = w.models.Copy(*m, nullptr, 0);
    EXPECT_TRUE(copy->keepDescriptor);
    ASSERT_NE(copy->privateDescriptor, nullptr);
}

TEST_F(ModelManagerTest, RelativeCameraMovesTheCulledBox) {
    // At z = +10 the box is behind the camera, so no triangle is drawn.
    Model* m = Place(w.models.CreateBox({-1, -1, -1}, {1, 1, 1}, nullptr, 0), -10);
    w.models.GetModels().Add(m);
    w.models.Render();
    EXPECT_EQ(m->drawCount, 0u);  // behind the camera
    Camera* camera = w.cameras.GetDefaultCamera();
    // With relative set, postTransform moves the model: 10 - 20 = -10, in front of the camera. All
    // 12 triangles are drawn, and the world handed to the render system includes the shift.
    camera->postTransform = Matrix4::Translation({0, 0, -20});
    camera->relative = true;
    w.models.Render();
    EXPECT_EQ(m->drawCount, 12u);
    EXPECT_EQ(w.renderSystem->GetWorld(), Matrix4::Translation({0, 0, -10}));
}

TEST_F(ModelManagerTest, TheBoxFollowsThePoseThePlaceAndWhatWritesIt) {
    Model* m = Place(Wave());
    Model* still = Place(w.models.CreateBox({-1, -1, -1}, {1, 1, 1}, nullptr, 0));
    w.models.GetModels().Add(still);
    m->animation->looping = true;
    m->animation->playing = false;
    m->animation->clock = 1.5f;
    // The box worked out from nothing but the pose and the place.
    auto expected = [](const Model& model, bool framed) {
        BoundingBox box = model.box;
        if (framed) {
            box = BoundingBox::Interpolate(model.frameBoxes[model.animation->GetCurrentFrame()],
                                           model.frameBoxes[model.animation->GetNextFrame()],
                                           model.animation->GetBlend());
        }
        box.transform = model.world;
        box.Update(true);
        return box;
    };
    auto check = [&](const char* what) {
        w.models.Render();
        for (const auto& [model, framed] : {std::pair{m, true}, std::pair{still, false}}) {
            const BoundingBox want = expected(*model, framed);
            EXPECT_NEAR((model->box.center - want.center).Length(), 0, 1e-4f) << what;
            EXPECT_NEAR(model->box.radius, want.radius, 1e-4f) << what;
        }
    };
    // The second check, with nothing changed, tests that a kept box still matches without any new
    // pose or move.
    check("first frame");
    check("nothing changed");
    m->world = still->world = Matrix4::Translation({5, 0, -10});
    check("moved");
    m->animation->clock = 3.25f;
    check("another pose");
    // Writing into the animated model's local box is ignored: the next Render works the box out
    // again from its frame boxes, so the check still passes.
    m->box.localMax = m->box.localMax + Vector3(50, 0, 0);
    check("written over: worked out again from the frames");
    // Here a non-animated box is written and updated, and it is kept: localMax.x becomes 1 + 3 =
    // 4, plus the world's x of 5, giving 9.
    still->box.localMax = still->box.localMax + Vector3(3, 0, 0);
    still->box.Update(true);
    w.models.Render();
    EXPECT_NEAR(still->box.worldMax.x, 5 + 4, 1e-4f) << "a new box of its own is kept";
}
