/*
 * Checks that a font's page texture is read lazily. Loading a font, measuring it and laying out
 * window text touch only the glyph file. The first GUI render that draws text loads the page once
 * into the shared texture manager, and later per-depth copies reuse that texture and shader. The
 * fixture writes a real 128-pixel TGA page and a one-glyph font into the temporary data folder,
 * and the tests drive frames through Frame. The last test uses worlds of its own to show that a
 * missing or damaged page is reported only at first draw and drawn with a default texture.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/gui/GUIManager.h"
#include "engine/render/Image.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderUser.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureManager.h"
#include "tests/engine/gui/GUITestSupport.h"
#include "tests/engine/render/ModelTestSupport.h"

using namespace GUITest;

namespace {

// Fonts whose page is "data/ui/page.tga": a real 32-bit picture unless a test damages it.
class GUIFontPagesTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so world exists before gui takes pointers to its
    // cameras, log, files, timers, shaders and models; the material names the page that every font
    // loaded here uses.
    GUIFontPagesTest()
        : gui(&world.cameras, world.parts.log.get(), world.files.get(), nullptr, &world.timers,
              &world.shaders, &world.models, nullptr, nullptr),
          material(ShaderDescriptor::MakeTextureDescriptor("ui\\page.tga", "32bit")) {
        Image page(nullptr);
        // A 128×128 32-bit image filled with opaque white; its width of 128 is what later tells
        // the loaded page apart from the 64-wide default.
        page.Create(128, 128, nullptr, 32);
        page.Fill(1, 1, 1, 1);
        std::vector<std::uint8_t> bytes;
        EXPECT_TRUE(page.SaveToMemory("page.tga", bytes));
        // The encoded bytes are copied into a string because the folder writes strings; the page
        // exists on disk before any font is loaded.
        WritePage(std::string(bytes.begin(), bytes.end()));
        // One glyph 'A' with advance 0.5, so at size 20 each A is 10 units wide.
        world.folder.Write("data/f.fnt", FontFile({{u'A', 0, 0, 0.1f, 0.1f, 0.5f}}));
    }

    void WritePage(const std::string& bytes) { world.folder.Write("data/ui/page.tga", bytes); }
    GUIFont* LoadFont() {
        // The base font for id 1; its size is set to 20 so that measuring "AAA" gives 3 × 0.5 × 20
        // = 30 by 20.
        GUIFont* font = gui.GetFontManager()->LoadFont(1, "data\\f.fnt", &material);
        font->SetSize(20);
        return font;
    }
    // The page as the texture manager holds it, or null when it was never loaded.
    Texture2D* Page() const {
        const auto& textures = world.shaders.GetTextureManager()->GetTextures();
        for (const auto& [key, texture] : textures) {
            // Matched by substring so the lookup works whatever form of the path the manager uses
            // as its key.
            if (key.find("page.tga") != std::string::npos) {
                return texture;
            }
        }
        return nullptr;
    }
    // One frame in which window w shows text (or nothing), fonts batched and copies pruned.
    void Frame(GUIWindow* w, bool withText) {
        if (withText) {
            w->AddText({5, 5}, Color(1, 1, 1, 1), 0, 1, u"AA");
        }
        // Render draws every window's queued text through per-depth font copies and then ends the
        // font frame, which drops copies that drew nothing.
        gui.Render();
    }
    bool LoggedError() const {
        // Only this frame's messages count, so tests clear the log before the step they check.
        for (const auto& record : world.parts.log->GetFrameMessages()) {
            if (record.kind == MessageKind::Error) {
                return true;
            }
        }
        return false;
    }

    VarnelEngine::Testing::ModelWorld world;
    GUIManager gui;
    ShaderDescriptor material;
};

TEST_F(GUIFontPagesTest, MeasuringLeavesThePagesUnread) {
    GUIFont* font = LoadFont();
    // Three glyphs of advance 0.5 at size 20: width 3 × 10 = 30, height equal to the size, 20.
    auto extent = font->MeasureText(u"AAA", 0);
    EXPECT_FLOAT_EQ(extent.first, 30);
    EXPECT_FLOAT_EQ(extent.second, 20);
    // Laying out a window's text measures through the base font too.
    float x = 0, y = 0;
    GUIWindow* w = gui.CreateWindow(WINDOW_VISIBLE, {100, 100}, {200, 50});
    EXPECT_TRUE(gui.GetFontManager()->GetTextPosition(*w, 1, u"AA", 0, 0, 0, 0, -1, x, y));
    // Neither measuring nor layout may read the page, so no texture with page.tga in its key
    // exists yet.
    EXPECT_FALSE(font->ArePagesLoaded());
    EXPECT_EQ(Page(), nullptr);
    // The model exists from the start, drawing nothing and holding no texture.
    ASSERT_NE(font->GetModel(), nullptr);
    EXPECT_FALSE(font->GetModel()->IsActive());
}

TEST_F(GUIFontPagesTest, PagesLoadOnceOnFirstDrawAndStayWhileCopiesComeAndGo) {
    GUIFont* font = LoadFont();
    GUIWindow* w = gui.CreateWindow(WINDOW_VISIBLE, {100, 100}, {200, 50});
    Frame(w, true);
    EXPECT_TRUE(font->ArePagesLoaded());
    Texture2D* page = Page();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetSurfaceWidth(), 128u);  // the picture, not the default
    // The window at depth −15 gets exactly one copy, and that copy already has the page loaded.
    ASSERT_EQ(gui.GetFontManager()->GetCopies().size(), 1u);
    GUIFont* copy = gui.GetFontManager()->GetCopies()[0].get();
    EXPECT_TRUE(copy->ArePagesLoaded());
    EXPECT_EQ(copy->GetModel()->shaderUser->GetShader(), font->GetModel()->shaderUser->GetShader());
    // Base and copy together hold one texture: the page was loaded once, not once per font.
    EXPECT_EQ(world.shaders.GetTextureManager()->GetTextures().size(), 1u);

    // With the file gone, any second read would log an error.
    std::filesystem::remove(world.folder.path + "/data/ui/page.tga");
    // Cleared so that LoggedError sees only messages from the frames below.
    world.parts.log->ClearFrameMessages();
    Frame(w, false);  // the copy drew nothing and goes
    EXPECT_TRUE(gui.GetFontManager()->GetCopies().empty());
    // The texture manager still holds the same page object after the copy was dropped.
    EXPECT_EQ(Page(), page);
    // Three frames with text recreate a copy on the first frame; none of them may reread the
    // deleted file.
    for (int i = 0; i < 3; ++i) {
        Frame(w, true);
    }
    ASSERT_EQ(gui.GetFontManager()->GetCopies().size(), 1u);
    EXPECT_EQ(Page(), page);
    EXPECT_FALSE(LoggedError());
    EXPECT_EQ(gui.GetFontManager()->GetCopies()[0]->GetModel()->shaderUser->GetShader(),
              font->GetModel()->shaderUser->GetShader());
}

TEST_F(GUIFontPagesTest, MissingOrDamagedPageIsReportedAtFirstDrawAndDrawnAsTheDefault) {
    struct Case {
        const char* what;
        bool present;
        std::string bytes;
    } cases[] = {
        {"missing", false, ""},
        {"damaged", true, std::string("\x00\x00\x02\x00", 4) + "not a picture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh world per case, so its texture manager starts empty and its log holds only this
        // case's messages.
        VarnelEngine::Testing::ModelWorld other;
        GUIManager otherGui(&other.cameras, other.parts.log.get(), other.files.get(), nullptr,
                            &other.timers, &other.shaders, &other.models, nullptr, nullptr);
        other.folder.Write("data/f.fnt", FontFile({{u'A', 0, 0, 0.1f, 0.1f, 0.5f}}));
        if (c.present) {
            other.folder.Write("data/ui/page.tga", c.bytes);
        }
        GUIFont* font = otherGui.GetFontManager()->LoadFont(1, "data\\f.fnt", &material);
        // Loading reads only the glyph file: no message mentions the page yet, but the glyph is
        // there.
        EXPECT_FALSE(other.Logged("page.tga"));  // nothing read yet
        EXPECT_EQ(font->GetGlyphs().size(), 1u);
        GUIWindow* w = otherGui.CreateWindow(WINDOW_VISIBLE, {100, 100}, {200, 50});
        w->AddText({5, 5}, Color(1, 1, 1, 1), 0, 1, u"A");
        otherGui.Render();
        // The first render tries the page and must log an error whose text names page.tga.
        EXPECT_TRUE(other.Logged("page.tga"));
        bool error = false;
        for (const auto& record : other.parts.log->GetFrameMessages()) {
            error = error || (record.kind == MessageKind::Error &&
                              record.text.find("page.tga") != std::string::npos);
        }
        EXPECT_TRUE(error);
        const auto& textures = other.shaders.GetTextureManager()->GetTextures();
        // The failed page is still represented by exactly one texture, the default.
        ASSERT_EQ(textures.size(), 1u);
        EXPECT_EQ(textures.begin()->second->GetSurfaceWidth(), 64u);  // the checkerboard
        ASSERT_EQ(otherGui.GetFontManager()->GetCopies().size(), 1u);
        // One quad drawn as two triangles gives six indices, so the text still renders with the
        // default texture.
        EXPECT_EQ(otherGui.GetFontManager()->GetCopies()[0]->GetModel()->indexBuffer->GetCount(),
                  6u);
    }
}

}  // namespace
