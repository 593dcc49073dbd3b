/*
 * Tests the OpenGL render system two ways. Static helpers (projection conversion, blend factors,
 * minification filter choice, recognising CPU rasterisers) are checked without a context. Whole
 * frames are drawn in a real window and read back pixel by pixel. GLScene builds the log, file
 * manager, config, window, render system, cameras and lights in that dependency order and releases
 * them in reverse. Each scene clears, draws between BeginScene and EndScene, reads the picture
 * with ReadScreen before SwapBuffers, and checks colours at projected world points or at the
 * picture's centre.
 */
#include <SDL_opengl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "engine/config/Config.h"
#include "engine/files/FileManager.h"
#include "engine/files/TempFolder.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"
#include "engine/kernel/Window.h"
#include "engine/render/CameraManager.h"
#include "engine/render/Image.h"
#include "engine/render/IndexBuffer.h"
#include "engine/render/LightManager.h"
#include "engine/render/VertexBuffer.h"
#include "engine/render/gl/RenderSystem_GL.h"

using namespace VarnelEngine;

namespace {

// A real window and GL context: an X display when there is one (xvfb-run), else SDL's
// offscreen driver. Skipped where neither can make a context.
class GLScene : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        // The variable is overwritten for this process and removed again in TearDown, so later
        // tests start without it.
        setenv("SDL_VIDEODRIVER", display && *display ? "x11" : "offscreen", 1);
        log = std::make_unique<MessageManager>("", "test", "test", false, false);
        files = std::make_unique<FileManager>("Data", log.get(), temp.path);
        config = std::make_unique<Config>("640x480x32", "test", log.get(), files.get(), temp.path,
                                          false, false, false);
        try {
            window = std::make_unique<Window>(log.get(), config.get(), "GL test", nullptr, 0, false,
                                              640, 480, false, true, 0, 0);
            // GTEST_SKIP returns from SetUp, so cameras and lights are not built and the test body
            // does not run.
            if (!window->IsOpenGL()) {
                GTEST_SKIP() << "the video driver offers no OpenGL";
            }
            rs = std::make_unique<RenderSystem_GL>(window.get(), log.get(), config.get(), false);
        } catch (const FatalError& e) {
            GTEST_SKIP() << "no OpenGL context: " << e.text;
        }
        cameras = std::make_unique<CameraManager>(log.get(), window.get(), rs.get());
        lights = std::make_unique<LightManager>(rs.get(), log.get());
    }

    void TearDown() override {
        // Lights and cameras are released before the render system they were built on, and the
        // render system before its window.
        lights.reset();
        cameras.reset();
        rs.reset();
        window.reset();
        unsetenv("SDL_VIDEODRIVER");
    }

    struct Quad {
        std::unique_ptr<VertexBuffer> vb;
        std::unique_ptr<IndexBuffer> ib;
    };
    // A rectangle at depth z; counter-clockwise as seen from +z unless clockwise is asked.
    Quad MakeQuad(float x0, float y0, float x1, float y1, float z, bool colors,
                  const Color& color = Color(1, 1, 1, 1), bool clockwise = false,
                  const Vector3& normal = {0, 0, 1}) {
        Quad q;
        // Four vertices, with per-vertex colours only when colors is set, and six indices for two
        // triangles.
        q.vb.reset(rs->CreateVertexBuffer(0, colors, 4));
        q.ib.reset(rs->CreateIndexBuffer(0, 6));
        // Corners run lower-left, lower-right, upper-right, upper-left with matching texture
        // coordinates, so texture coordinate (0, 0) lands at (x0, y0).
        Vector3 corners[4] = {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}};
        float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (unsigned i = 0; i < 4; ++i) {
            q.vb->SetPosition(i, corners[i]);
            q.vb->SetNormal(i, normal);
            q.vb->SetTexCoord(i, uv[i][0], uv[i][1]);
        }
        q.vb->SetAllColors(color);
        // The counter-clockwise list splits the rectangle into triangles 0-1-2 (lower right) and
        // 0-2-3 (upper left); the clockwise list reverses the winding of each.
        unsigned ccw[6] = {0, 1, 2, 0, 2, 3}, cw[6] = {0, 2, 1, 0, 3, 2};
        for (unsigned i = 0; i < 6; ++i) {
            q.ib->SetIndex(i, clockwise ? cw[i] : ccw[i]);
        }
        return q;
    }
    void Draw(Quad& q) { rs->DrawIndexedPrimitive(false, *q.ib, *q.vb, 2); }

    // The picture's pixel at a world point (rows bottom-up, as read back).
    const std::uint8_t* PixelAt(const ScreenPixels& s, const Vector3& world) {
        Vector3 p = cameras->WorldToScreen(cameras->GetDefaultCamera(), world);
        // Truncation picks the pixel that contains the projected point; each pixel is four bytes
        // and each row is width pixels long.
        unsigned x = static_cast<unsigned>(p.x), y = static_cast<unsigned>(p.y);
        return &s.rgba[(static_cast<std::size_t>(y) * s.width + x) * 4];
    }

    TempFolder temp;
    std::unique_ptr<MessageManager> log;
    std::unique_ptr<FileManager> files;
    std::unique_ptr<Config> config;
    std::unique_ptr<Window> window;
    std::unique_ptr<RenderSystem_GL> rs;
    std::unique_ptr<CameraManager> cameras;
    std::unique_ptr<LightManager> lights;
};

