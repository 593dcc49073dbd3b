/*
 * Tests the font and sound tooling. FontRasteriser renders glyphs from a face into one atlas with
 * one cell per glyph, and FontDescription parses the text format for glyph sets and font styles.
 * SoundWriter turns float samples into WAV or Ogg Vorbis bytes. The font tests load faces from
 * DefaultFontFolder and measure cells by summing atlas alpha with InkInRows. The Ogg test decodes
 * its output from memory with libvorbisfile through hand-written callbacks.
 */
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "tests/tools/ByteReader.h"
#include "tools/contentlib/FontDescription.h"
#include "tools/contentlib/FontRasteriser.h"
#include "tools/contentlib/SoundWriter.h"

using namespace ContentTools;

namespace {

// Linear search by code; returns nullptr when the font has no glyph for it.
const Glyph* Find(const RasterFont& f, uint16_t code) {
    for (const auto& g : f.glyphs) {
        if (g.code == code) {
            return &g;
        }
    }
    return nullptr;
}

// Alpha of a glyph's cell summed over the rows from `from` to `to` (0 = cell bottom).
float InkInRows(const RasterFont& f, const Glyph& g, uint32_t from, uint32_t to) {
    // Converts the normalised u, v and du to texels by rounding; u = 0.25 on a 512-texel-wide
    // atlas gives column 128. Rows are taken from the cell's v upward, and the whole cell width is
    // summed.
    const uint32_t x0 = uint32_t(std::lround(g.u * float(f.atlas.Width())));
    const uint32_t y0 = uint32_t(std::lround(g.v * float(f.atlas.Height())));
    const uint32_t w = uint32_t(std::lround(g.du * float(f.atlas.Width())));
    float sum = 0;
    for (uint32_t y = y0 + from; y < y0 + to; ++y) {
        for (uint32_t x = x0; x < x0 + w; ++x) {
            sum += f.atlas.Get(x, y).a;
        }
    }
    return sum;
}

}  // namespace

TEST(FontRasteriser, CellsSpanTheLineAndMatchTheirAdvance) {
    FontStyle style;
    style.faceFile = FontRasteriser::DefaultFontFolder() + "/dejavu/DejaVuSans.ttf";
    // Cells 24 texels tall with 2 texels of padding, so rows 0 and 1 of each cell are padding.
    style.cellHeight = 24;
    style.pad = 2;
    const auto codes = CharacterSets::All();
    const RasterFont font = FontRasteriser::Rasterise(style, codes);
    EXPECT_TRUE(font.missing.empty());
    ASSERT_EQ(font.glyphs.size(), codes.size());
    const float W = float(font.atlas.Width()), H = float(font.atlas.Height());
    // w & (w - 1) is zero only for powers of two: 256 & 255 = 0, but 384 & 383 = 256.
    EXPECT_EQ(font.atlas.Width() & (font.atlas.Width() - 1), 0u);
    EXPECT_GE(font.atlas.Width(), font.atlas.Height());
    EXPECT_EQ(font.atlas.Height() & (font.atlas.Height() - 1), 0u);
    for (const auto& g : font.glyphs) {
        // Every cell is exactly one cell height, 24 texels, tall.
        EXPECT_FLOAT_EQ(g.dv * H, 24) << g.code;
        // The cell is the advance rounded up to whole texels.
        EXPECT_GE(g.du * W + 1e-3, g.advance * 24) << g.code;
        EXPECT_LT(g.du * W, g.advance * 24 + 1) << g.code;
        EXPECT_GE(g.u, 0);
        EXPECT_LE((g.u + g.du) * W, W);
        EXPECT_LE((g.v + g.dv) * H, H);
    }
    // Cells never touch: a texel between any two on one shelf.
    for (const auto& a : font.glyphs) {
        for (const auto& b : font.glyphs) {
            // Only pairs on the same shelf, meaning the same v, are compared, with a to the left
            // of b.
            if (&a != &b && a.v == b.v && a.u < b.u) {
                EXPECT_GE((b.u - a.u - a.du) * W, 1 - 1e-3) << a.code << " " << b.code;
            }
        }
    }
    const Glyph* g = Find(font, 'g');
    const Glyph* space = Find(font, ' ');
    const Glyph* zhe = Find(font, 0x416);
    ASSERT_TRUE(g && space && zhe);
    // Rows 2 to 6 lie just above the padding, where g's descender falls.
    EXPECT_GT(InkInRows(font, *g, 2, 7), 1);  // the descender lies inside the cell
    EXPECT_EQ(InkInRows(font, *g, 0, 1), 0);  // below it, the padding stays clear
    EXPECT_EQ(InkInRows(font, *space, 0, 24), 0);
    // U+0416 is Cyrillic Zhe, a glyph that should fill the middle rows of its cell.
    EXPECT_GT(InkInRows(font, *zhe, 5, 20), 10);
}

