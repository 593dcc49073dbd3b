#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/kernel/Error.h"
#include "engine/render/Image.h"
#include "engine/render/IndexBuffer.h"
#include "engine/render/VertexBuffer.h"

using namespace VarnelEngine;
using namespace VarnelEngine::Testing;

namespace {
constexpr unsigned kWorldSlot = 23;
}

TEST(RenderSystemCacheTest, PushesOnlyRealChangesUnlessForced) {
    RenderFixtureParts parts;
    auto rs = parts.MakeNull();
    rs->ResetPushCounts();

    Matrix4 m = Matrix4::Translation({1, 2, 3});
    rs->SetWorldMatrix(m);
    Matrix4 close = m;
    close[3] += 0.00005f;
    rs->SetWorldMatrix(close);
    EXPECT_EQ(rs->GetPushCount(kWorldSlot), 1u);
    Matrix4 far = m;
    far[3] += 0.001f;
    rs->SetWorldMatrix(far);
    EXPECT_EQ(rs->GetPushCount(kWorldSlot), 2u);

    rs->SetBlend(4, 5);
    rs->SetBlend(4, 5);
    rs->SetBlend(4, 6);
    EXPECT_EQ(rs->GetPushCount(26), 2u);

    rs->SetTextureMatrix(0, 2, 2, 0.5f, 0);
    rs->SetTextureMatrix(0, 2, 2, 0.50005f, 0);
    EXPECT_EQ(rs->GetPushCount(32), 1u);
    rs->SetAmbientColor({0.2f, 0.2f, 0.2f, 1});
    rs->SetAmbientColor({0.20005f, 0.2f, 0.2f, 1});
    EXPECT_EQ(rs->GetPushCount(24), 1u);
    // Stages beyond the device's count are ignored rather than written out of bounds.
    rs->SetTextureFilter(rs->GetStageCount(), 2);
    EXPECT_EQ(rs->GetPushCount(29), 0u);

    // The defaults push every state, equal or not.
    rs->ResetPushCounts();
    rs->SetDefaultStates();
    rs->SetDefaultStates();
    EXPECT_EQ(rs->GetPushCount(20), 2u);
    EXPECT_EQ(rs->GetPushCount(22), 2u);
    EXPECT_EQ(rs->GetPushCount(37), 2u);
    EXPECT_EQ(rs->GetPushCount(27), 2u * rs->GetStageCount());
    EXPECT_FALSE(rs->GetZ());
    EXPECT_TRUE(rs->GetZWrite());
    EXPECT_EQ(rs->GetTextureFilter(0), 1u);
    EXPECT_EQ(rs->GetTextureAddressU(0), 1u);
    EXPECT_FLOAT_EQ(rs->GetTextureMatrix(0).scaleU, 1.0f);
    EXPECT_TRUE(rs->IsReady());
}

TEST(RenderSystemCacheTest, RefreshClampsAnisotropyAndWritesItBack) {
    struct Case {
        const char* value;
        unsigned max;
        const char* expected;
    } cases[] = {{"0", 16, "1"}, {"40", 16, "16"}, {"4", 16, "4"}, {"8", 1, "1"}, {"3", 0, "1"}};
    for (const Case& c : cases) {
        RenderFixtureParts parts;
        NullDisplay display;
        display.maxAnisotropy = c.max;
        auto rs = parts.MakeNull(display);
        parts.config->SetValue("r_texture_anisotropy", c.value);
        rs->Refresh();
        EXPECT_EQ(parts.config->GetValueText("r_texture_anisotropy"), c.expected) << c.value;
        EXPECT_EQ(std::to_string(rs->GetTextureAnisotropy(1)), c.expected) << c.value;
    }
}