void ExpectColor(const std::uint8_t* p, int r, int g, int b, int tolerance, const char* what) {
    EXPECT_NEAR(p[0], r, tolerance) << what;
    EXPECT_NEAR(p[1], g, tolerance) << what;
    EXPECT_NEAR(p[2], b, tolerance) << what;
    // Alpha must be fully opaque in every read-back pixel, whatever the tolerance allowed for the
    // colour.
    EXPECT_EQ(p[3], 255) << what;
}

}  // namespace

TEST(GLProjectionTest, PerspectiveEqualsTheEngineProjection) {
    Camera camera(false);
    camera.nearPlane = 2;
    camera.farPlane = 500;
    camera.Update();
    // The projection converted for GL must equal the camera's own projection for these near and
    // far planes.
    EXPECT_EQ(RenderSystem_GL::GLProjection(camera.deviceProjection), camera.projection);
    EXPECT_EQ(RenderSystem_GL::BlendFactorOf(0), static_cast<unsigned>(GL_ONE));
    EXPECT_EQ(RenderSystem_GL::BlendFactorOf(1), static_cast<unsigned>(GL_ONE));
    EXPECT_EQ(RenderSystem_GL::BlendFactorOf(11), static_cast<unsigned>(GL_ZERO));
    EXPECT_EQ(RenderSystem_GL::BlendFactorOf(5), static_cast<unsigned>(GL_ONE_MINUS_SRC_ALPHA));
}

TEST(GLRendererTest, TrilinearStagesOnTheCpuReadFewerLevelsInFlatLayers) {
    const struct {
        bool mipMaps, software, flat, baseLevelOnly;
        unsigned filter;
    } cases[] = {
        {false, true, true, false, GL_LINEAR},
        {true, false, true, true, GL_LINEAR_MIPMAP_LINEAR},
        {true, true, false, true, GL_LINEAR_MIPMAP_LINEAR},
        {true, true, true, false, GL_LINEAR_MIPMAP_NEAREST},
        {true, true, true, true, GL_LINEAR},
    };
    for (const auto& c : cases) {
        // The table traces each branch. Without mipmaps the filter is GL_LINEAR. A hardware
        // renderer, or a CPU one with flat false, keeps GL_LINEAR_MIPMAP_LINEAR. A CPU renderer
        // with flat set reads fewer levels: GL_LINEAR_MIPMAP_NEAREST, or just the base level with
        // GL_LINEAR when baseLevelOnly is also set.
        EXPECT_EQ(
            RenderSystem_GL::TrilinearMinFilter(c.mipMaps, c.software, c.flat, c.baseLevelOnly),
            c.filter)
            << c.mipMaps << c.software << c.flat << c.baseLevelOnly;
    }
}

TEST(GLRendererTest, RasterisersOnTheCpuAreKnownByName) {
    const std::pair<const char*, bool> cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa X11 Software Rasterizer", true},
        {"SWR (LLVM 12.0.0, 256 bits)", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"", false},
        {nullptr, false},
    };
    for (const auto& [renderer, software] : cases) {
        // CPU rasterisers are recognised from the renderer string; hardware renderer strings, the
        // empty string and a null pointer all give false.
        EXPECT_EQ(RenderSystem_GL::IsSoftwareRenderer(renderer), software)
            << (renderer ? renderer : "(null)");
    }
}

