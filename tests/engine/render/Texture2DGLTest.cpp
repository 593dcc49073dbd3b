#include <SDL_opengl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/config/Config.h"
#include "engine/files/FileManager.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"
#include "engine/kernel/Window.h"
#include "engine/render/CameraManager.h"
#include "engine/render/Image.h"
#include "engine/render/IndexBuffer.h"
#include "engine/render/TextureManager.h"
#include "engine/render/VertexBuffer.h"
#include "engine/render/gl/RenderSystem_GL.h"
#include "engine/render/gl/Texture2D_GL.h"
#include "tests/engine/files/TempFolder.h"

using namespace VarnelEngine;

namespace {

// GL textures drawn for real: an X display when there is one, else SDL's offscreen driver;
// skipped where neither makes a context.
class Texture2DGLTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        setenv("SDL_VIDEODRIVER", display && *display ? "x11" : "offscreen", 1);
        log = std::make_unique<MessageManager>("", "test", "test", false, false);
        config = std::make_unique<Config>("640x480x32", "test", log.get(), nullptr, "", false,
                                          false, false);
        try {
            window = std::make_unique<Window>(log.get(), config.get(), "GL test", nullptr, 0, false,
                                              640, 480, false, true, 0, 0);
            if (!window->IsOpenGL()) {
                GTEST_SKIP() << "the video driver offers no OpenGL";
            }
            rs = std::make_unique<RenderSystem_GL>(window.get(), log.get(), config.get(), false);
        } catch (const FatalError& e) {
            GTEST_SKIP() << "no OpenGL context: " << e.text;
        }
        cameras = std::make_unique<CameraManager>(log.get(), window.get(), rs.get());
        // Installs the resolver through which the render system finds GL objects.
        textures = std::make_unique<TextureManager>(log.get(), nullptr, rs.get());
    }

    void TearDown() override {
        textures.reset();
        cameras.reset();
        rs.reset();
        window.reset();
        unsetenv("SDL_VIDEODRIVER");
    }

    // Draws the texture on a white quad between two world corners at depth -10.
    void DrawTextured(Texture2D* texture, unsigned filter, float x0, float y0, float x1, float y1) {
        std::unique_ptr<VertexBuffer> vb(rs->CreateVertexBuffer(0, true, 4));
        std::unique_ptr<IndexBuffer> ib(rs->CreateIndexBuffer(0, 6));
        const Vector3 corners[4] = {{x0, y0, -10}, {x1, y0, -10}, {x1, y1, -10}, {x0, y1, -10}};
        const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (unsigned i = 0; i < 4; ++i) {
            vb->SetPosition(i, corners[i]);
            vb->SetNormal(i, {0, 0, 1});
            vb->SetTexCoord(i, uv[i][0], uv[i][1]);
        }
        vb->SetAllColors(Color(1, 1, 1, 1));
        const unsigned indices[6] = {0, 1, 2, 0, 2, 3};
        for (unsigned i = 0; i < 6; ++i) {
            ib->SetIndex(i, indices[i]);
        }
        rs->SetTexture(0, texture);
        rs->SetTextureFilter(0, filter);
        rs->DrawIndexedPrimitive(false, *ib, *vb, 2);
        rs->SetTexture(0, nullptr);
    }

    const std::uint8_t* PixelAt(const ScreenPixels& s, const Vector3& world) {
        Vector3 p = cameras->WorldToScreen(cameras->GetDefaultCamera(), world);
        unsigned x = static_cast<unsigned>(p.x), y = static_cast<unsigned>(p.y);
        return &s.rgba[(static_cast<std::size_t>(y) * s.width + x) * 4];
    }

    void Begin() {
        rs->clearColor = {0, 0, 0, 1};
        rs->BeginScene();
        cameras->Apply(cameras->GetDefaultCamera(), false);
    }

    ScreenPixels End() {
        rs->EndScene();
        ScreenPixels shot;
        EXPECT_TRUE(rs->ReadScreen(shot));  // before presenting, while the frame is defined
        rs->SwapBuffers();
        return shot;
    }

    std::unique_ptr<MessageManager> log;
    std::unique_ptr<Config> config;
    std::unique_ptr<Window> window;
    std::unique_ptr<RenderSystem_GL> rs;
    std::unique_ptr<CameraManager> cameras;
    std::unique_ptr<TextureManager> textures;
};

void ExpectColor(const std::uint8_t* p, int r, int g, int b, const char* what) {
    EXPECT_NEAR(p[0], r, 3) << what;
    EXPECT_NEAR(p[1], g, 3) << what;
    EXPECT_NEAR(p[2], b, 3) << what;
}

