/*
 * Checks the content tools' text and picture writers byte by byte. TextFileWriter is tested for
 * its CR LF lines, key and word output, exact float text and the inputs it must refuse.
 * ImageWriter is tested on small known pictures in BMP, TGA, JPEG and PNG form. Sample builds a 3
 * x 2 picture whose row y = 0 is the bottom row, so each image test can tell which row a format
 * stores first. BMP and TGA headers are walked with ByteReader at fixed offsets, while JPEG and
 * PNG output is read back through libjpeg and libpng's simplified API.
 */
#include <gtest/gtest.h>

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on
#include <png.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "tests/tools/ByteReader.h"
#include "tools/contentlib/ImageWriter.h"
#include "tools/contentlib/TextFileWriter.h"

using namespace ContentTools;

namespace {

// Turns writer output into a string so a whole file, CR and LF bytes included, compares in one
// EXPECT_EQ.
std::string AsText(const std::vector<uint8_t>& b) {
    return std::string(b.begin(), b.end());
}

// A 3 x 2 picture: bottom row red, green, blue; top row white, black, grey.
Image Sample(uint32_t channels) {
    // Row y = 0 is filled from bottom and y = 1 from top; bottom alphas of 1, 0.5 and 0 let the
    // four-channel tests see how a fractional alpha is stored, e.g. 0.5 becomes 128 in the TGA
    // check.
    Image img(3, 2, channels);
    const Colour bottom[3] = {{1, 0, 0, 1}, {0, 1, 0, 0.5f}, {0, 0, 1, 0}};
    const Colour top[3] = {{1, 1, 1, 1}, {0, 0, 0, 1}, {0.5f, 0.5f, 0.5f, 1}};
    for (uint32_t x = 0; x < 3; ++x) {
        img.Set(x, 0, bottom[x]);
        img.Set(x, 1, top[x]);
    }
    return img;
}

// A JPEG read back by DecodeJpeg: rows holds width * height * components bytes with no row
// padding.
struct Decoded {
    uint32_t width = 0, height = 0, components = 0;
    std::vector<uint8_t> rows;  // top row first, as stored
};

Decoded DecodeJpeg(const std::vector<uint8_t>& bytes) {
    // Reads the whole file from memory one scanline per call; each line lands at scanline * width
    // * components, so for a 16 x 16 colour picture the last line starts at byte 15 * 16 * 3 =
    // 720.
    jpeg_decompress_struct info{};
    jpeg_error_mgr err{};
    info.err = jpeg_std_error(&err);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    // The output_* sizes are only valid after jpeg_start_decompress, so d is built here and not
    // earlier.
    Decoded d{info.output_width, info.output_height, uint32_t(info.output_components), {}};
    d.rows.resize(size_t(d.width) * d.height * d.components);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = &d.rows[size_t(info.output_scanline) * d.width * d.components];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return d;
}

}  // namespace

// Each Value, Comment and Blank call writes one line ending in CR LF; comments gain a "// " prefix
// and Blank writes an empty line.
TEST(TextFileWriter, ValuesAreLinesEndingInCrLf) {
    TextFileWriter t;
    t.Value(int64_t(3)).Value("meadow_east").Value(0.76f).Comment("stage two").Blank();
    EXPECT_EQ(AsText(t.Bytes()), "3\r\nmeadow_east\r\n0.76\r\n// stage two\r\n\r\n");

    // Lines mode with a true second argument puts three bytes before the first line; Key writes
    // the key in square brackets, then the text on the next line.
    TextFileWriter texts(TextFileWriter::Mode::Lines, true);
    texts.Key("MAIN_MENU_START", "Start the game");
    EXPECT_EQ(AsText(texts.Bytes()), "\xEF\xBB\xBF[MAIN_MENU_START]\r\nStart the game\r\n");

    // Words mode joins a row's words with single spaces.
    TextFileWriter words(TextFileWriter::Mode::Words);
    words.Words({"leaf", "0", "2"});
    EXPECT_EQ(AsText(words.Bytes()), "leaf 0 2\r\n");
}