TEST(FontRasteriser, ReportsMissingCharactersAndBadFaces) {
    FontStyle style;
    style.faceFile = FontRasteriser::DefaultFontFolder() + "/dejavu/DejaVuSans.ttf";
    // U+E000 is a private-use code point that the face does not draw: it gets no glyph and is
    // listed in missing.
    const RasterFont font = FontRasteriser::Rasterise(style, {'A', 0xE000});
    EXPECT_EQ(font.glyphs.size(), 1u);
    EXPECT_EQ(font.missing, std::vector<uint32_t>{0xE000});
    style.faceFile = "/nonexistent.ttf";
    EXPECT_THROW(FontRasteriser::Rasterise(style, {'A'}), std::runtime_error);

    // The display face lacks U+0149; its fallback draws it, and nothing else.
    style.faceFile = FontRasteriser::DefaultFontFolder() + "/comfortaa/Comfortaa-Bold.ttf";
    EXPECT_EQ(FontRasteriser::Rasterise(style, {'A', 0x149}).missing, std::vector<uint32_t>{0x149});
    style.fallbackFile = FontRasteriser::DefaultFontFolder() + "/dejavu/DejaVuSans-Bold.ttf";
    const RasterFont paired = FontRasteriser::Rasterise(style, {'A', 0x149, 0xE000});
    EXPECT_EQ(paired.glyphs.size(), 2u);
    EXPECT_EQ(paired.missing, std::vector<uint32_t>{0xE000});
    style.fallbackFile = "/nonexistent.ttf";
    // A fallback face that cannot be opened throws even though 'A' exists in the main face.
    EXPECT_THROW(FontRasteriser::Rasterise(style, {'A'}), std::runtime_error);
}

TEST(FontRasteriser, OutlineAndGlowSurroundTheInkAndFringesKeepTheirColour) {
    FontStyle style;
    style.faceFile = FontRasteriser::DefaultFontFolder() + "/dejavu/DejaVuSans-Bold.ttf";
    style.cellHeight = 40;
    style.pad = 4;
    style.fill = Colour::Hex(0xFFFFFF);
    style.outline = Colour::Hex(0x0E2A2F);
    style.outlineWidth = 2;
    FontStyle bare;
    bare.faceFile = style.faceFile;
    bare.cellHeight = 40;
    bare.pad = 4;
    // The same 'O' drawn bare, with a 2-texel outline, then with a glow added on top of the
    // outline; each extra layer must add alpha to the cell.
    const RasterFont plain = FontRasteriser::Rasterise(bare, {'O'});
    const RasterFont outlined = FontRasteriser::Rasterise(style, {'O'});
    style.glow = Colour::Hex(0xF2D27A, 0.5f);
    style.glowRadius = 3;
    const RasterFont glowing = FontRasteriser::Rasterise(style, {'O'});
    const Glyph& g = plain.glyphs[0];
    const float ink = InkInRows(plain, g, 0, 40);
    EXPECT_GT(InkInRows(outlined, outlined.glyphs[0], 0, 40), ink * 1.2f);
    EXPECT_GT(InkInRows(glowing, glowing.glyphs[0], 0, 40),
              InkInRows(outlined, outlined.glyphs[0], 0, 40));
    // Transparent texels carry the outline colour, so filtering draws no bright fringe.
    const Colour corner = outlined.atlas.Get(0, 0);
    // Texel (0, 0) is transparent, yet its red equals the outline's 0x0E / 255.
    EXPECT_EQ(corner.a, 0);
    EXPECT_NEAR(corner.r, 0x0E / 255.0f, 1e-3);
}

