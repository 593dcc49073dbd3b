/*
 * Checks Image: saving to and loading from BMP, TGA and JPEG bytes, refusal of damaged input with
 * a logged error, depth conversion, resizing, filling, blitting, opacity and the default picture.
 * The fixture owns a message log that LoadFromMemory writes into, and LastError reads the newest
 * error from it. Hand-built headers come from TgaHeader, MappedTga and the little-endian Put16 and
 * Put32, so each case controls exact bytes. Row 0 of an Image is its bottom row, as the BMP and
 * JPEG cases show.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/kernel/MessageManager.h"
#include "engine/render/Image.h"

using namespace VarnelEngine;

namespace {

using Bytes = std::vector<std::uint8_t>;

class ImageTest : public ::testing::Test {
protected:
    MessageManager log{"", "test", "Test", false, false};

    std::string LastError() const {
        // Walks the frame's messages newest first; with no error, the empty string is returned.
        for (auto it = log.GetFrameMessages().rbegin(); it != log.GetFrameMessages().rend(); ++it) {
            if (it->kind == MessageKind::Error) {
                return it->text;
            }
        }
        return "";
    }

    // A picture whose every byte differs, so that row or channel mix-ups show.
    static Image Pattern(unsigned w, unsigned h, unsigned depth) {
        Image image;
        image.Create(w, h, nullptr, depth);
        for (std::size_t i = 0; i < image.GetByteCount(); ++i) {
            // 7 is odd, so i * 7 + 3 repeats only after 256 bytes.
            image.GetPixels()[i] = std::uint8_t(i * 7 + 3);
        }
        return image;
    }

    // The format is chosen from the name, as the unknown-extension case shows; a failure leaves
    // the image empty and an error in the log.
    Image Decode(const Bytes& bytes, const std::string& name) {
        Image image;
        image.LoadFromMemory(bytes.data(), bytes.size(), name, &log);
        return image;
    }
};

// Little-endian, the order in which BMP and TGA headers store their fields.
void Put16(Bytes& b, std::size_t at, unsigned v) {
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}

void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b[at + i] = std::uint8_t(v >> (8 * i));
    }
}

Bytes TgaHeader(unsigned type, unsigned w, unsigned h, unsigned bpp, unsigned descriptor) {
    // 18-byte header: image type at 2, width at 12, height at 14, bits per pixel at 16 and
    // descriptor at 17.
    Bytes b(18, 0);
    b[2] = std::uint8_t(type);
    Put16(b, 12, w);
    Put16(b, 14, h);
    b[16] = std::uint8_t(bpp);
    b[17] = std::uint8_t(descriptor);
    return b;
}

TEST_F(ImageTest, LosslessRoundTripsKeepEveryByte) {
    struct Case {
        const char* name;
        unsigned depth;
    };
    for (Case c : {Case{"a.bmp", 24}, Case{"a.bmp", 32}, Case{"a.tga", 8}, Case{"a.tga", 24},
                   Case{"A.TGA", 32}}) {
        // Width 5 makes every BMP row need padding.
        Image original = Pattern(5, 3, c.depth);
        Bytes bytes;
        // The upper-case A.TGA case shows that the extension match ignores case.
        ASSERT_TRUE(original.SaveToMemory(c.name, bytes)) << c.name;
        Image read = Decode(bytes, c.name);
        ASSERT_EQ(read.GetDepth(), c.depth) << c.name;
        ASSERT_EQ(read.GetWidth(), 5u);
        ASSERT_EQ(read.GetHeight(), 3u);
        EXPECT_EQ(0, std::memcmp(read.GetPixels(), original.GetPixels(), original.GetByteCount()))
            << c.name << " " << c.depth;
    }
}

TEST_F(ImageTest, EightBitBmpIsReadThroughItsPaletteAsGrey) {
    Image original = Pattern(3, 2, 8);
    Bytes bytes;
    ASSERT_TRUE(original.SaveToMemory("g.bmp", bytes));
    // 54 header bytes plus a 256-entry palette of 4 bytes give the offset of 1078; each row of 3
    // bytes is padded to 4, so two rows add 8.
    EXPECT_EQ(bytes.size(), 1078u + 2 * 4);
    EXPECT_EQ(bytes[10], 0x36);  // data offset 1078 = 0x436
    EXPECT_EQ(bytes[11], 0x04);
    Image read = Decode(bytes, "g.bmp");
    // The grey palette is expanded, so each pixel comes back with three equal channels.
    ASSERT_EQ(read.GetDepth(), 24u);
    for (unsigned i = 0; i < 6; ++i) {
        const std::uint8_t* p = read.GetPixels() + 3 * i;
        EXPECT_EQ(p[0], original.GetPixels()[i]);
        EXPECT_EQ(p[1], original.GetPixels()[i]);
        EXPECT_EQ(p[2], original.GetPixels()[i]);
    }
}

TEST_F(ImageTest, JpegRoundTripIsClose) {
    for (unsigned depth : {8u, 24u, 32u}) {
        Image original;
        original.Create(16, 16, nullptr, depth);
        // Bottom half dark, top half bright: a flipped picture would fail.
        for (unsigned y = 0; y < 16; ++y) {
            for (unsigned x = 0; x < 16; ++x) {
                std::uint8_t* p = original.PixelAt(x, y);
                for (unsigned k = 0; k < depth / 8; ++k) {
                    p[k] = y < 8 ? 20 : 230;
                }
            }
        }
        Bytes bytes;
        ASSERT_TRUE(original.SaveToMemory("p.jpeg", bytes));
        // Saved as .jpeg and read as .jpg, so both names reach the same decoder; 32-bit input
        // comes back as 24 bits.
        Image read = Decode(bytes, "p.jpg");
        ASSERT_EQ(read.GetDepth(), depth == 8 ? 8u : 24u);
        // Lossy coding only has to land within 6 of each half's value, while a flipped picture
        // would be about 210 off.
        EXPECT_NEAR(read.PixelAt(3, 2)[0], 20, 6);
        EXPECT_NEAR(read.PixelAt(3, 13)[0], 230, 6);
    }
}

TEST_F(ImageTest, TgaRunLengthPacketsAreDecodedAndClipped) {
    // 3 x 2, 24 bits, bottom-up. A run of 2 red, 3 literal pixels, then a run claiming 5
    // pixels where only 1 remains.
    Bytes b = TgaHeader(10, 3, 2, 24, 0);
    // A packet byte with the top bit set is a run of its low seven bits plus one: 0x81 is 2
    // pixels, 0x02 a literal of 3, and 0x84 a run of 5.
    Bytes packets = {0x81, 0, 0, 255, 0x02, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0x84, 9, 9, 9};
    b.insert(b.end(), packets.begin(), packets.end());
    Image image = Decode(b, "r.tga");
    ASSERT_FALSE(image.IsEmpty()) << LastError();
    // Stored blue, green, red comes out as red, green, blue, and the run of 5 is cut to the one
    // pixel left.
    const std::uint8_t expected[] = {255, 0, 0, 255, 0, 0, 3, 2, 1, 6, 5, 4, 9, 8, 7, 9, 9, 9};
    EXPECT_EQ(0, std::memcmp(image.GetPixels(), expected, sizeof expected));
}

TEST_F(ImageTest, SixteenBitTgaTakesAlphaFromTheTopBit) {
    Bytes b = TgaHeader(2, 2, 1, 16, 0);
    // 0x7C00 is pure red without the alpha bit; 0x801F pure blue with it.
    Bytes data = {0x00, 0x7C, 0x1F, 0x80};
    b.insert(b.end(), data.begin(), data.end());
    Image image = Decode(b, "a.tga");
    ASSERT_EQ(image.GetDepth(), 32u);
    // Five-bit channels are shifted up three bits, so 31 becomes 248, and the top bit gives alpha
    // 0 or 255 in a 32-bit picture.
    const std::uint8_t expected[] = {248, 0, 0, 0, 0, 0, 248, 255};
    EXPECT_EQ(0, std::memcmp(image.GetPixels(), expected, sizeof expected));
}

// A colour-mapped picture: an ID field, a map of three BGR entries starting at index 2, and
// the pixels 2 and 4 (literal for type 1, one packet each for type 9).
Bytes MappedTga(unsigned type, const Bytes& map, unsigned entryBits) {
    Bytes b = TgaHeader(type, 2, 1, 8, 0);
    // A three-byte ID field, filled with 0xEE, that the reader must skip, then the flag that a
    // colour map is present.
    b[0] = 3;
    b[1] = 1;
    // The map starts at index 2, so pixel values 2 and 4 take map entries 0 and 2.
    Put16(b, 3, 2);
    Put16(b, 5, std::uint32_t(map.size() / (entryBits / 8)));
    b[7] = std::uint8_t(entryBits);
    Bytes body = {0xEE, 0xEE, 0xEE};
    body.insert(body.end(), map.begin(), map.end());
    // 0x80 is a run of one pixel.
    const Bytes pixels = type == 9 ? Bytes{0x80, 2, 0x80, 4} : Bytes{2, 4};
    body.insert(body.end(), pixels.begin(), pixels.end());
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

TEST_F(ImageTest, ColourMappedTgaTakesItsColoursFromTheMap) {
    const Bytes colours = {10, 20, 30, 0, 0, 0, 40, 50, 60};
    const Bytes greys = {7, 7, 7, 0, 0, 0, 9, 9, 9};
    struct Case {
        unsigned type;
        Bytes map;
        unsigned depth;
        Bytes expected;
    };
    const Case cases[] = {
        {1, colours, 24, {30, 20, 10, 60, 50, 40}},
        {9, colours, 24, {30, 20, 10, 60, 50, 40}},
        {1, greys, 8, {7, 9}},
    };
    for (const Case& c : cases) {
        // A map whose entries have equal channels is expected to yield an 8-bit picture of the
        // grey values.
        Image image = Decode(MappedTga(c.type, c.map, 24), "m.tga");
        ASSERT_EQ(image.GetDepth(), c.depth) << "type " << c.type << ": " << LastError();
        EXPECT_EQ(Bytes(image.GetPixels(), image.GetPixels() + c.expected.size()), c.expected)
            << "type " << c.type;
    }
    // An index outside the map is a damaged file, not a grey picture.
    Bytes outside = MappedTga(1, colours, 24);
    // 5 lies past the map's indices 2 to 4.
    outside.back() = 5;
    EXPECT_TRUE(Decode(outside, "o.tga").IsEmpty());
    EXPECT_NE(LastError().find("Incorrect \"o.tga\" file format"), std::string::npos)
        << LastError();
}

TEST_F(ImageTest, BmpHonoursOffsetPaletteSizeAndTopDownRows) {
    // 1 x 2, 8 bits, two palette entries, a gap before the pixels, rows stored top-down.
    Bytes b(54 + 8 + 4 + 8, 0);
    b[0] = 'B';
    b[1] = 'M';
    // Pixel data starts at 66, after the 54-byte header, the 8-byte palette and the 4-byte gap.
    Put32(b, 10, 54 + 8 + 4);
    Put32(b, 14, 40);
    Put32(b, 18, 1);
    // A negative height marks rows stored top to bottom.
    Put32(b, 22, std::uint32_t(-2));
    Put16(b, 26, 1);
    Put16(b, 28, 8);
    // Only two palette entries are in use, so the palette takes 8 bytes, not 1024.
    Put32(b, 46, 2);
    const std::uint8_t palette[] = {10, 20, 30, 0, 40, 50, 60, 0};
    std::memcpy(&b[54], palette, 8);
    b[54 + 12] = 1;  // top row: entry 1
    b[54 + 16] = 0;  // bottom row: entry 0
    Image image = Decode(b, "t.bmp");
    ASSERT_EQ(image.GetHeight(), 2u) << LastError();
    // Entry 0, the bottom row, comes first, because Image keeps its bottom row at row 0; the
    // entries turn from BGR into RGB.
    const std::uint8_t expected[] = {30, 20, 10, 60, 50, 40};
    EXPECT_EQ(0, std::memcmp(image.GetPixels(), expected, sizeof expected));
}

TEST_F(ImageTest, DamagedFilesAreRefusedWithALoggedError) {
    Bytes goodBmp, goodTga, goodJpg;
    Pattern(4, 4, 24).SaveToMemory("x.bmp", goodBmp);
    Pattern(4, 4, 24).SaveToMemory("x.tga", goodTga);
    Pattern(32, 32, 24).SaveToMemory("x.jpg", goodJpg);
    // Both helpers take the bytes by value, so each case damages its own copy.
    auto with = [](Bytes b, std::size_t at, std::uint8_t v) {
        b[at] = v;
        return b;
    };
    auto cut = [](Bytes b, std::size_t n) {
        b.resize(n);
        return b;
    };
    Bytes garbage(200, 0x5A);
    struct Case {
        const char* name;
        Bytes bytes;
        const char* error;
    };
    // BMP byte 28 is the bit count, 30 the compression, and 18 to 21 the width, which bytes 19 and
    // 20 make far larger than the data; in TGA, byte 2 is the type and 12 to 13 the width, which
    // is refused when zeroed and, when made 255 for run-length data, runs past the end.
    const Case cases[] = {
        {"a.bmp", with(goodBmp, 0, 'X'), "Incorrect \"a.bmp\" file format"},
        {"a.bmp", with(goodBmp, 28, 16), "Unsupported \"a.bmp\" file format"},
        {"a.bmp", with(goodBmp, 30, 1), "Unsupported \"a.bmp\" file format"},
        {"a.bmp", with(with(goodBmp, 19, 0xFF), 20, 0x7F), "Incorrect \"a.bmp\" file format"},
        {"a.bmp", cut(goodBmp, 70), "Failed to read"},
        {"a.bmp", cut(goodBmp, 10), "Failed to read"},
        {"a.tga", cut(goodTga, 30), "Failed to read"},
        {"a.tga", with(goodTga, 2, 0), "Unsupported \"a.tga\" file format"},
        {"a.tga", with(with(goodTga, 12, 0), 13, 0), "Incorrect \"a.tga\" file format"},
        {"a.tga", with(with(goodTga, 2, 10), 12, 0xFF), "Failed to read"},
        {"a.jpg", cut(goodJpg, goodJpg.size() / 2), "Incorrect \"a.jpg\" file format"},
        {"a.jpg", garbage, "Incorrect \"a.jpg\" file format"},
        {"a.jpg", Bytes(), "Incorrect \"a.jpg\" file format"},
        {"a.png", goodBmp, "Unknown \"a.png\" image file type"},
    };
    for (const Case& c : cases) {
        // Clearing the log first stops an earlier case's error from satisfying this one.
        log.ClearFrameMessages();
        Image image = Decode(c.bytes, c.name);
        EXPECT_TRUE(image.IsEmpty()) << c.name << " " << c.error;
        EXPECT_NE(LastError().find(c.error), std::string::npos)
            << c.name << ": expected " << c.error << ", got " << LastError();
    }
}

TEST_F(ImageTest, DepthConversions) {
    Image rgb;
    rgb.Create(1, 1, nullptr, 24);
    std::uint8_t* p = rgb.GetPixels();
    p[0] = 100;
    p[1] = 200;
    p[2] = 50;
    Image grey;
    rgb.ConvertDepth(8, grey);
    // Grey weights red 0.222, green 0.707 and blue 0.071: 22.2 + 141.4 + 3.55 truncates to 167.
    EXPECT_EQ(grey.GetPixels()[0], std::uint8_t(0.222f * 100 + 0.707f * 200 + 0.071f * 50));
    Image rgba;
    // Grey to 32 bits copies the grey into every colour channel and sets alpha to 255.
    grey.ConvertDepth(32, rgba);
    const std::uint8_t g = grey.GetPixels()[0];
    EXPECT_EQ(rgba.GetPixels()[0], g);
    EXPECT_EQ(rgba.GetPixels()[2], g);
    EXPECT_EQ(rgba.GetPixels()[3], 255);
    rgba.GetPixels()[3] = 77;
    rgba.ConvertDepth(8);  // a 32-bit picture's grey is its opacity
    EXPECT_EQ(rgba.GetDepth(), 8u);
    EXPECT_EQ(rgba.GetPixels()[0], 77);
    // 24 to 32 bits keeps the colours and adds an opaque alpha.
    rgb.ConvertDepth(32);
    EXPECT_EQ(rgb.GetPixels()[1], 200);
    EXPECT_EQ(rgb.GetPixels()[3], 255);
}

TEST_F(ImageTest, BilinearResizeFollowsTheFixedPointRule) {
    Image row;
    row.Create(2, 1, nullptr, 8);
    row.GetPixels()[1] = 255;
    Image wide;
    Image::Resize(wide, row, 3, 1, 1);
    EXPECT_EQ(wide.GetPixels()[0], 0);
    // From 0 and 255, the middle of three columns gets 127, the halfway value with its fraction
    // cut.
    EXPECT_EQ(wide.GetPixels()[1], 127);
    EXPECT_EQ(wide.GetPixels()[2], 255);  // the right neighbour of the last column is clamped

    Image column;
    column.Create(1, 2, nullptr, 8);
    column.GetPixels()[1] = 255;
    Image tall;
    Image::Resize(tall, column, 1, 3, 1);
    EXPECT_EQ(tall.GetPixels()[1], 127);
    EXPECT_EQ(tall.GetPixels()[2], 254);  // last row: source position minus one

    // A single source row stretched upward must not read below it.
    Image flat;
    flat.Create(1, 1, nullptr, 24);
    flat.Fill(1, 0, 0, 1);
    Image grown;
    Image::Resize(grown, flat, 4, 4, 1);
    // Every pixel of the grown picture, the top corner included, keeps the single source colour,
    // red 255.
    EXPECT_EQ(grown.PixelAt(3, 3)[0], 255);
}

TEST_F(ImageTest, BoxHalvingReusesTheEdgeOfAThinSource) {
    Image row;
    row.Create(3, 1, nullptr, 8);
    row.GetPixels()[0] = 10;
    row.GetPixels()[1] = 20;
    row.GetPixels()[2] = 30;
    Image half;
    // Mode 3 averages pairs: (10 + 20) / 2 = 15, and with an odd width the last column pairs 30
    // with itself.
    Image::Resize(half, row, 2, 1, 3);
    EXPECT_EQ(half.GetPixels()[0], 15);
    EXPECT_EQ(half.GetPixels()[1], 30);
}

TEST_F(ImageTest, FillBlitAndOpacity) {
    Image target;
    target.Create(4, 4, nullptr, 24);
    Image grey;
    grey.Create(3, 3, nullptr, 8);
    // Fill takes values from 0 to 1, and 1 becomes 255 in a grey picture.
    grey.Fill(1, 1, 1, 1);
    EXPECT_EQ(grey.GetPixels()[0], 255);
    // Clipped on the left, bottom, right and top alike.
    for (int at : {-2, 3}) {
        target.Fill(0, 0, 0, 1);
        // At (-2, -2) only source pixel (2, 2) lands, on target (0, 0); at (3, 3) only source (0,
        // 0) lands, on (3, 3).
        grey.BlitTo(target, at, at);
        unsigned white = 0;
        for (unsigned y = 0; y < 4; ++y) {
            for (unsigned x = 0; x < 4; ++x) {
                white += target.PixelAt(x, y)[1] == 255;
            }
        }
        EXPECT_EQ(white, 1u) << at;
        const unsigned corner = at < 0 ? 0 : 3;
        EXPECT_EQ(target.PixelAt(corner, corner)[0], 255) << at;
    }
    grey.BlitTo(target, 100, -100);  // entirely outside: nothing happens

    Image colour;
    colour.Create(4, 4, nullptr, 24);
    colour.Fill(0.5f, 0.25f, 1, 1);
    // 0.5 becomes 127, since 127.5 is truncated.
    EXPECT_EQ(colour.PixelAt(0, 0)[0], 127);
    Image opacity;
    opacity.Create(2, 2, nullptr, 24);
    opacity.Fill(0, 0, 0.5f, 1);  // a 24-bit opacity picture gives its blue channel
    // The 2 by 2 opacity is applied across the 4 by 4 picture, which turns 32-bit; blue 0.5 gives
    // alpha 127 while the colour channels stay.
    colour.ApplyOpacity(opacity);
    ASSERT_EQ(colour.GetDepth(), 32u);
    EXPECT_EQ(colour.PixelAt(3, 3)[3], 127);
    EXPECT_EQ(colour.PixelAt(3, 3)[2], 255);
}

TEST_F(ImageTest, DefaultIsAYellowAndBlackCheckerboard) {
    Image image;
    image.MakeDefault(&log);
    ASSERT_EQ(image.GetWidth(), 64u);
    ASSERT_EQ(image.GetDepth(), 24u);
    // Pixels 0 to 7 and 8 to 15 fall in different squares, so the checker squares are 8 pixels
    // wide.
    const std::uint8_t* yellow = image.PixelAt(7, 7);
    EXPECT_EQ(yellow[0], 255);
    EXPECT_EQ(yellow[1], 255);
    EXPECT_EQ(yellow[2], 0);
    EXPECT_EQ(image.PixelAt(8, 0)[0], 0);
    EXPECT_EQ(image.PixelAt(8, 8)[0], 255);
}

TEST_F(ImageTest, TgaWriterHeaderMarksTopRowFirst) {
    Bytes bytes;
    ASSERT_TRUE(Pattern(2, 2, 8).SaveToMemory("h.tga", bytes));
    // An 8-bit picture is written colour-mapped: map present, type 1, 24-bit map entries, and
    // descriptor bit 0x20 for the top row first.
    EXPECT_EQ(bytes[1], 1);
    EXPECT_EQ(bytes[2], 1);
    EXPECT_EQ(bytes[7], 24);
    EXPECT_EQ(bytes[17], 0x20);
    // 18 header bytes, 256 map entries of 3 bytes, then 4 one-byte pixels.
    EXPECT_EQ(bytes.size(), 18u + 768 + 4);
}

}  // namespace