TEST(TextFileWriter, RefusesWhatTheReaderWouldMisread) {
    // Each case pairs a writer mode with one call that must throw std::invalid_argument; what
    // labels the case in the failure message.
    struct Case {
        const char* what;
        void (*write)(TextFileWriter&);
        TextFileWriter::Mode mode;
    };
    const auto lines = TextFileWriter::Mode::Lines;
    const auto words = TextFileWriter::Mode::Words;
    // Blank-only text, the slashes of a web address and a bracket inside a key are refused as well
    // as stray spaces and line breaks.
    const Case cases[] = {
        {"trailing space", [](TextFileWriter& t) { t.Value("board "); }, lines},
        {"leading space", [](TextFileWriter& t) { t.Value(" board"); }, lines},
        {"empty value", [](TextFileWriter& t) { t.Value(""); }, lines},
        {"comment on a value line", [](TextFileWriter& t) { t.Value("a // b"); }, lines},
        {"two lines", [](TextFileWriter& t) { t.Value("a\nb"); }, lines},
        {"space in a word", [](TextFileWriter& t) { t.Value("a b"); }, words},
        {"space inside words",
         [](TextFileWriter& t) {
             t.Words({"a b", "c"});
         },
         words},
        {"comment in a word table", [](TextFileWriter& t) { t.Comment("x"); }, words},
        {"empty text", [](TextFileWriter& t) { t.Key("K", "  "); }, lines},
        {"text with a comment", [](TextFileWriter& t) { t.Key("K", "see http://x"); }, lines},
        {"bracket in a key", [](TextFileWriter& t) { t.Key("K]", "x"); }, lines},
    };
    // A fresh writer per case, so one case's state cannot decide another's outcome.
    for (const auto& c : cases) {
        TextFileWriter t(c.mode);
        EXPECT_THROW(c.write(t), std::invalid_argument) << c.what;
    }
}

TEST(TextFileWriter, FloatsReadBackExactly) {
    // Exact equality, not a tolerance: FormatFloat must print enough digits for strtof to return
    // the same float, including 1e-7 and a value with more digits than a float holds.
    for (float f : {0.0f, 1.0f, -1.5f, 0.76f, 25.0f, 1e-7f, 123456.78f}) {
        const std::string s = TextFileWriter::FormatFloat(f);
        EXPECT_EQ(std::strtof(s.c_str(), nullptr), f) << s;
    }
}

TEST(ImageWriter, BmpIsBottomUpBgrWithPaddedRows) {
    // Header fields are read in file order: signature, file size, a skipped reserved word, pixel
    // offset 54 (14-byte file header plus 40-byte info header), then width, height, planes, bits
    // per pixel, compression and image size.
    const auto bytes = ImageWriter::Bmp(Sample(3));
    ByteReader r(bytes);
    EXPECT_EQ(r.Text(2), "BM");
    EXPECT_EQ(r.U32(), bytes.size());
    r.U32();
    EXPECT_EQ(r.U32(), 54u);
    EXPECT_EQ(r.U32(), 40u);
    EXPECT_EQ(r.U32(), 3u);
    // A positive height marks bottom-up rows, which is why the first pixels at offset 54 are the
    // bottom row.
    EXPECT_EQ(r.U32(), 2u);
    EXPECT_EQ(r.U16(), 1u);
    EXPECT_EQ(r.U16(), 24u);
    EXPECT_EQ(r.U32(), 0u);
    EXPECT_EQ(r.U32(), 24u);  // two rows of 9 bytes padded to 12
    r.Seek(54);
    // Red, green and blue stored as blue-green-red triples, then three zero bytes pad 9 bytes up
    // to 12.
    const uint8_t bottom[12] = {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0};
    for (uint8_t b : bottom) {
        EXPECT_EQ(r.U8(), b);
    }
    EXPECT_EQ(r.U8(), 255);  // top row starts with white

    // One channel is written at 8 bits per pixel with a 256-entry palette of 4 bytes, so pixels
    // start at 54 + 1024 = 1078 and each 3-byte row pads to 4, giving 1078 + 8 bytes.
    const auto grey = ImageWriter::Bmp(Sample(1));
    ByteReader g(grey);
    g.Seek(10);
    EXPECT_EQ(g.U32(), 1078u);
    // Offset 28 is the bits-per-pixel field: 14 + 4 + 4 + 4 + 2.
    g.Seek(28);
    EXPECT_EQ(g.U16(), 8u);
    EXPECT_EQ(grey.size(), 1078u + 2 * 4);
}

TEST(ImageWriter, TgaIsUncompressedTopRowFirstWithoutColourMap) {
    // An 18-byte header plus 3 * 2 pixels of 4 bytes: no ID field, colour map or row padding.
    const auto bytes = ImageWriter::Tga(Sample(4));
    ASSERT_EQ(bytes.size(), 18u + 3 * 2 * 4);
    ByteReader r(bytes);
    EXPECT_EQ(r.U8(), 0u);  // ID length
    EXPECT_EQ(r.U8(), 0u);  // no colour map
    EXPECT_EQ(r.U8(), 2u);  // true colour
    // Bytes 12 to 15 hold width and height, byte 16 the pixel depth and byte 17 the descriptor.
    r.Seek(12);
    EXPECT_EQ(r.U16(), 3u);
    EXPECT_EQ(r.U16(), 2u);
    EXPECT_EQ(r.U8(), 32u);
    EXPECT_EQ(r.U8(), 0x28u);  // top row first, 8 alpha bits
    // Pixels are blue, green, red, alpha; the first stored pixel is the top-left white, fully
    // opaque.
    const uint8_t topLeft[4] = {255, 255, 255, 255};
    for (uint8_t b : topLeft) {
        EXPECT_EQ(r.U8(), b);
    }
    // The second stored row, 12 bytes in, is the bottom row: opaque red, green with 0.5 alpha
    // stored as 128, then fully transparent blue.
    r.Seek(18 + 12);
    const uint8_t bottomRow[12] = {0, 0, 255, 255, 0, 255, 0, 128, 255, 0, 0, 0};
    for (uint8_t b : bottomRow) {
        EXPECT_EQ(r.U8(), b);
    }
    // Byte 2 is the image type: 3 for a grey picture, where colour gives 2.
    EXPECT_EQ(ImageWriter::Tga(Sample(1))[2], 3u);  // grey
}