TEST(FontDescription, ReadsSetsAndFontsAndRefusesMistakes) {
    // Glyph sets list hex code points singly or as ranges and may include other sets. Font
    // sections name a face relative to the folder argument, here "/f". "more" gives 0x30 to 0x39
    // from digits plus 0x41 to 0x43, which is 13 codes.
    const std::string text =
        "# fonts\n[glyphs digits]\nranges = 0030-0039\n\n[glyphs more]\ninclude = digits\n"
        "ranges = 0041 0042-0043\n[font score]\nface = DejaVuSans.ttf\nfallback = b/B.ttf\n"
        "cell = 48\npad = 4\n"
        "glyphs = more\nfill = FFF4C2\nfill_bottom = F2A531\noutline = 5A3E2B\n"
        "outline_width = 2.5\nglow = F2D27A70\nglow_radius = 3\n";
    const auto fonts = FontDescription::Parse(text, "/f");
    ASSERT_EQ(fonts.size(), 1u);
    const auto& f = fonts[0];
    EXPECT_EQ(f.name, "score");
    EXPECT_EQ(f.style.faceFile, "/f/DejaVuSans.ttf");
    EXPECT_EQ(f.style.fallbackFile, "/f/b/B.ttf");
    EXPECT_EQ(f.style.cellHeight, 48u);
    EXPECT_EQ(f.style.pad, 4u);
    EXPECT_EQ(f.codes.size(), 13u);
    EXPECT_EQ(f.codes.front(), 0x30u);
    EXPECT_EQ(f.codes.back(), 0x43u);
    EXPECT_FLOAT_EQ(f.style.outlineWidth, 2.5f);
    ASSERT_TRUE(f.style.glow.has_value());
    // Eight hex digits carry an alpha in the last pair, so glow F2D27A70 has alpha 0x70 / 255.
    EXPECT_NEAR(f.style.glow->a, 0x70 / 255.0f, 1e-6);
    EXPECT_NEAR(f.style.fillBottom->g, 0xA5 / 255.0f, 1e-6);

    const std::string font = "[glyphs a]\nranges = 41\n[font x]\nface = F.ttf\ncell = 8\n";
    // Each of these throws: a bad hex digit, an include of an undefined set, an unknown key, a key
    // outside any section, an unclosed header, and a set defined twice.
    const char* broken[] = {
        "[glyphs a]\nranges = 41-3G\n",
        "[glyphs a]\ninclude = b\n",
        "[glyphs a]\ncolour = 41\n",
        "ranges = 41\n",
        "[font x\n",
        "[glyphs a]\nranges = 41\n[glyphs a]\nranges = 42\n",
    };
    for (const char* b : broken) {
        EXPECT_THROW(FontDescription::Parse(b, "/f"), std::invalid_argument) << b;
    }
    // Appended to a font with face and cell, each tail throws: no fill, a three-digit fill, glyphs
    // naming an undefined set, an outline without a width, and a fractional pad.
    for (const std::string tail :
         {"glyphs = a\n", "glyphs = a\nfill = FFF\n", "glyphs = b\nfill = FFFFFF\n",
          "glyphs = a\nfill = FFFFFF\noutline = 000000\n",
          "glyphs = a\nfill = FFFFFF\npad = 1.5\n"}) {
        EXPECT_THROW(FontDescription::Parse(font + tail, "/f"), std::invalid_argument) << tail;
    }
    EXPECT_NO_THROW(FontDescription::Parse(font + "glyphs = a\nfill = FFFFFF\n", "/f"));
}