TEST_F(Texture2DGLTest, RowsUploadBottomUpAndTheGLObjectWaitsForTheFirstBind) {
    // Row 0 (the picture's bottom): red, green; row 1: blue, white.
    Image picture;
    picture.Create(2, 2, nullptr, 24);
    const std::uint8_t texels[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    std::copy(texels, texels + 12, picture.GetPixels());
    Texture2D* texture = Texture2D::Create(rs.get(), "quad", &picture, false);
    auto* glTexture = dynamic_cast<Texture2D_GL*>(texture);
    ASSERT_NE(glTexture, nullptr);
    EXPECT_EQ(glTexture->GetGLName(), 0u);  // as made on the loader thread

    Begin();
    DrawTextured(texture, kFilterNearest, 2, -3, 4, -1);
    ScreenPixels shot = End();
    EXPECT_NE(glTexture->GetGLName(), 0u);
    ExpectColor(PixelAt(shot, {2.5f, -2.5f, -10}), 255, 0, 0, "texel (0, 0)");
    ExpectColor(PixelAt(shot, {3.5f, -2.5f, -10}), 0, 255, 0, "texel (1, 0)");
    ExpectColor(PixelAt(shot, {2.5f, -1.5f, -10}), 0, 0, 255, "texel (0, 1)");
    ExpectColor(PixelAt(shot, {3.5f, -1.5f, -10}), 255, 255, 255, "texel (1, 1)");
    // GL holds the only copy once uploaded.
    EXPECT_TRUE(texture->GetLevels().empty());
    EXPECT_EQ(texture->GetVideoBytes(), 12u);

    // Released: the levels come back from GL, and the texture is rebuilt from them.
    texture->ReleaseSurface();
    EXPECT_EQ(glTexture->GetGLName(), 0u);
    ASSERT_EQ(texture->GetLevels().size(), 1u);
    EXPECT_TRUE(std::equal(texels, texels + 12, texture->GetLevels()[0].GetPixels()));
    Begin();
    DrawTextured(texture, kFilterNearest, 2, -3, 4, -1);
    shot = End();
    ExpectColor(PixelAt(shot, {3.5f, -2.5f, -10}), 0, 255, 0, "rebuilt texel (1, 0)");
    delete texture;
}

TEST_F(Texture2DGLTest, MinifiedMipChainShowsTheRedLevelAndPlainTexturesStayComplete) {
    config->SetValue("r_show_mip_maps", "1");
    Image white;
    white.Create(256, 256, nullptr, 24);
    white.Fill(1, 1, 1, 1);
    std::unique_ptr<Texture2D> mipped(Texture2D::Create(rs.get(), "mipped", &white, true));
    std::unique_ptr<Texture2D> plain(Texture2D::Create(rs.get(), "plain", &white, false));

    Begin();
    // Quads far smaller than 256 pixels on screen: the minified texture reads levels >= 1.
    DrawTextured(mipped.get(), kFilterTrilinear, -1, -1, -0.5f, -0.5f);
    DrawTextured(plain.get(), kFilterTrilinear, 1, -1, 1.5f, -0.5f);
    ScreenPixels shot = End();
    ExpectColor(PixelAt(shot, {-0.75f, -0.75f, -10}), 255, 0, 0, "mip level 1 and below");
    ExpectColor(PixelAt(shot, {1.25f, -0.75f, -10}), 255, 255, 255, "single level, mip filter");
}

TEST_F(Texture2DGLTest, FiltersHoldForEachTextureObjectAndForANameUsedAgain) {
    // One row: red, green. Magnified, the point 45 % across lies in the red texel; bilinear
    // filtering mixes in 40 % of the green one.
    Image picture;
    picture.Create(2, 1, nullptr, 24);
    const std::uint8_t texels[6] = {255, 0, 0, 0, 255, 0};
    std::copy(texels, texels + 6, picture.GetPixels());
    const Vector3 probe{2.9f, -2, -10};
    auto draw = [&](Texture2D* texture, unsigned filter) {
        Begin();
        DrawTextured(texture, filter, 2, -3, 4, -1);
        return End();
    };

    Texture2D* first = Texture2D::Create(rs.get(), "first", &picture, false);
    ExpectColor(PixelAt(draw(first, kFilterNearest), probe), 255, 0, 0, "nearest");
    ExpectColor(PixelAt(draw(first, kFilterBilinear), probe), 153, 102, 0, "bilinear");
    ExpectColor(PixelAt(draw(first, kFilterNearest), probe), 255, 0, 0, "nearest again");
    delete first;

    // A name handed out again starts with GL's default filters (bilinear magnification);
    // once forgotten, the cache must not take it for the nearest filter it had before.
    std::unique_ptr<Texture2D> second(Texture2D::Create(rs.get(), "second", &picture, false));
    ExpectColor(PixelAt(draw(second.get(), kFilterNearest), probe), 255, 0, 0, "new texture");
    auto* glSecond = dynamic_cast<Texture2D_GL*>(second.get());
    ASSERT_NE(glSecond, nullptr);
    glBindTexture(GL_TEXTURE_2D, glSecond->GetGLName());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    rs->ForgetTexture(glSecond->GetGLName());
    ExpectColor(PixelAt(draw(second.get(), kFilterNearest), probe), 255, 0, 0, "forgotten name");
}

TEST_F(Texture2DGLTest, ReleasedMipChainWithAlphaComesBackWholeAndDrawsAgain) {
    config->SetValue("r_show_mip_maps", "1");
    Image picture;
    picture.Create(64, 32, nullptr, 32);
    picture.Fill(1, 1, 1, 0.5f);
    std::unique_ptr<Texture2D> texture(Texture2D::Create(rs.get(), "alpha", &picture, true));
    const std::vector<Image> built = texture->GetLevels();
    ASSERT_EQ(built.size(), 7u);  // 64 x 32 down to 1 x 1

    Begin();
    DrawTextured(texture.get(), kFilterTrilinear, -1, -1, -0.5f, -0.5f);
    End();
    EXPECT_TRUE(texture->GetLevels().empty());

    texture->ReleaseSurface();
    const std::vector<Image>& back = texture->GetLevels();
    ASSERT_EQ(back.size(), built.size());
    for (std::size_t v = 0; v < back.size(); ++v) {
        ASSERT_EQ(back[v].GetWidth(), built[v].GetWidth()) << "level " << v;
        ASSERT_EQ(back[v].GetHeight(), built[v].GetHeight()) << "level " << v;
        ASSERT_EQ(back[v].GetDepth(), 32u) << "level " << v;
        const std::size_t bytes = std::size_t(back[v].GetWidth()) * back[v].GetHeight() * 4;
        EXPECT_TRUE(
            std::equal(built[v].GetPixels(), built[v].GetPixels() + bytes, back[v].GetPixels()))
            << "level " << v;
    }

    // The rebuilt texture still shows its red level 1 when minified.
    Begin();
    DrawTextured(texture.get(), kFilterTrilinear, -1, -1, -0.5f, -0.5f);
    ScreenPixels shot = End();
    EXPECT_GT(PixelAt(shot, {-0.75f, -0.75f, -10})[0], 100);
    EXPECT_LT(PixelAt(shot, {-0.75f, -0.75f, -10})[1], 20);
}

// Pictures read from a content folder, for the textures that can let go of them.
void WritePicture(const TempFolder& folder, const std::string& name, const Image& picture) {
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(picture.SaveToMemory(name, bytes));
    folder.Write("data/" + name, std::string(bytes.begin(), bytes.end()));
}

bool LoggedErrorAbout(const MessageManager& log, const std::string& name) {
    for (const auto& record : log.GetFrameMessages()) {
        if (record.kind == MessageKind::Error && record.text.find(name) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST_F(Texture2DGLTest, FileTexturesLetGoWhileNotDrawnAndComeBackTheSame) {
    TempFolder folder;
    Image picture;
    picture.Create(2, 2, nullptr, 24);
    const std::uint8_t texels[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    std::copy(texels, texels + 12, picture.GetPixels());
    WritePicture(folder, "quad.tga", picture);
    // Large enough for a coverage grid, and too large to be read again in the middle of play.
    Image large;
    large.Create(512, 512, nullptr, 32);
    large.Fill(1, 1, 1, 0);
    WritePicture(folder, "large.tga", large);
    FileManager files("Data", log.get(), folder.path);
    TextureManager manager(log.get(), &files, rs.get());
    Texture2D* texture = manager.Load("quad.tga", "", 0);
    Texture2D* big = manager.Load("large.tga", "large.tga", TextureManager::kWithOpacity);
    ASSERT_TRUE(texture->HasSource());
    auto* glTexture = dynamic_cast<Texture2D_GL*>(texture);
    ASSERT_NE(glTexture, nullptr);
    const TextureCoverage* coverage = big->GetCoverage();
    ASSERT_NE(coverage, nullptr);

    auto drawQuad = [&] {
        Begin();
        DrawTextured(texture, kFilterNearest, 2, -3, 4, -1);
        ScreenPixels shot = End();
        ExpectColor(PixelAt(shot, {2.5f, -2.5f, -10}), 255, 0, 0, "texel (0, 0)");
        ExpectColor(PixelAt(shot, {3.5f, -1.5f, -10}), 255, 255, 255, "texel (1, 1)");
        manager.EndFrame(2);
    };

    // Never drawn: the decoded picture goes after the idle frames; the large one stays until
    // a screen is left.
    manager.EndFrame(2);
    manager.EndFrame(2);
    EXPECT_TRUE(texture->GetLevels().empty());
    EXPECT_FALSE(texture->HasSurface());
    EXPECT_FALSE(big->GetLevels().empty());

    drawQuad();
    EXPECT_NE(glTexture->GetGLName(), 0u);
    EXPECT_EQ(texture->GetVideoBytes(), 12u);

    // Still set on a stage counts as drawn: the render system would not bind it again.
    rs->SetTexture(0, texture);
    for (int i = 0; i < 3; ++i) {
        manager.EndFrame(2);
    }
    EXPECT_NE(glTexture->GetGLName(), 0u);
    rs->SetTexture(0, nullptr);

    manager.EndFrame(2);
    manager.EndFrame(2);
    EXPECT_EQ(glTexture->GetGLName(), 0u);
    EXPECT_EQ(texture->GetVideoBytes(), 0u);
    drawQuad();
    EXPECT_EQ(texture->GetVideoBytes(), 12u);

    // Leaving a screen: what was drawn in the last frame stays, everything else goes.
    manager.EvictUnused();
    EXPECT_NE(glTexture->GetGLName(), 0u);
    EXPECT_TRUE(big->GetLevels().empty());
    EXPECT_EQ(big->GetCoverage(), coverage);
    manager.EndFrame(2);
    manager.EvictUnused();
    EXPECT_EQ(glTexture->GetGLName(), 0u);
    drawQuad();
    EXPECT_FALSE(LoggedErrorAbout(*log, "quad.tga"));

    // Read ahead while no frame draws it, the picture needs its file no more: the first
    // draw only hands the levels to GL. A texture that holds its picture reads nothing.
    manager.EndFrame(2);
    manager.EvictUnused();
    EXPECT_EQ(glTexture->GetGLName(), 0u);
    texture->Prefetch();
    EXPECT_FALSE(texture->GetLevels().empty());
    EXPECT_EQ(glTexture->GetGLName(), 0u);
    std::filesystem::remove(folder / "data/quad.tga");
    drawQuad();
    EXPECT_FALSE(LoggedErrorAbout(*log, "quad.tga"));
    texture->Prefetch();
    EXPECT_TRUE(texture->GetLevels().empty());
}

TEST_F(Texture2DGLTest, PicturesThatCannotBeReadAgainShowTheCheckerboardAndOthersAreKept) {
    TempFolder folder;
    Image white;
    white.Create(2, 2, nullptr, 24);
    white.Fill(1, 1, 1, 1);
    WritePicture(folder, "gone.tga", white);
    FileManager files("Data", log.get(), folder.path);
    TextureManager manager(log.get(), &files, rs.get());
    Texture2D* gone = manager.Load("gone.tga", "", 0);
    Texture2D* missing = manager.Load("missing.tga", "", 0);  // the checkerboard from the start
    std::unique_ptr<Texture2D> memory(Texture2D::Create(rs.get(), "memory", &white, false));
    EXPECT_FALSE(missing->HasSource());
    EXPECT_FALSE(memory->HasSource());

    Begin();
    DrawTextured(missing, kFilterNearest, -4, -3, -2, -1);
    DrawTextured(memory.get(), kFilterNearest, -1, -3, 1, -1);
    End();
    for (int i = 0; i < 3; ++i) {
        manager.EndFrame(1);
    }
    manager.EvictUnused();
    EXPECT_TRUE(gone->GetLevels().empty());
    EXPECT_FALSE(memory->Evict());
    EXPECT_NE(dynamic_cast<Texture2D_GL*>(missing)->GetGLName(), 0u);
    EXPECT_NE(dynamic_cast<Texture2D_GL*>(memory.get())->GetGLName(), 0u);

    std::filesystem::remove(folder / "data/gone.tga");
    Begin();
    DrawTextured(gone, kFilterNearest, 2, -3, 4, -1);
    ScreenPixels shot = End();
    // The checkerboard's corner square is yellow.
    ExpectColor(PixelAt(shot, {2.05f, -2.95f, -10}), 255, 255, 0, "checkerboard");
    EXPECT_TRUE(LoggedErrorAbout(*log, "gone.tga"));
}

}  // namespace
