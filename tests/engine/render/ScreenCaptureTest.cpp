/*
 * Tests screen capture from command to file. A command is raised by marking it not ready in the
 * configuration, and each ScreenCapture::Update handles pending commands, reading pixels from a
 * render system whose ReadScreen can paint a chosen red, widen the picture or fail. Screenshots go
 * under ScreenCaptures with the first free number per extension, falling back to the user folder
 * when the install folder is read-only. Recordings become MJPEG AVI files whose RIFF header, index
 * and frames are checked byte by byte. The last test drives AviWriter directly with a forced byte
 * count to check the 32-bit size limit.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/config/Config.h"
#include "engine/files/FileManager.h"
#include "engine/kernel/MessageManager.h"
#include "engine/kernel/Window.h"
#include "engine/render/AviWriter.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem_Null.h"
#include "engine/render/ScreenCapture.h"
#include "tests/engine/files/TempFolder.h"

using namespace VarnelEngine;

namespace {

// The null picture with a chosen colour, or of a wrong size, or missing.
class PaintedRenderSystem : public RenderSystem_Null {
public:
    using RenderSystem_Null::RenderSystem_Null;
    // With extraWidth set, the buffer is resized for the wider picture and filled with 255, e.g.
    // 656 × 480 × 4 bytes, so it no longer fits the 640-wide window. Every fourth byte from 0 then
    // becomes red, which the tests read back as channel 0.
    bool ReadScreen(ScreenPixels& out) override {
        if (fail) {
            return false;
        }
        RenderSystem_Null::ReadScreen(out);
        if (extraWidth) {
            out.width += extraWidth;
            out.rgba.assign(std::size_t(out.width) * out.height * 4, 255);
        }
        for (std::size_t i = 0; i < out.rgba.size(); i += 4) {
            out.rgba[i] = red;
        }
        return true;
    }
    std::uint8_t red = 200;
    unsigned extraWidth = 0;
    bool fail = false;
};

// Copies 4 bytes in host order; the AVI checks compare them with RIFF's little-endian fields, so
// they assume a little-endian host.
std::uint32_t U32(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

// Looks only at the current frame's messages, which the fixture clears after setup, so a match
// comes from the test itself.
bool HasLine(const MessageManager& log, const std::string& text) {
    for (const MessageRecord& m : log.GetFrameMessages()) {
        if (m.text.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

class ScreenCaptureTest : public ::testing::Test {
protected:
    // Each object takes pointers to those built before it, so this order is required; the capture
    // also gets the user folder, used when the install folder cannot be written.
    ScreenCaptureTest() {
        files = std::make_unique<FileManager>("Data", log.get(), root.path);
        config = std::make_unique<Config>("640x480x32", "test", log.get(), files.get(), "", false,
                                          false, false);
        window = std::make_unique<Window>(log.get(), config.get(), "test", nullptr, 0, false, 640,
                                          480, false, true, 0, 0);
        render =
            std::make_unique<PaintedRenderSystem>(window.get(), log.get(), config.get(), false);
        capture = std::make_unique<ScreenCapture>(log.get(), files.get(), config.get(),
                                                  window.get(), render.get(), user.path);
        log->ClearFrameMessages();
    }
    // Marking a command not ready is what makes it pending; once Update handles it, IsReady
    // reports true again.
    void Fire(const std::string& command) { config->SetReady(command, false); }
    void Frame() { capture->Update(); }

    TempFolder root;
    TempFolder user;
    std::unique_ptr<MessageManager> log =
        std::make_unique<MessageManager>("", "test", "test", false, false);
    std::unique_ptr<FileManager> files;
    std::unique_ptr<Config> config;
    std::unique_ptr<Window> window;
    std::unique_ptr<PaintedRenderSystem> render;
    std::unique_ptr<ScreenCapture> capture;
};

TEST_F(ScreenCaptureTest, ScreenshotTakesTheFirstFreeNumberAndShowsThePicture) {
    root.Write("ScreenCaptures/picture000.bmp", "x");
    root.Write("ScreenCaptures/picture001.bmp", "x");
    Fire("sc_take_screenshot");
    Frame();
    ASSERT_TRUE(root.Has("ScreenCaptures/picture002.bmp"));
    EXPECT_TRUE(config->IsReady("sc_take_screenshot"));

    // The saved file is loaded by the backslash path ChooseFileName produces; channel 0 holds the
    // painted 200.
    Image shot(log.get());
    ASSERT_TRUE(shot.Load(*files, "ScreenCaptures\\picture002.bmp", log.get()));
    EXPECT_EQ(shot.GetWidth(), 640u);
    EXPECT_EQ(shot.GetHeight(), 480u);
    EXPECT_EQ(shot.PixelAt(10, 10)[0], 200);
    EXPECT_EQ(shot.PixelAt(10, 10)[2], 0);
}

// A thousand taken names use every three-digit number, so the next name needs four digits and
// picture999 must stay untouched.
TEST_F(ScreenCaptureTest, NumbersGoOnPast999) {
    // Pads to three digits: i = 5 gives picture005, i = 42 gives picture042, i = 999 gives
    // picture999.
    for (int i = 0; i < 1000; ++i) {
        root.Write("ScreenCaptures/picture" +
                       std::string(i < 10    ? "00"
                                   : i < 100 ? "0"
                                             : "") +
                       std::to_string(i) + ".jpg",
                   "x");
    }
    EXPECT_EQ(capture->ChooseFileName("picture", "jpg"), "ScreenCaptures\\picture1000.jpg");
    std::string kept = root.Read("ScreenCaptures/picture999.jpg");
    Fire("sc_take_screenshot_jpg");
    Frame();
    EXPECT_TRUE(root.Has("ScreenCaptures/picture1000.jpg"));
    EXPECT_EQ(root.Read("ScreenCaptures/picture999.jpg"), kept);
}

TEST_F(ScreenCaptureTest, FormatVariableAndCommandsChooseTheFileType) {
    struct Case {
        const char* command;
        const char* format;
        const char* file;
        int storedFormat;
    };
    // Numbers count per extension: the third case takes tga000, so the fourth finds it taken and
    // writes tga001. Format -3 is stored back as 0 and saves bmp, while 7 is kept and saves jpg;
    // the _tga and _jpg commands pick their type whatever the variable holds.
    const Case cases[] = {
        {"sc_take_screenshot", "-3", "picture000.bmp", 0},
        {"sc_take_screenshot", "7", "picture000.jpg", 7},
        {"sc_take_screenshot", "1", "picture000.tga", 1},
        {"sc_take_screenshot_tga", "0", "picture001.tga", 0},
        {"sc_take_screenshot_jpg", "0", "picture001.jpg", 0},
    };
    for (const Case& c : cases) {
        config->SetValue("sc_take_screenshot_format", c.format);
        Fire(c.command);
        Frame();
        EXPECT_TRUE(root.Has(std::string("ScreenCaptures/") + c.file)) << c.command << c.format;
        EXPECT_EQ(config->GetInt("sc_take_screenshot_format"), c.storedFormat);
    }
    Image jpeg(log.get());
    EXPECT_TRUE(jpeg.Load(*files, "ScreenCaptures\\picture001.jpg", log.get()));
    Image tga(log.get());
    EXPECT_TRUE(tga.Load(*files, "ScreenCaptures\\picture001.tga", log.get()));
}

TEST_F(ScreenCaptureTest, TwoCommandsInOneFrameWriteOneFileOfTheLastHandled) {
    Fire("sc_take_screenshot_jpg");
    Fire("sc_take_screenshot");  // handled first, so the jpg command decides
    Frame();
    // Both commands share one capture: only jpg000 is written, with no bmp and no second jpg.
    EXPECT_TRUE(root.Has("ScreenCaptures/picture000.jpg"));
    EXPECT_FALSE(root.Has("ScreenCaptures/picture000.bmp"));
    EXPECT_FALSE(root.Has("ScreenCaptures/picture001.jpg"));
}

// A picture 16 pixels wider than the window is refused with a logged error, and a ReadScreen that
// fails writes nothing either, so the folder never appears.
TEST_F(ScreenCaptureTest, FailedOrMisfitCaptureSavesNothing) {
    render->extraWidth = 16;
    Fire("sc_take_screenshot");
    Frame();
    EXPECT_TRUE(HasLine(*log, "Failed to print image from screen"));
    render->extraWidth = 0;
    render->fail = true;
    Fire("sc_take_screenshot");
    Frame();
    EXPECT_FALSE(root.Has("ScreenCaptures"));
}

TEST_F(ScreenCaptureTest, SixtyFrameRecordingIsAValidMjpegAvi) {
    Fire("sc_start_movie_record");
    for (int frame = 0; frame < 60; ++frame) {
        render->red = static_cast<std::uint8_t>(frame * 4);
        Frame();
    }
    EXPECT_TRUE(capture->IsRecording());
    Fire("sc_stop_movie_record");
    Frame();
    EXPECT_FALSE(capture->IsRecording());
    EXPECT_TRUE(HasLine(*log, "AVI recording is starting..."));
    EXPECT_TRUE(HasLine(*log, "AVI record finished"));

    const std::string avi = root.Read("ScreenCaptures/movie000.avi");
    ASSERT_GT(avi.size(), 224u);
    EXPECT_EQ(avi.substr(0, 4), "RIFF");
    EXPECT_EQ(U32(avi, 4), avi.size() - 8);
    EXPECT_EQ(avi.substr(8, 4), "AVI ");
    // Offset 32 is the main header's microseconds per frame: 1000000 / 33 = 30303 at 33 frames per
    // second.
    EXPECT_EQ(U32(avi, 32), 1000000u / 33);
    EXPECT_EQ(U32(avi, 48), 60u);  // total frames
    EXPECT_EQ(U32(avi, 64), 640u);
    EXPECT_EQ(U32(avi, 68), 480u);
    EXPECT_EQ(avi.substr(108, 4), "vids");
    EXPECT_EQ(avi.substr(112, 4), "MJPG");
    EXPECT_EQ(U32(avi, 128), 1u);   // scale
    EXPECT_EQ(U32(avi, 132), 33u);  // rate
    EXPECT_EQ(U32(avi, 140), 60u);  // length
    EXPECT_EQ(avi.substr(212, 4), "LIST");
    EXPECT_EQ(avi.substr(220, 4), "movi");

    // The movi list size at 216 counts from the movi tag at 220, so adding it lands on the idx1
    // chunk right after the frames.
    const std::size_t idx = 220 + U32(avi, 216);
    ASSERT_LE(idx + 8, avi.size());
    ASSERT_EQ(avi.substr(idx, 4), "idx1");
    // Each index entry is 16 bytes (id, flags, offset, size), so 60 frames give 960 bytes.
    ASSERT_EQ(U32(avi, idx + 4), 60u * 16);
    for (unsigned i = 0; i < 60; ++i) {
        const std::size_t entry = idx + 8 + 16 * i;
        EXPECT_EQ(avi.substr(entry, 4), "00dc");
        EXPECT_EQ(U32(avi, entry + 4), 0x10u);  // key frame
        // Entry offsets count from the movi tag, and each must point at a 00dc chunk whose size
        // matches the entry.
        const std::size_t chunk = 220 + U32(avi, entry + 8);
        const std::uint32_t size = U32(avi, entry + 12);
        ASSERT_EQ(avi.substr(chunk, 4), "00dc");
        ASSERT_EQ(U32(avi, chunk + 4), size);
        Image frame(log.get());
        ASSERT_TRUE(
            frame.LoadFromMemory(reinterpret_cast<const std::uint8_t*>(avi.data() + chunk + 8),
                                 size, "frame.jpg", log.get()))
            << i;
        EXPECT_EQ(frame.GetWidth(), 640u);
        // JPEG is lossy, so frame i's red (i × 4, up to 236) may differ by 3.
        EXPECT_NEAR(frame.PixelAt(320, 240)[0], i * 4, 3) << i;
    }
}

TEST_F(ScreenCaptureTest, RecordingErrorsAndSizeLimit) {
    Fire("sc_start_movie_record");
    Frame();
    // A second start while recording only logs an error; StopRecording then finishes movie000.
    capture->StartRecording();
    EXPECT_TRUE(HasLine(*log, "AVI recording was already started"));
    capture->StopRecording();
    EXPECT_TRUE(root.Has("ScreenCaptures/movie000.avi"));

    // A limit reached mid-recording ends it with the error and leaves a finished file.
    capture->SetMovieSizeLimit(20000);
    log->ClearFrameMessages();
    Fire("sc_start_movie_record");
    Frame();
    EXPECT_TRUE(capture->IsRecording());
    // Capped at 200 frames so the test ends even if the limit never triggers.
    for (int frame = 0; frame < 200 && capture->IsRecording(); ++frame) {
        Frame();
    }
    EXPECT_FALSE(capture->IsRecording());
    EXPECT_TRUE(HasLine(*log, "Failed to write to avi stream"));
    const std::string avi = root.Read("ScreenCaptures/movie001.avi");
    // The cut-off file stays within the limit, and its RIFF size and total-frame field match the
    // frames actually written.
    EXPECT_LE(avi.size(), 20000u);
    EXPECT_EQ(U32(avi, 4), avi.size() - 8);
    EXPECT_EQ(U32(avi, 48), capture->GetFrameIndex());
    EXPECT_GT(capture->GetFrameIndex(), 0u);
}

TEST_F(ScreenCaptureTest, ReadOnlyInstallFolderFallsBackToTheUserFolder) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes anywhere";
    }
    ::chmod(root.path.c_str(), 0555);
    // The folder is made read-only only for this one frame and restored before any check, so it
    // can still be removed afterwards.
    Fire("sc_take_screenshot");
    Frame();
    ::chmod(root.path.c_str(), 0755);
    EXPECT_TRUE(user.Has("ScreenCaptures/picture000.bmp"));
    EXPECT_FALSE(root.Has("ScreenCaptures"));
}

TEST(AviWriterLimit, AFrameThatWouldCrossFourGibibytesIsRefused) {
    TempFolder root;
    FileManager files("Data", nullptr, root.path);
    AviWriter writer;
    writer.Open(files, "big.avi", 16, 16, 33, 0xFFFFFFFFu);
    const std::vector<std::uint8_t> frame(1000, 0xAB);
    // Header, chunk and index of one frame end just below 2^32 at this count: it fits.
    const std::uint32_t fits = 0xFFFFFFFFu - (8 + 1000) - (8 + 16);
    // fits + 1008 + 24 = 0xFFFFFFFF, the largest 32-bit value, so the frame is accepted; the count
    // then grows by the 8-byte chunk header and 1000 data bytes only, not by the 24 index bytes.
    writer.SetBytesWrittenForTest(fits);
    EXPECT_TRUE(writer.AddFrame(frame));
    EXPECT_EQ(writer.GetBytesWritten(), fits + 1008);
    // One byte further, the sum passes 2^32; a 32-bit sum would wrap and let it through.
    for (std::uint32_t at : {fits + 1, 0xFFFFFFFFu - 100, 0xFFFFFFFFu}) {
        // A refused frame leaves both the byte count and the frame count as they were.
        writer.SetBytesWrittenForTest(at);
        EXPECT_FALSE(writer.AddFrame(frame)) << at;
        EXPECT_EQ(writer.GetBytesWritten(), at);
        EXPECT_EQ(writer.GetFrameCount(), 1u);
    }
}

}  // namespace