TEST(SoundWriter, WavIsSixteenBitPcm) {
    const std::vector<float> s = {0, 1, -1, 0.5f};
    // Four samples over 2 channels make 8 bytes of data, so the file is 52 bytes and the RIFF size
    // is 52 - 8 = 44. The byte rate is 22050 * 2 channels * 2 bytes, and the block align is 4.
    const auto bytes = SoundWriter::Wav(s, 2, 22050);
    ASSERT_EQ(bytes.size(), 44u + 8);
    ByteReader r(bytes);
    EXPECT_EQ(r.Text(4), "RIFF");
    EXPECT_EQ(r.U32(), 44u);
    EXPECT_EQ(r.Text(8), "WAVEfmt ");
    EXPECT_EQ(r.U32(), 16u);
    EXPECT_EQ(r.U16(), 1u);
    EXPECT_EQ(r.U16(), 2u);
    EXPECT_EQ(r.U32(), 22050u);
    EXPECT_EQ(r.U32(), 22050u * 4);
    EXPECT_EQ(r.U16(), 4u);
    EXPECT_EQ(r.U16(), 16u);
    EXPECT_EQ(r.Text(4), "data");
    EXPECT_EQ(r.U32(), 8u);
    // Samples are scaled by 32767, so -1 gives -32767, not -32768, and 0.5 gives 16384 (16383.5
    // rounded).
    for (int16_t v : {0, 32767, -32767, 16384}) {
        EXPECT_EQ(int16_t(r.U16()), v);
    }
    // Three samples cannot be split evenly over 2 channels, so the call throws.
    EXPECT_THROW(SoundWriter::Wav({0, 0, 0}, 2, 22050), std::invalid_argument);
}

TEST(SoundWriter, OggDecodesToTheSameLengthAndIsDeterministic) {
    // One second of a sine wave at 22050 Hz.
    std::vector<float> s(22050);
    for (size_t i = 0; i < s.size(); ++i) {
        s[i] = 0.5f * std::sin(float(i) * 0.1f);
    }
    const auto bytes = SoundWriter::Ogg(s, 1, 22050);
    // Encoding the same samples twice must give identical bytes.
    EXPECT_EQ(bytes, SoundWriter::Ogg(s, 1, 22050));
    ASSERT_GT(bytes.size(), 4u);
    EXPECT_EQ(std::memcmp(bytes.data(), "OggS", 4), 0);

    struct Source {
        const std::vector<uint8_t>* bytes;
        size_t position = 0;
    } source{&bytes};
    ov_callbacks callbacks{};
    callbacks.read_func = [](void* out, size_t size, size_t n, void* data) -> size_t {
        auto* src = static_cast<Source*>(data);
        // Copies at most the bytes left, so a request past the end returns a short count and then
        // zero, which libvorbisfile takes as end of stream; the size check avoids dividing by
        // zero.
        const size_t count = std::min(size * n, src->bytes->size() - src->position);
        std::memcpy(out, src->bytes->data() + src->position, count);
        src->position += count;
        return size ? count / size : 0;
    };
    callbacks.seek_func = [](void* data, ogg_int64_t offset, int whence) -> int {
        auto* src = static_cast<Source*>(data);
        const ogg_int64_t base = whence == SEEK_SET   ? 0
                                 : whence == SEEK_CUR ? ogg_int64_t(src->position)
                                                      : ogg_int64_t(src->bytes->size());
        // The new position is clamped to the buffer, so a seek before the start or past the end
        // lands on the nearest end.
        src->position = size_t(std::clamp<ogg_int64_t>(base + offset, 0, src->bytes->size()));
        return 0;
    };
    callbacks.tell_func = [](void* data) -> long {
        return long(static_cast<Source*>(data)->position);
    };
    OggVorbis_File file;
    // No initial bytes are passed, so every byte comes through read_func; close_func stays null
    // from the zeroed callbacks.
    ASSERT_EQ(ov_open_callbacks(&source, &file, nullptr, 0, callbacks), 0);
    const vorbis_info* info = ov_info(&file, -1);
    EXPECT_EQ(info->channels, 1);
    EXPECT_EQ(info->rate, 22050);
    // ov_pcm_total counts sample frames per channel, so the decoded length must equal the 22050
    // samples written.
    EXPECT_EQ(ov_pcm_total(&file, -1), ogg_int64_t(s.size()));
    ov_clear(&file);
}
