/*
 * Tests the render models owned by GUI windows, font copies and cursors, using a model world with
 * real shaders and a model list. A window gets a quad model whose activity follows visibility and
 * whose view depth follows layers and parents; Render scales and places it. Font copies batch
 * their glyph quads into one model per depth. The cursor's quad has its size built in and is
 * placed at Render. Each test counts models or reads their buffers back directly.
 */
#include <gtest/gtest.h>

#include "engine/gui/GUIManager.h"
#include "engine/render/ShaderDescriptor.h"
#include "tests/engine/gui/GUITestSupport.h"
#include "tests/engine/render/ModelTestSupport.h"

using namespace GUITest;

namespace {

class GUIModelTest : public ::testing::Test {
protected:
    GUIModelTest()
        : gui(&world.cameras, world.parts.log.get(), world.files.get(), nullptr, &world.timers,
              &world.shaders, &world.models, nullptr, nullptr),
          material(ShaderDescriptor::MakeTextureDescriptor("ui\\t.tga", "32bit")) {}
    unsigned ModelCount() { return world.models.GetModels().GetCount(); }

    VarnelEngine::Testing::ModelWorld world;
    GUIManager gui;
    ShaderDescriptor material;
};

TEST_F(GUIModelTest, QuadWindowFollowsVisibilityDepthPositionAndColour) {
    unsigned before = ModelCount();
    // An 800×600 coloured window whose texture extent is 0.78125 by 0.5859375; creating it adds
    // exactly one model.
    GUIWindow* w =
        gui.CreateWindow(WINDOW_COLOURED, {10, 20}, {800, 600}, material, {0.78125f, 0.5859375f});
    Model* m = w->GetModel();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(ModelCount(), before + 1);
    float u, v;
    // Vertex 0 carries the u extent with v 0, vertex 1 the v extent, and vertex 2 sits at x 0.
    m->vertexBuffer->GetTexCoord(0, u, v);
    EXPECT_FLOAT_EQ(u, 0.78125f);
    EXPECT_FLOAT_EQ(v, 0);
    m->vertexBuffer->GetTexCoord(1, u, v);
    EXPECT_FLOAT_EQ(v, 0.5859375f);
    EXPECT_FLOAT_EQ(m->vertexBuffer->GetPosition(2).x, 0);
    // Without WINDOW_VISIBLE the model is inactive.
    EXPECT_FALSE(m->IsActive());
    EXPECT_TRUE(m->GetFlags() & ModelFlags::kFarFirst);
    EXPECT_TRUE(m->GetFlags() & ModelFlags::kNoViewDepth);

    // Adding visibility activates the model, and the middle layer sets its view depth to −20.
    w->AddFlags(WINDOW_VISIBLE | WINDOW_LAYER_MIDDLE);
    EXPECT_TRUE(m->IsActive());
    EXPECT_FLOAT_EQ(m->viewDepth, -20);
    // Render scales the unit quad by the size and moves it to the position: corner (1, 1) goes to
    // 10 + 800, 20 + 600.
    w->Render();
    Vector3 corner = m->world.TransformPoint({1, 1, 0});
    EXPECT_FLOAT_EQ(corner.x, 810);
    EXPECT_FLOAT_EQ(corner.y, 620);
    w->SetColour(Color(1, 0, 0, 0.5f));
    // Colour changes are written into the vertex buffer as ARGB.
    EXPECT_EQ(m->vertexBuffer->GetColorArgb(3), VertexBuffer::ToArgb(Color(1, 0, 0, 0.5f)));

    GUIWindow* child = gui.CreateWindow(WINDOW_VISIBLE, {0, 0}, {1, 1}, *m, w);
    // A child sits 0.01 in front of its parent's −20.
    EXPECT_FLOAT_EQ(child->GetModel()->viewDepth, -20.01f);
    w->SetVisible(false);
    // Hiding the parent deactivates the child's model too.
    EXPECT_FALSE(child->GetModel()->IsActive());
    EXPECT_TRUE(gui.DestroyWindow(child));
    EXPECT_TRUE(gui.DestroyWindow(w));
    // Destroying both windows removes both models.
    EXPECT_EQ(ModelCount(), before);
}

TEST_F(GUIModelTest, FontCopiesBatchTextIntoTheirModels) {
    world.folder.Write("data/f.fnt", FontFile({{u'A', 0, 0, 0.1f, 0.1f, 0.5f}}));
    GUIFont* base = gui.GetFontManager()->LoadFont(1, "data\\f.fnt", &material);
    base->SetSize(20);
    // The base font gets a model at load time but never draws into it.
    ASSERT_NE(base->GetModel(), nullptr);
    EXPECT_FALSE(base->GetModel()->IsActive());
    GUIWindow* w = gui.CreateWindow(WINDOW_VISIBLE, {100, 100}, {200, 50});
    w->AddText({5, 5}, Color(0, 1, 0, 1), 0, 1, u"AAA");
    gui.Render();
    ASSERT_EQ(gui.GetFontManager()->GetCopies().size(), 1u);
    Model* batch = gui.GetFontManager()->GetCopies()[0]->GetModel();
    EXPECT_TRUE(batch->IsActive());
    // Three glyphs at six indices each give 18, and the batch sits 0.005 in front of the window's
    // −15.
    EXPECT_EQ(batch->indexBuffer->GetCount(), 18u);
    EXPECT_FLOAT_EQ(batch->viewDepth, -15.005f);
    // Vertex 1 is the (0, 0) corner of the first quad, at window x 100 + text offset 5; vertex 5
    // is the same corner of the next glyph, 10 further on.
    EXPECT_FLOAT_EQ(batch->vertexBuffer->GetPosition(1).x, 105);
    EXPECT_FLOAT_EQ(batch->vertexBuffer->GetPosition(5).x, 115);
    EXPECT_EQ(batch->vertexBuffer->GetColorArgb(0), VertexBuffer::ToArgb(Color(0, 1, 0, 1)));
    // Index 11 is the last entry of quad 1's pattern 4, 5, 6, 6, 5, 7.
    EXPECT_EQ(batch->indexBuffer->GetIndex(11), 7u);
}

TEST_F(GUIModelTest, CursorQuadHasItsHotSpotTopLeft) {
    GUICursor* cursor = gui.CreateCursor(&material, 40);
    Model* m = cursor->GetModel();
    ASSERT_NE(m, nullptr);
    // For a 40-unit cursor, vertex 0 lies at (40, −40): the quad extends right and down from the
    // hot spot at the origin.
    EXPECT_FLOAT_EQ(m->vertexBuffer->GetPosition(0).x, 40);
    EXPECT_FLOAT_EQ(m->vertexBuffer->GetPosition(0).y, -40);
    EXPECT_FLOAT_EQ(m->viewDepth, -30.1f);
    cursor->position = {300, 200};
    // Cursors start hidden, so Render leaves the model inactive until visible is set.
    gui.Render();
    EXPECT_FALSE(m->IsActive());
    cursor->visible = true;
    gui.Render();
    EXPECT_TRUE(m->IsActive());
    // The origin, the hot spot, is moved to the cursor position.
    EXPECT_FLOAT_EQ(m->world.TransformPoint({0, 0, 0}).x, 300);
    EXPECT_TRUE(gui.RemoveCursor(cursor));
}

}  // namespace
