/*
 * Tests GUIFont and GUIFontManager without a renderer. Fonts are loaded from files that FontFile
 * builds in the fixture's temporary folder, then drawn with DrawText, and the output is read back
 * as quad vertices, indices and counts. The cases cover how glyph records are read or rejected,
 * how id clashes and lowercase aliases resolve, and the geometry of each quad under spacing,
 * spaces, monospace and rotation. They also cover how per-depth copies are made and pruned at
 * EndFrame. Sizes and advances are chosen so that the expected positions are whole numbers.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

#include "tests/engine/gui/GUITestSupport.h"

using namespace GUITest;

namespace {

class GUIFontTest : public ::testing::Test, public GUIFixture {
protected:
    // Writes the bytes as data/t<id>.fnt and loads that file under the same id with a null
    // material.
    GUIFont* Load(int id, const std::string& bytes) {
        Put("data/t" + std::to_string(id) + ".fnt", bytes);
        return fonts.LoadFont(id, "data\\t" + std::to_string(id) + ".fnt", nullptr);
    }
};

TEST_F(GUIFontTest, ReadsGlyphsFirstRecordWins) {
    GUIFont* font = Load(1, FontFile({{u'A', 0.1f, 0.2f, 0.3f, 0.4f, 0.6f},
                                      {u'B', 0, 0, 0.1f, 0.1f, 0.8f},
                                      {u'A', 9, 9, 9, 9, 9}}));
    // The second 'A' record is ignored: only two glyphs exist, the first A's u and advance
    // survive, and the max advance, 0.8, comes from B.
    ASSERT_EQ(font->GetGlyphs().size(), 2u);
    EXPECT_FLOAT_EQ(font->GetGlyphs().at(u'A').u, 0.1f);
    EXPECT_FLOAT_EQ(font->GetGlyphs().at(u'A').advance, 0.6f);
    EXPECT_FLOAT_EQ(font->GetMaxAdvance(), 0.8f);
    EXPECT_EQ(fonts.GetFont(1), font);
}

TEST_F(GUIFontTest, DamagedFilesAreLoggedAndLeaveAnEmptyFont) {
    struct Case {
        std::string bytes;
        std::string message;
    } cases[] = {
        {FontFile({{u'A', 0, 0, 1, 1, 1}}, 1), "Incorrect \"data\\t10.fnt\" file format"},
        {FontFile({{u'A', 0, 0, 1, 1, 1}}, -1), "Incorrect \"data\\t11.fnt\" file format"},
        {FontFile({}).replace(4, 5, "XXXXX"), "Incorrect \"data\\t12.fnt\" file format"},
        {FontFile({{u'A', 0, 0, 1, 1, 1}}, 0, 200),
         "Incorrect \"data\\t13.fnt\" format version, current is 201"},
    };
    // Each case gets its own id, 10 to 13, which the expected message names; the first two move
    // the length prefix by ±1, the third overwrites the five-byte tag after the prefix, the fourth
    // writes version 200.
    int id = 10;
    for (const auto& c : cases) {
        log.ClearFrameMessages();
        GUIFont* font = Load(id, c.bytes);
        // A rejected file still yields a font object, just one with no glyphs.
        EXPECT_TRUE(font->GetGlyphs().empty()) << id;
        EXPECT_TRUE(Logged("Error: " + c.message + "!")) << id;
        ++id;
    }
    log.ClearFrameMessages();
    // A missing file is logged too, and the empty font is still registered under id 20.
    GUIFont* missing = fonts.LoadFont(20, "data\\none.fnt", nullptr);
    EXPECT_TRUE(missing->GetGlyphs().empty());
    EXPECT_FALSE(log.GetFrameMessages().empty());
    EXPECT_EQ(fonts.GetFont(20), missing);
}

TEST_F(GUIFontTest, TakenIdKeepsOldFont) {
    GUIFont* first = Load(1, FontFile({{u'A', 0, 0, 1, 1, 1}}));
    // Loading id 1 again builds a new font, but GetFont keeps returning the first one.
    GUIFont* second = Load(1, FontFile({{u'B', 0, 0, 1, 1, 1}}));
    EXPECT_NE(first, second);
    EXPECT_EQ(fonts.GetFont(1), first);
}

TEST_F(GUIFontTest, LowercaseAliasesOnlyWhereMissing) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    GUIFont* font = Load(1, FontFile({{u'A', 0.1f, 0, 0.1f, 0.1f, 0.5f},
                                      {u'B', 0.2f, 0, 0.1f, 0.1f, 0.5f},
                                      {u'C', 0.3f, 0, 0.1f, 0.1f, 0.5f},
                                      {u'c', 0.9f, 0, 0.1f, 0.1f, 0.5f}}));
    // Lowercase letters with no glyph of their own get their uppercase glyph (a → A with u 0.1, b
    // → B with u 0.2), while the existing c keeps its own u 0.9.
    font->AddLowercaseAliases();
    EXPECT_FLOAT_EQ(font->GetGlyphs().at(u'a').u, 0.1f);
    EXPECT_FLOAT_EQ(font->GetGlyphs().at(u'b').u, 0.2f);
    EXPECT_FLOAT_EQ(font->GetGlyphs().at(u'c').u, 0.9f);
    font->SetSize(10);
    // Drawing "ab" yields two quads whose texture coordinates are those of A and B.
    font->DrawText(0, 0, 0, Color(), u"ab");
    ASSERT_EQ(font->GetQuadCount(), 2u);
    EXPECT_FLOAT_EQ(font->GetVertices()[1].u, 0.1f);  // vertex 1 is (u, v)
    // Vertex 5 is vertex 1 of the second quad, at four vertices per quad.
    EXPECT_FLOAT_EQ(font->GetVertices()[5].u, 0.2f);
}

TEST_F(GUIFontTest, QuadVerticesAndMeasuring) {
    GUIFont* font = Load(1, FontFile({{u'A', 0.25f, 0.5f, 0.125f, 0.0625f, 0.75f}}));
    font->SetSize(20);
    // At size 20 with spacing 2 each quad is 0.75 × 20 = 15 wide, but the pen moves 15 × 2 = 30
    // per glyph.
    font->SetSpacing(2);
    font->DrawText(100, 50, 0, Color(1, 0, 0, 1), u"AA");
    ASSERT_EQ(font->GetQuadCount(), 2u);
    ASSERT_EQ(font->GetIndexCount(), 12u);
    const auto& v = font->GetVertices();
    // vertex order (0,h) (0,0) (w,h) (w,0); w = advance × size without spacing
    EXPECT_FLOAT_EQ(v[0].x, 100);
    // y = 50 + size 20 for the top edge, and v = 0.5 + 0.0625 at that corner.
    EXPECT_FLOAT_EQ(v[0].y, 70);
    EXPECT_FLOAT_EQ(v[0].v, 0.5625f);
    EXPECT_FLOAT_EQ(v[1].y, 50);
    // The right edge is at 100 + 15, with u = 0.25 + 0.125.
    EXPECT_FLOAT_EQ(v[3].x, 115);
    EXPECT_FLOAT_EQ(v[3].u, 0.375f);
    EXPECT_FLOAT_EQ(v[4].x, 130);  // next pen: + 0.75 × 20 × 2
    EXPECT_FLOAT_EQ(v[0].colour.r, 1);
    // One glyph measures as its width, 15, by the size, 20; an empty string measures 0 by 0.
    auto one = font->MeasureText(u"A", 0, 20);
    EXPECT_FLOAT_EQ(one.first, 15);
    EXPECT_FLOAT_EQ(one.second, 20);
    auto empty = font->MeasureText(u"", 0, 20);
    EXPECT_FLOAT_EQ(empty.first, 0);
    EXPECT_FLOAT_EQ(empty.second, 0);
    // The shared index pattern has six indices per quad, two triangles over vertices 4q to 4q + 3;
    // quad 1 is checked below.
    const auto& pattern = GUIFont::GetIndexPattern();
    ASSERT_EQ(pattern.size(), 6144u);
    EXPECT_EQ(std::vector<unsigned short>(pattern.begin() + 6, pattern.begin() + 12),
              (std::vector<unsigned short>{4, 5, 6, 6, 5, 7}));
}

TEST_F(GUIFontTest, SpacesAdvanceWithoutQuads) {
    GUIFont* noSpace = Load(1, FontFile({{u'A', 0, 0, 0.1f, 0.1f, 0.5f}}));
    noSpace->SetSize(20);
    noSpace->SetSpaceWidth(0.3f);
    // With no space glyph, the space advances by the space width times the size, 0.3 × 20 = 6, and
    // adds no quad.
    noSpace->DrawText(0, 0, 0, Color(), u" A");
    ASSERT_EQ(noSpace->GetQuadCount(), 1u);
    EXPECT_FLOAT_EQ(noSpace->GetVertices()[0].x, 6);
    GUIFont* withSpace =
        Load(2, FontFile({{u'A', 0, 0, 0.1f, 0.1f, 0.5f}, {u' ', 0, 0, 0.1f, 0.1f, 0.4f}}));
    withSpace->SetSize(20);
    // A font with its own space glyph uses that glyph's advance, 0.4 × 20 = 8, still without a
    // quad; the newline adds none either.
    withSpace->DrawText(0, 0, 0, Color(), u" A\n");
    ASSERT_EQ(withSpace->GetQuadCount(), 1u);
    EXPECT_FLOAT_EQ(withSpace->GetVertices()[0].x, 8);
}

TEST_F(GUIFontTest, MonospaceCentresGlyphsInCells) {
    GUIFont* font =
        Load(1, FontFile({{u'W', 0, 0, 0.1f, 0.1f, 0.8f}, {u'i', 0, 0, 0.1f, 0.1f, 0.4f}}));
    font->SetSize(20);
    font->SetMonospace(true);
    // Monospace cells take the widest advance, 0.8 × 20 = 16, and centre each glyph: i (8 wide)
    // starts at (16 − 8) / 2 = 4, W at 16, the second i at 32 + 4 = 36.
    font->DrawText(0, 0, 0, Color(), u"iWi");
    ASSERT_EQ(font->GetQuadCount(), 3u);
    EXPECT_FLOAT_EQ(font->GetVertices()[0].x, 4);
    EXPECT_FLOAT_EQ(font->GetVertices()[4].x, 16);
    EXPECT_FLOAT_EQ(font->GetVertices()[8].x, 36);
}

TEST_F(GUIFontTest, RotatedByPiRunsRightToLeftUpsideDown) {
    GUIFont* font = Load(1, FontFile({{u'A', 0, 0, 0.1f, 0.1f, 0.5f}}));
    font->SetSize(20);
    // Rotated by π around the pen at (100, 100), each 10-wide glyph runs toward smaller x.
    font->DrawText(100, 100, float(M_PI), Color(), u"AA");
    const auto& v = font->GetVertices();
    EXPECT_NEAR(v[0].y, 80, 1e-3);  // top edge (0, h) ends below the baseline
    EXPECT_NEAR(v[3].x, 90, 1e-3);
    EXPECT_NEAR(v[4].x, 90, 1e-3);  // the second glyph starts 10 to the left
    // The extent comes back as a positive width and height even for the reversed run.
    auto extent = font->MeasureText(u"AA", float(M_PI), -1);
    EXPECT_NEAR(extent.first, 20, 1e-3);
    EXPECT_NEAR(extent.second, 20, 1e-3);
}

TEST_F(GUIFontTest, CopiesPerDepthAndEndFrame) {
    SimpleFont(1);
    // Depths −15 and −15.00005 fall on the same copy, while −15.01 gets its own.
    GUIFont* a = fonts.GetFontForDepth(1, -15);
    GUIFont* b = fonts.GetFontForDepth(1, -15.01f);
    GUIFont* c = fonts.GetFontForDepth(1, -15.00005f);
    EXPECT_NE(a, b);
    EXPECT_EQ(a, c);
    // The copy sits 0.005 in front of the requested depth: −15 − 0.005.
    EXPECT_FLOAT_EQ(a->GetDepth(), -15.005f);
    // An unknown font id has no copies.
    EXPECT_EQ(fonts.GetFontForDepth(7, -15), nullptr);
    fonts.GetFont(1)->SetSize(33);
    a->DrawText(0, 0, 0, Color(), u"A");
    EXPECT_FLOAT_EQ(a->GetVertices()[0].y, 33);  // a copy draws with its base font's size
    // EndFrame drops copies that drew nothing and empties the quads of those that stay.
    fonts.EndFrame();
    ASSERT_EQ(fonts.GetCopies().size(), 1u);  // b wrote nothing and is gone
    EXPECT_EQ(fonts.GetCopies()[0].get(), a);
    EXPECT_EQ(a->GetQuadCount(), 0u);
}

TEST_F(GUIFontTest, QuadsBeyondTheLimitAreDropped) {
    GUIFont* font = SimpleFont(1);
    // 1030 glyphs ask for more than kMaxQuads quads; the extra ones are dropped, and the vertex
    // array stays at four vertices per kept quad.
    font->DrawText(0, 0, 0, Color(), std::u16string(1030, u'A'));
    EXPECT_EQ(font->GetQuadCount(), GUIFont::kMaxQuads);
    EXPECT_EQ(font->GetVertices().size(), 4 * GUIFont::kMaxQuads);
}

}  // namespace