TEST(RenderSystemModeTest, ParsesModesAndChoosesFallbacks) {
    EXPECT_EQ(RenderSystem::ParseMode("1024x768"), (VideoMode{640, 480, 16}));
    EXPECT_EQ(RenderSystem::ParseMode("800x600x32"), (VideoMode{800, 600, 32}));

    {  // one separator: 640 × 480 × 16
        RenderFixtureParts parts("1024x768x32");
        parts.config->SetValue("v_mode", "1024x768");
        auto rs = parts.MakeNull();
        EXPECT_EQ(rs->GetMode(), (VideoMode{640, 480, 16}));
    }
    {  // a mode nobody offers goes back to the default
        RenderFixtureParts parts("1024x768x32");
        parts.config->SetValue("v_mode", "1000x700x32");
        auto rs = parts.MakeNull();
        EXPECT_EQ(rs->GetMode(), (VideoMode{1024, 768, 32}));
        EXPECT_EQ(parts.config->GetValueText("v_mode"), "1024x768x32");
    }
    {  // a default nobody offers becomes "640x480x16"
        RenderFixtureParts parts("1000x700x32");
        auto rs = parts.MakeNull();
        EXPECT_EQ(parts.config->GetValueText("v_mode"), "640x480x16");
        EXPECT_EQ(rs->GetMode(), (VideoMode{640, 480, 16}));
    }
    {  // nothing offers even the fallback: fatal, and no endless search
        RenderFixtureParts parts("1000x700x32");
        NullDisplay display;
        display.modes = {{800, 600, 32}};
        EXPECT_THROW(parts.MakeNull(display), FatalError);
    }
    {  // "desktop" takes the desktop's mode and turns fullscreen on
        RenderFixtureParts parts("desktop");
        auto rs = parts.MakeNull();
        EXPECT_EQ(rs->GetMode(), (VideoMode{1280, 1024, 32}));
        EXPECT_TRUE(rs->IsFullscreen());
    }
}

TEST(RenderSystemModeTest, AnImpossibleModeFallsBackWithAWarning) {
    for (bool fullscreen : {false, true}) {
        RenderFixtureParts parts("1024x768x32", fullscreen);
        parts.config->SetValue("v_mode", "99999x99999x32");
        auto rs = parts.MakeNull();
        EXPECT_LE(rs->GetMode().width, 1280u) << fullscreen;
        const std::string chosen = parts.config->GetValueText("v_mode");
        EXPECT_NE(chosen, "99999x99999x32");
        bool warned = false;
        for (const auto& m : parts.log->GetFrameMessages()) {
            warned |= m.kind == MessageKind::Warning &&
                      m.text.find("video mode \"99999x99999x32\" is not supported, using \"" +
                                  chosen + "\"") != std::string::npos;
        }
        EXPECT_TRUE(warned) << fullscreen;
    }
}

TEST(RenderSystemModeTest, WindowTooLargeForTheDesktopShrinksToAFittingFourThirdsMode) {
    RenderFixtureParts parts("1600x1200x32");
    NullDisplay display;
    display.desktop = {1280, 1024, 32};
    display.modes = {{1600, 1200, 32}, {1280, 1024, 32}, {1280, 960, 32}, {1152, 864, 32},
                     {1024, 768, 32},  {800, 600, 16},   {1280, 720, 24}};
    auto rs = parts.MakeNull(display);
    // 1280 × 960 is not below the desktop's width, so 1152 × 864 wins.
    EXPECT_EQ(rs->GetMode(), (VideoMode{1152, 864, 32}));
    EXPECT_EQ(parts.config->GetValueText("v_mode"), "1152x864x32");
    EXPECT_FALSE(rs->IsFullscreen());
    // 24-bit modes are recorded as 32 and the list is sorted descending.
    const auto& modes = rs->GetModes();
    EXPECT_EQ(modes.front(), (VideoMode{1600, 1200, 32}));
    EXPECT_NE(std::find(modes.begin(), modes.end(), VideoMode{1280, 720, 32}), modes.end());

    // Asking to keep the requested size uses the mode as it is.
    RenderFixtureParts keep("1600x1200x32");
    auto kept = keep.MakeNull(display, true);
    EXPECT_EQ(kept->GetMode(), (VideoMode{1600, 1200, 32}));
}