TEST_F(GLScene, LitBlendedDepthSortedCulledAndTexturedPixels) {
    EXPECT_GE(rs->GetStageCount(), 2u);
    EXPECT_GE(rs->GetMaxLights(), 8u);

    // A 2 × 2 texture: red, green / blue, white, nearest filtering.
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const std::uint8_t texels[16] = {255, 0, 0,   255, 0,   255, 0,   255,
                                     0,   0, 255, 255, 255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    // The address of the GL texture name serves only as a key. The resolver maps that pointer back
    // to the name, maps any other texture to 0, and reports no mipmaps.
    auto* fakeTexture = reinterpret_cast<Texture2D*>(&texture);
    rs->SetTextureResolver([&](Texture2D* t, bool& mipMaps) -> unsigned {
        mipMaps = false;
        return t == fakeTexture ? texture : 0;
    });

    Light* sun = lights->Create();
    sun->type = 0;
    sun->direction = {0, 0, -1};  // travelling away from the camera into the scene
    // The light's own ambient is black, so the global ambient of 0.2 is the only light a face
    // turned away from it receives.
    sun->ambient = {0, 0, 0, 1};
    lights->ambient = {0.2f, 0.2f, 0.2f, 1};

    cameras->Update();
    lights->Update();
    rs->clearColor = {0, 0, 1, 1};
    rs->BeginScene();
    cameras->Apply(cameras->GetDefaultCamera(), false);
    rs->SetZ(true);
    rs->SetZWrite(true);

    // Lit: facing the light versus facing away (ambient only: 0.6 × 0.2).
    lights->Enable(true);
    Quad facing = MakeQuad(-4, 1, -2, 3, -10, false);
    Quad away = MakeQuad(-1, 1, 1, 3, -10, false, Color(1, 1, 1, 1), false, {0, 0, -1});
    Draw(facing);
    Draw(away);
    lights->Enable(false);

    // Depth: the near green quad drawn first still hides the far red one.
    Quad nearGreen = MakeQuad(2, 1, 4, 3, -10, true, Color(0, 1, 0, 1));
    // The red quad lies two units further away and overlaps the green one. With depth test and
    // depth writes on, drawing it second must not cover the green where they overlap.
    Quad farRed = MakeQuad(2.5f, 1.5f, 5, 3.5f, -12, true, Color(1, 0, 0, 1));
    Draw(nearGreen);
    Draw(farRed);

    // Blended: half-transparent red over the blue background.
    rs->SetAlphaBlend(true);
    rs->SetBlend(kBlendSrcAlpha, kBlendInvSrcAlpha);
    // At alpha 0.5 the result is half red and half blue: 0.5 × 255 = 127.5, read back as 128 red
    // and 127 blue within a tolerance of 3.
    Quad glass = MakeQuad(-4, -3, -2, -1, -10, true, Color(1, 0, 0, 0.5f));
    Draw(glass);
    rs->SetAlphaBlend(false);

    // Culling: a clockwise quad vanishes with mode 1 and shows with mode 2.
    rs->SetCullMode(kCullClockwise);
    // The culled quad covers x -1 to 0 and the kept one 0.2 to 1, so their pixels do not overlap.
    Quad culled = MakeQuad(-1, -3, 0, -1, -10, true, Color(1, 1, 0, 1), true);
    Draw(culled);
    rs->SetCullMode(kCullCounterClockwise);
    Quad kept = MakeQuad(0.2f, -3, 1, -1, -10, true, Color(1, 1, 0, 1), true);
    Draw(kept);
    rs->SetCullMode(kCullNone);

    // Textured, modulated by white vertex colours.
    rs->SetTexture(0, fakeTexture);
    // Nearest filtering keeps each quarter of the quad one flat texel colour for the four corner
    // checks.
    rs->SetTextureFilter(0, kFilterNearest);
    Quad textured = MakeQuad(2, -3, 4, -1, -10, true);
    Draw(textured);
    rs->SetTexture(0, nullptr);

    rs->EndScene();
    ScreenPixels shot;
    ASSERT_TRUE(rs->ReadScreen(shot));  // before it is presented
    rs->SwapBuffers();
    ASSERT_EQ(shot.width, 640u);
    ASSERT_EQ(shot.height, 480u);

    ExpectColor(PixelAt(shot, {-3, 2, -10}), 255, 255, 255, 2, "lit face");
    // 0.6 × 0.2 × 255 is 30.6, cast down to 30, checked with a tolerance of 3.
    int dark = static_cast<int>(0.6f * 0.2f * 255);
    ExpectColor(PixelAt(shot, {0, 2, -10}), dark, dark, dark, 3, "unlit face");
    ExpectColor(PixelAt(shot, {3.2f, 2.2f, -10}), 0, 255, 0, 2, "near quad in front");
    ExpectColor(PixelAt(shot, {4.9f, 3.4f, -12}), 255, 0, 0, 2, "far quad beside");
    ExpectColor(PixelAt(shot, {-3, -2, -10}), 128, 0, 127, 3, "blended");
    ExpectColor(PixelAt(shot, {-0.5f, -2, -10}), 0, 0, 255, 2, "culled clockwise");
    ExpectColor(PixelAt(shot, {0.6f, -2, -10}), 255, 255, 0, 2, "kept with the other cull mode");
    // The texture's first row, red then green, lies along the quad's lower edge where v is 0; the
    // second row, blue then white, lies along the upper edge.
    ExpectColor(PixelAt(shot, {2.5f, -2.5f, -10}), 255, 0, 0, 2, "texel (0, 0)");
    ExpectColor(PixelAt(shot, {3.5f, -2.5f, -10}), 0, 255, 0, 2, "texel (1, 0)");
    ExpectColor(PixelAt(shot, {2.5f, -1.5f, -10}), 0, 0, 255, 2, "texel (0, 1)");
    ExpectColor(PixelAt(shot, {3.5f, -1.5f, -10}), 255, 255, 255, 2, "texel (1, 1)");
    // Byte 0 is the first pixel of the bottom row, outside every quad, so it must be exactly the
    // clear colour.
    ExpectColor(&shot.rgba[0], 0, 0, 255, 0, "background");
    glDeleteTextures(1, &texture);
}

TEST_F(GLScene, CaptureBeforePresentingAndResetKeepsDrawing) {
    rs->clearColor = {1, 0, 0, 1};
    rs->BeginScene();
    rs->EndScene();
    ScreenPixels shot;
    ASSERT_TRUE(rs->ReadScreen(shot));
    // (240 × 640 + 320) × 4 is the byte offset of the centre pixel of a 640 × 480 picture.
    ExpectColor(&shot.rgba[(240 * 640 + 320) * 4], 255, 0, 0, 0, "drawn picture");
    Image image(log.get());
    rs->CaptureScreen(image);
    ASSERT_EQ(image.GetDepth(), 32u);
    ASSERT_EQ(image.GetWidth(), 640u);
    ExpectColor(image.GetPixels() + (240 * 640 + 320) * 4, 255, 0, 0, 0, "captured");
    rs->SwapBuffers();
    rs->SwapBuffers();  // a loading screen presents again without drawing
    // Drawn straight into the window: its back buffer is undefined once presented, so
    // there is nothing to read until the next frame rather than a stale or torn picture.
    EXPECT_FALSE(rs->ReadScreen(shot));
    EXPECT_THROW(rs->CaptureScreen(image), Error);

    config->SetValue("v_mode", "800x600x32");
    // Changing v_mode makes CheckVideoMode ask for a reset, and Reset applies the 800 × 600 mode
    // to the window before the next frame.
    rs->CheckVideoMode();
    ASSERT_TRUE(rs->NeedsReset());
    rs->Reset(3);
    EXPECT_EQ(window->GetWidth(), 800u);
    rs->clearColor = {0, 1, 0, 1};
    rs->BeginScene();
    rs->EndScene();
    ASSERT_TRUE(rs->ReadScreen(shot));
    rs->SwapBuffers();
    EXPECT_EQ(shot.width, 800u);
    // (300 × 800 + 400) × 4 is the centre pixel of the new 800 × 600 picture.
    ExpectColor(&shot.rgba[(300 * 800 + 400) * 4], 0, 255, 0, 0, "after reset");
}

TEST_F(GLScene, AltEnterGoesFullscreenAndBackThroughTheModeChange) {
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.windowID = SDL_GetWindowID(window->GetHandle());
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    // The window receives a focus-gained event before any key is sent.
    SDL_PushEvent(&focus);
    EXPECT_EQ(std::string(SDL_GetWindowTitle(window->GetHandle())), "GL test");

    // What the game's frame does: Alt+Enter fires the command, two frames later the video
    // mode is checked and the device reset.
    auto toggle = [&] {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.windowID = SDL_GetWindowID(window->GetHandle());
        key.key.keysym.scancode = SDL_SCANCODE_RETURN;
        key.key.keysym.mod = KMOD_LALT;
        SDL_PushEvent(&key);
        // Each of the three frames drains the event queue, updates the window and presents an
        // empty frame before the mode change is checked.
        for (int frame = 0; frame < 3; ++frame) {
            while (window->ProcessOneEvent()) {
            }
            window->Update();
            rs->BeginScene();
            rs->EndScene();
            rs->SwapBuffers();
        }
        // The change-mode flag must still be unset here; the test sets it ready itself before
        // checking the video mode and resetting.
        ASSERT_FALSE(config->IsReady("v_window_change_mode"));
        config->SetReady("v_window_change_mode", true);
        rs->CheckVideoMode();
        ASSERT_TRUE(rs->NeedsReset());
        rs->Reset(3);
    };
    // Starting from v_fullscreen 0, the first toggle must go fullscreen on the desktop and the
    // second must come back to a 640 × 480 window.
    config->SetValue("v_fullscreen", "0");
    toggle();
    EXPECT_TRUE(rs->IsFullscreen());
    EXPECT_TRUE(window->IsFullscreen());
    EXPECT_TRUE(SDL_GetWindowFlags(window->GetHandle()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    EXPECT_EQ(window->GetWidth(), 640u);  // the picture keeps the mode's logical size
    // ... and is drawn at the letterboxed area's real size, not stretched up to it.
    PixelRect area = window->GetPictureRect();
    rs->BeginScene();
    rs->EndScene();
    ScreenPixels shot;
    ASSERT_TRUE(rs->ReadScreen(shot));
    rs->SwapBuffers();
    EXPECT_EQ(shot.width, unsigned(area.width));
    EXPECT_EQ(shot.height, unsigned(area.height));
    // width × 3 = height × 4 holds only for a 4:3 area, the shape of the 640 × 480 mode.
    EXPECT_EQ(area.width * 3, area.height * 4);

    toggle();
    EXPECT_FALSE(rs->IsFullscreen());
    EXPECT_FALSE(SDL_GetWindowFlags(window->GetHandle()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    int w = 0, h = 0;
    SDL_GetWindowSize(window->GetHandle(), &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
}

TEST_F(GLScene, AResizedWindowIsDrawnAtItsLetterboxedSize) {
    // The new size may arrive later, so events are pumped for about 200 ms before the drawable
    // size is checked.
    SDL_SetWindowSize(window->GetHandle(), 1000, 600);
    for (int i = 0; i < 20; ++i) {
        while (window->ProcessOneEvent()) {
        }
        SDL_Delay(10);
    }
    int w = 0, h = 0;
    window->GetDrawableSize(w, h);
    if (w != 1000 || h != 600) {
        GTEST_SKIP() << "the video driver keeps the window size";
    }
    ScreenPixels shot;
    auto frame = [&](const Color& colour) {
        rs->clearColor = colour;
        rs->BeginScene();
        rs->EndScene();
        ASSERT_TRUE(rs->ReadScreen(shot));
        rs->SwapBuffers();
    };
    frame({0, 0, 1, 1});
    // A 1000 × 600 window letterboxes a 4:3 picture to its full height: 600 × 4 / 3 = 800 wide.
    EXPECT_EQ(rs->GetRenderTarget(), (PixelSize{800, 600}));
    EXPECT_EQ(shot.width, 800u);
    ExpectColor(&shot.rgba[(300 * 800 + 400) * 4], 0, 0, 255, 0, "resized");

    // A cap on the height draws smaller off-screen and stretches; the shape stays, and the
    // frame stays readable after it was presented.
    config->SetValue("v_max_render_height", "300");
    frame({0, 1, 0, 1});
    // A cap of 300 rows halves the 800 × 600 target to 400 × 300, keeping 4:3.
    EXPECT_EQ(rs->GetRenderTarget(), (PixelSize{400, 300}));
    rs->SwapBuffers();
    // Reading again after a second SwapBuffers must still succeed here, unlike the frame drawn
    // straight into the window in the capture test.
    ASSERT_TRUE(rs->ReadScreen(shot));
    ExpectColor(&shot.rgba[(150 * 400 + 200) * 4], 0, 255, 0, 0, "capped, presented again");
    // A cap of 0 means no cap, so the target returns to the full letterboxed area.
    config->SetValue("v_max_render_height", "0");
    frame({0, 1, 0, 1});
    EXPECT_EQ(rs->GetRenderTarget(), (PixelSize{800, 600}));
}

TEST_F(GLScene, BuffersWrittenBetweenDrawsAreDrawnAsWritten) {
    // The driver keeps copies of buffers it has drawn; every write must reach them.
    cameras->Update();
    const Vector3 left{-2, 0, -10}, right{2, 0, -10};
    Quad quad = MakeQuad(-3, -1, -1, 1, -10, true, Color(1, 0, 0, 1));
    auto frame = [&](Quad& q, unsigned triangles = 2) {
        rs->clearColor = {0, 0, 1, 1};
        rs->BeginScene();
        cameras->Apply(cameras->GetDefaultCamera(), false);
        rs->DrawIndexedPrimitive(false, *q.ib, *q.vb, triangles);
        rs->EndScene();
        ScreenPixels shot;
        EXPECT_TRUE(rs->ReadScreen(shot));
        rs->SwapBuffers();
        return shot;
    };
    ScreenPixels shot = frame(quad);
    // left is the middle of the quad as first built, which spans x -3 to -1.
    ExpectColor(PixelAt(shot, left), 255, 0, 0, 0, "first draw");

    quad.vb->SetAllColors(Color(0, 1, 0, 1));
    shot = frame(quad);
    ExpectColor(PixelAt(shot, left), 0, 255, 0, 0, "new colours");

    // Written through a lock: the quad moves to the right.
    auto* bytes = static_cast<std::uint8_t*>(quad.vb->Lock(0, 4));
    for (unsigned i = 0; i < 4; ++i) {
        float x = 0;
        // The first four bytes of each vertex, one stride apart, are read as its x position and
        // moved 4 units right. The quad then spans x 1 to 3, and right at x 2 is its middle.
        std::memcpy(&x, bytes + i * quad.vb->GetStride(), 4);
        x += 4;
        std::memcpy(bytes + i * quad.vb->GetStride(), &x, 4);
    }
    quad.vb->Unlock();
    shot = frame(quad);
    ExpectColor(PixelAt(shot, left), 0, 0, 255, 0, "moved away");
    ExpectColor(PixelAt(shot, right), 0, 255, 0, 0, "moved here");

    // Only the first triangle, then the second one's indices turned into a copy of it.
    shot = frame(quad, 1);
    const Vector3 upperLeft{1.2f, 0.8f, -10}, lowerRight{2.8f, -0.8f, -10};
    ExpectColor(PixelAt(shot, lowerRight), 0, 255, 0, 0, "first triangle");
    ExpectColor(PixelAt(shot, upperLeft), 0, 0, 255, 0, "second triangle left out");
    // Indices 3 to 5 become copies of 0 to 2, so two triangles draw the lower-right half twice and
    // the upper-left point must stay blue.
    for (unsigned i = 3; i < 6; ++i) {
        quad.ib->SetIndex(i, quad.ib->GetIndex(i - 3));
    }
    shot = frame(quad);
    ExpectColor(PixelAt(shot, upperLeft), 0, 0, 255, 0, "second triangle rewritten");

    // A new buffer in place of one let go is never taken for it.
    quad = MakeQuad(-3, -1, -1, 1, -10, true, Color(1, 1, 0, 1));
    shot = frame(quad);
    ExpectColor(PixelAt(shot, left), 255, 255, 0, 0, "a new buffer");
}