TEST(ImageWriter, JpegKeepsOrientationAndWritesAGreyAlphaCompanion) {
    // With each half 8 lines high, each half fills whole 8 x 8 JPEG blocks.
    Image img(16, 16, 4);
    for (uint32_t y = 0; y < 16; ++y) {
        for (uint32_t x = 0; x < 16; ++x) {
            // Bottom half red and opaque, top half blue and transparent.
            img.Set(x, y, y < 8 ? Colour{1, 0, 0, 1} : Colour{0, 0, 1, 0});
        }
    }
    // A four-channel picture must make Jpeg throw; JpegWithAlpha instead returns a three-component
    // colour file and a one-component alpha file.
    EXPECT_THROW(ImageWriter::Jpeg(img), std::invalid_argument);
    const auto pair = ImageWriter::JpegWithAlpha(img);
    const Decoded colour = DecodeJpeg(pair.colour);
    const Decoded alpha = DecodeJpeg(pair.alpha);
    ASSERT_EQ(colour.width, 16u);
    ASSERT_EQ(colour.height, 16u);
    EXPECT_EQ(colour.components, 3u);
    EXPECT_EQ(alpha.components, 1u);
    // Stored top row first: the first row is the top (blue, transparent).
    EXPECT_GT(colour.rows[2], 200);
    // Bytes 0 to 2 are the first pixel's red, green and blue; bounds rather than exact values
    // allow for lossy compression.
    EXPECT_LT(colour.rows[0], 60);
    EXPECT_LT(alpha.rows[0], 20);
    // last is the index of the first pixel of the last stored row, the bottom half, which must be
    // red and opaque; colour has three bytes per pixel, alpha one.
    const size_t last = size_t(15) * 16;
    EXPECT_GT(colour.rows[last * 3], 200);
    EXPECT_GT(alpha.rows[last], 235);
}

TEST(ImageWriter, PngStoresTheTopRowFirstInEveryChannelCount) {
    // Channel counts 1, 3 and 4 must come back from libpng's simplified reader as the same count.
    for (uint32_t channels : {1u, 3u, 4u}) {
        const Image img = Sample(channels);
        const auto bytes = ImageWriter::Png(img);
        // png_image is zeroed with version set before begin_read; message holds libpng's error
        // text on failure.
        png_image png{};
        png.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
            << png.message;
        EXPECT_EQ(png.width, 3u);
        EXPECT_EQ(png.height, 2u);
        EXPECT_EQ(PNG_IMAGE_PIXEL_CHANNELS(png.format), channels);
        std::vector<uint8_t> rows(PNG_IMAGE_SIZE(png));
        // Row stride 0 asks for packed rows and a null background keeps the file's own format, so
        // rows is two rows of 3 * channels bytes.
        ASSERT_TRUE(png_image_finish_read(&png, nullptr, rows.data(), 0, nullptr)) << png.message;
        // The file's first row is the picture's top row (y = 1), then the bottom row.
        const std::vector<uint8_t> expected[2] = {
            std::vector<uint8_t>(img.At(0, 1), img.At(0, 1) + 3 * channels),
            std::vector<uint8_t>(img.At(0, 0), img.At(0, 0) + 3 * channels)};
        // Expected rows are 3 * channels bytes copied from At(0, y); row y = 1 must come first in
        // the file.
        EXPECT_EQ(std::vector<uint8_t>(rows.begin(), rows.begin() + 3 * channels), expected[0]);
        EXPECT_EQ(std::vector<uint8_t>(rows.begin() + 3 * channels, rows.end()), expected[1]);
        // Encoding the same picture again must give identical bytes.
        EXPECT_EQ(ImageWriter::Png(img), bytes);
    }
    // A two-channel picture is refused.
    EXPECT_THROW(ImageWriter::Png(Image(2, 2, 2)), std::invalid_argument);
}