TEST(RenderSystemModeTest, CheckVideoModeAndResetCycle) {
    RenderFixtureParts parts("1024x768x32");
    auto rs = parts.MakeNull();
    rs->CheckVideoMode();
    EXPECT_FALSE(rs->NeedsReset());
    parts.config->SetValue("v_fullscreen", "1");
    rs->CheckVideoMode();
    EXPECT_TRUE(rs->NeedsReset());
    EXPECT_TRUE(rs->TexturesLost());
    rs->SetZ(true);
    rs->Reset(3);
    EXPECT_FALSE(rs->NeedsReset());
    EXPECT_FALSE(rs->TexturesLost());
    EXPECT_TRUE(rs->IsReady());
    EXPECT_TRUE(rs->IsFullscreen());
    EXPECT_FALSE(rs->GetZ());  // defaults applied again

    // Capturing gives a defined (black) picture of the mode's size.
    Image image(parts.log.get());
    rs->CaptureScreen(image);
    EXPECT_EQ(image.GetDepth(), 32u);
    EXPECT_EQ(image.GetHeight(), rs->GetMode().height);

    // Presenting while not ready shows nothing.
    unsigned presented = rs->GetPresentCount();
    rs->SetReady(false);
    rs->SwapBuffers();
    EXPECT_EQ(rs->GetPresentCount(), presented);
}

TEST(RenderSystemDrawTest, PassesTheIndexRangeAndRefusesOverruns) {
    RenderFixtureParts parts;
    auto rs = parts.MakeNull();
    std::unique_ptr<VertexBuffer> vb(rs->CreateVertexBuffer(0, false, 10));
    std::unique_ptr<IndexBuffer> ib(rs->CreateIndexBuffer(0, 3));
    ib->SetIndex(0, 7);
    ib->SetIndex(1, 3);
    ib->SetIndex(2, 9);
    rs->DrawIndexedPrimitive(false, *ib, *vb, 1);
    EXPECT_EQ(ib->GetMinIndex(), 3u);
    EXPECT_EQ(ib->GetIndexRange(), 7u);
    EXPECT_EQ(rs->GetLastDraw().firstVertex, 3u);
    EXPECT_EQ(rs->GetLastDraw().firstVertex + rs->GetLastDraw().vertexCount, 10u);
    EXPECT_EQ(rs->GetLastDraw().indexCount, 3u);
    EXPECT_EQ(rs->GetDrawCount(), 1u);

    // A strip of one triangle needs three indices too; two triangles need four.
    rs->DrawIndexedPrimitive(true, *ib, *vb, 2);
    EXPECT_EQ(rs->GetDrawCount(), 1u);
    rs->DrawIndexedPrimitive(true, *ib, *vb, 1);
    EXPECT_EQ(rs->GetDrawCount(), 2u);
    EXPECT_TRUE(rs->GetLastDraw().strip);

    // An index past the vertices is logged and not drawn.
    ib->SetIndex(2, 10);
    rs->DrawIndexedPrimitive(false, *ib, *vb, 1);
    EXPECT_EQ(rs->GetDrawCount(), 2u);
}

TEST(RenderSystemModeTest, TheRenderTargetIsTheLetterboxedAreaUpToTheCap) {
    struct Case {
        PixelSize area;
        int maxHeight;
        PixelSize expected;
    };
    const VideoMode mode{1024, 768, 32};
    const Case cases[] = {
        {{1920, 1440}, 2160, {1920, 1440}},  // 2560 x 1440 fullscreen: drawn at its real size
        {{1440, 1080}, 0, {1440, 1080}},     // no cap
        {{2880, 2160}, 1440, {1920, 1440}},  // capped, the shape kept
        {{1366, 1025}, 768, {1024, 768}},    // rounded to whole pixels
        {{640, 480}, 2160, {640, 480}},      // a small window is not drawn large
        {{1920, 1440}, 10, {320, 240}},      // a silly cap still leaves a picture
        {{0, 0}, 2160, {1024, 768}},         // no window area yet: the mode
    };
    for (const Case& c : cases) {
        PixelSize got = RenderSystem::RenderTargetSize(c.area, mode, c.maxHeight);
        EXPECT_EQ(got, c.expected) << c.area.width << "x" << c.area.height << " cap " << c.maxHeight
                                   << " gave " << got.width << "x" << got.height;
    }
}
