/*
 * Checks each content writer's byte layout by writing sample data and reading it back field by
 * field with ByteReader, which decodes independently of the writers. Each test builds input
 * through the writers' own helpers, such as Mesh::Quad, ShaderData::StateSheet or
 * MapWriter::ForStages, and walks the result in file order, skipping fields it does not check.
 * Byte totals are checked against the sum of the record sizes, and AtEnd or Position confirms that
 * nothing extra follows. Bad input is expected to raise std::invalid_argument.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/tools/ByteReader.h"
#include "tools/contentlib/BoardWriter.h"
#include "tools/contentlib/FontWriter.h"
#include "tools/contentlib/MapWriter.h"
#include "tools/contentlib/Mesh.h"
#include "tools/contentlib/ParticleSystemWriter.h"
#include "tools/contentlib/ShaderWriter.h"

using namespace ContentTools;

namespace {

// Consumes one 32-byte vertex record in file order: texture u and v first, then the normal, then
// the position, eight 4-byte floats in all.
void ExpectVertex(ByteReader& r, const Vertex& v) {
    EXPECT_FLOAT_EQ(r.F32(), v.u);
    EXPECT_FLOAT_EQ(r.F32(), v.v);
    EXPECT_FLOAT_EQ(r.F32(), v.normal.x);
    EXPECT_FLOAT_EQ(r.F32(), v.normal.y);
    EXPECT_FLOAT_EQ(r.F32(), v.normal.z);
    EXPECT_FLOAT_EQ(r.F32(), v.position.x);
    EXPECT_FLOAT_EQ(r.F32(), v.position.y);
    EXPECT_FLOAT_EQ(r.F32(), v.position.z);
}

// Consumes three 4-byte floats, 12 bytes, the form used here for normals, positions and box
// corners.
void ExpectVec(ByteReader& r, const Vec3& v) {
    EXPECT_FLOAT_EQ(r.F32(), v.x);
    EXPECT_FLOAT_EQ(r.F32(), v.y);
    EXPECT_FLOAT_EQ(r.F32(), v.z);
}

}  // namespace

TEST(ModelWriter, StaticLayoutIsFlagsIndicesVerticesAndOneBox) {
    const Mesh quad = Mesh::Quad(10, 20, 50, 40);
    const auto bytes = ModelWriter::Write(quad.ToStatic(ModelFlags::GuiStatic));
    // The 13-byte header, then the flags, index count and vertex count, six 2-byte indices, four
    // 32-byte vertices and one 24-byte box: 13 + 12 + 12 + 128 + 24 = 189 bytes.
    ASSERT_EQ(bytes.size(), 13u + 4 + 4 + 4 + 6 * 2 + 4 * 32 + 24);
    ByteReader r(bytes);
    r.Header("VEMLF", 201);
    // The flags word for a GUI-static mesh, compared as a whole value; the index count and vertex
    // count follow before the data they size.
    EXPECT_EQ(r.U32(), 0x9u);
    EXPECT_EQ(r.U32(), 6u);
    EXPECT_EQ(r.U32(), 4u);
    for (uint32_t i : quad.indices) {
        EXPECT_EQ(r.U16(), i);
    }
    for (const auto& v : quad.vertices) {
        ExpectVertex(r, v);
    }
    // The one box is the exact extent of the quad, with corners taken from the Quad arguments (10,
    // 20) and (50, 40) at zero depth.
    ExpectVec(r, {10, 20, 0});
    ExpectVec(r, {50, 40, 0});
    EXPECT_TRUE(r.AtEnd());
}

TEST(ModelWriter, FrameAnimationWritesEveryFrameAndOneExactBoxPerFrame) {
    std::vector<Mesh> frames;
    for (int f = 0; f < 3; ++f) {
        // Frame widths grow 10, 15, 20, so each frame's box has a different maximum.
        frames.push_back(Mesh::Quad(0, 0, 10 + 5 * float(f), 10));
    }
    const auto bytes = ModelWriter::Write(Mesh::ToFrames(frames, 25));
    ByteReader r(bytes);
    r.Header("VEMLF", 201);
    // In this layout the frame count and the rate come right after the flags, ahead of the index
    // and vertex counts.
    EXPECT_EQ(r.U32(), 0xAu);
    EXPECT_EQ(r.U32(), 3u);        // frame count
    EXPECT_FLOAT_EQ(r.F32(), 25);  // frames per second
    EXPECT_EQ(r.U32(), 6u);
    EXPECT_EQ(r.U32(), 4u);
    for (int i = 0; i < 6; ++i) {
        // All frames share one index list, written once; its values are skipped here.
        r.U16();
    }
    // The vertices of all frames are written back to back, frame 0 first, four per frame.
    for (const auto& f : frames) {
        for (const auto& v : f.vertices) {
            ExpectVertex(r, v);
        }
    }
    // Boxes follow all the vertices, one per frame; for f = 2 the maximum corner is (20, 10, 0).
    for (int f = 0; f < 3; ++f) {
        ExpectVec(r, {0, 0, 0});
        ExpectVec(r, {10 + 5 * float(f), 10, 0});
    }
    EXPECT_TRUE(r.AtEnd());
}

TEST(ModelWriter, SkinnedLayoutHasBonesKeysAndInfluences) {
    ModelData m;
    m.flags = ModelFlags::Skinned | ModelFlags::TriangleList;
    m.skinFrameCount = 2;
    m.framesPerSecond = 10;
    // Bone "root" carries a box and the values 7 and 9; "tip" has an empty box and zeros for both.
    m.bones = {{0, "root", {{-1, -2, -3}, {1, 2, 3}}, 7, 9}, {1, "tip", {}, 0, 0}};
    BoneKey turned;
    turned.position = {0, 0, 4};
    turned.rotation[2] = 0.5f;
    // Four keys for two frames of two bones; only the last one is changed.
    m.keys = {BoneKey{}, BoneKey{}, BoneKey{}, turned};
    // Vertex a has two influences, each a bone index, a weight, a normal and a position.
    SkinVertex a{0.25f, 0.75f, {{0, 0.5f, {0, 0, 1}, {1, 2, 3}}, {1, 0.5f, {0, 1, 0}, {4, 5, 6}}}};
    SkinVertex b{1, 1, {{1, 1, {1, 0, 0}, {0, 0, 2}}}};
    SkinVertex c{0, 1, {{0, 1, {1, 0, 0}, {2, 0, 0}}}};
    m.skinVertices = {a, b, c};
    m.indices = {0, 1, 2};
    ByteReader r(ModelWriter::Write(m));
    r.Header("VEMLF", 201);
    EXPECT_EQ(r.U32(), 0xCu);
    EXPECT_EQ(r.U32(), 2u);
    EXPECT_FLOAT_EQ(r.F32(), 10);
    // Bone count as 16 bits, then per bone an 8-bit index, a length-prefixed name, a 24-byte box
    // and two 16-bit values.
    EXPECT_EQ(r.U16(), 2u);
    EXPECT_EQ(r.U8(), 0u);
    EXPECT_EQ(r.String(), "root");
    ExpectVec(r, {-1, -2, -3});
    ExpectVec(r, {1, 2, 3});
    EXPECT_EQ(r.U16(), 7u);
    EXPECT_EQ(r.U16(), 9u);
    EXPECT_EQ(r.U8(), 1u);
    EXPECT_EQ(r.String(), "tip");
    // Skips tip's 24-byte box and its two 16-bit values to reach the keys.
    r.Seek(r.Position() + 24 + 4);
    for (int k = 0; k < 3; ++k) {  // identity keys: position, quaternion (0,0,0,1), scale 1
        // Each key takes 40 bytes: position, four quaternion floats and scale.
        ExpectVec(r, {0, 0, 0});
        for (float q : {0.0f, 0.0f, 0.0f, 1.0f}) {
            EXPECT_FLOAT_EQ(r.F32(), q);
        }
        ExpectVec(r, {1, 1, 1});
    }
    // The changed key keeps the quaternion's fourth component at 1 while the third becomes 0.5;
    // its scale stays 1.
    ExpectVec(r, {0, 0, 4});
    for (float q : {0.0f, 0.0f, 0.5f, 1.0f}) {
        EXPECT_FLOAT_EQ(r.F32(), q);
    }
    ExpectVec(r, {1, 1, 1});
    // Index count and vertex count, both 3, then three 16-bit indices.
    EXPECT_EQ(r.U32(), 3u);
    EXPECT_EQ(r.U32(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(r.U16(), i);
    }
    EXPECT_FLOAT_EQ(r.F32(), 0.25f);
    EXPECT_FLOAT_EQ(r.F32(), 0.75f);
    // Influence count of vertex a, then each influence as a 16-bit bone index, a weight and two
    // vectors: 2 + 4 + 12 + 12 = 30 bytes.
    EXPECT_EQ(r.U16(), 2u);
    EXPECT_EQ(r.U16(), 0u);
    EXPECT_FLOAT_EQ(r.F32(), 0.5f);
    ExpectVec(r, {0, 0, 1});  // normal before position
    ExpectVec(r, {1, 2, 3});
    EXPECT_EQ(r.U16(), 1u);
    // Skips the weight and the two vectors of a's second influence.
    r.Seek(r.Position() + 4 + 24);
    // b and c each hold u and v (8 bytes), an influence count (2) and one 30-byte influence.
    r.Seek(r.Position() + 8 + 2 + 30 + 8 + 2 + 30);  // vertices b and c
    r.Seek(r.Position() + 24);                       // one box
    EXPECT_TRUE(r.AtEnd());
}

TEST(ModelWriter, ManyIndicesAreWrittenAsThirtyTwoBits) {
    ModelData m = Mesh::Quad(0, 0, 1, 1).ToStatic();
    m.indices.clear();
    // 21846 copies of one triangle give 65538 indices, a count above the 65535 a 16-bit value can
    // hold.
    for (int i = 0; i < 65536 / 3 + 1; ++i) {
        m.indices.insert(m.indices.end(), {0, 1, 2});
    }
    const auto bytes = ModelWriter::Write(m);
    // Header 13, flags and two counts 12, then 65538 * 4 index bytes, four 32-byte vertices and
    // one box, so each index takes 4 bytes.
    EXPECT_EQ(bytes.size(), 13u + 12 + m.indices.size() * 4 + 4 * 32 + 24);
}

TEST(ModelWriter, RefusesDataTheGameWouldMisread) {
    const ModelData good = Mesh::Quad(0, 0, 1, 1).ToStatic();
    struct Case {
        const char* what;
        void (*spoil)(ModelData&);
    };
    // Each case spoils one field of a copy of the good quad, and every one must raise
    // invalid_argument, naming the case on failure; the quad's vertices are 0 to 3, so index 4 is
    // past the end, and dropping one index leaves 5, which is no whole number of triangles.
    const Case cases[] = {
        {"two layouts", [](ModelData& m) { m.flags |= ModelFlags::FrameAnimation; }},
        {"no layout", [](ModelData& m) { m.flags = ModelFlags::TriangleList; }},
        {"active flag", [](ModelData& m) { m.flags |= ModelFlags::Active; }},
        {"index out of range", [](ModelData& m) { m.indices[2] = 4; }},
        {"broken list", [](ModelData& m) { m.indices.pop_back(); }},
        {"two static frames", [](ModelData& m) { m.frames.push_back(m.frames[0]); }},
        {"box count", [](ModelData& m) { m.boxes.resize(2); }},
    };
    EXPECT_NO_THROW(ModelWriter::Write(good));
    for (const auto& c : cases) {
        ModelData m = good;
        c.spoil(m);
        EXPECT_THROW(ModelWriter::Write(m), std::invalid_argument) << c.what;
    }
    ModelData frames = Mesh::ToFrames({Mesh::Quad(0, 0, 1, 1), Mesh::Quad(0, 0, 1, 1)}, 1);
    // A two-frame animation whose second frame loses a vertex has frames of unequal size and is
    // refused as well.
    frames.frames[1].pop_back();
    EXPECT_THROW(ModelWriter::Write(frames), std::invalid_argument);
}

TEST(ShaderWriter, TwoStagesWriteTheirConditionalFieldsInOrder) {
    // StateSheet with these arguments gives stage 0; a second stage of kind 0 is appended after
    // it.
    ShaderData s = ShaderData::StateSheet("button.tga", "", 2, 2, 4);
    ShaderStage second;
    second.kind = 0;
    second.frameCount = 9;  // not written for kind 0
    second.colourTexture = "ui\\glow.jpg";
    second.opacityTexture = "ui\\glow_alpha.jpg";
    second.addressU = 1;
    second.scaleU = 2;
    second.offsetV = 0.5f;
    s.stages.push_back(second);
    ByteReader r(ShaderWriter::Write(s));
    r.Header("VESRF", 211);
    EXPECT_EQ(r.U32(), 1u);
    const float colours[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 1};
    for (float c : colours) {
        EXPECT_FLOAT_EQ(r.F32(), c);
    }
    EXPECT_FLOAT_EQ(r.F32(), 0);
    EXPECT_EQ(r.U32(), 0u);
    EXPECT_EQ(r.U32(), 4u);
    EXPECT_EQ(r.U32(), 5u);
    EXPECT_EQ(r.U32(), 2u);
    // Stage 0: sprite sheet.
    EXPECT_EQ(r.U32(), 1u);
    EXPECT_EQ(r.U32(), 1u);
    EXPECT_EQ(r.U32(), 4u);
    EXPECT_FLOAT_EQ(r.F32(), 0);
    EXPECT_EQ(r.U32(), 2u);
    EXPECT_EQ(r.U32(), 2u);
    EXPECT_EQ(r.String(), "button.tga");
    EXPECT_EQ(r.String(), "");
    EXPECT_EQ(r.U32(), 0u);
    EXPECT_EQ(r.U32(), 0u);
    for (float v : {1.0f, 1.0f, 0.0f, 0.0f}) {
        EXPECT_FLOAT_EQ(r.F32(), v);
    }
    // Stage 1: one texture, no frame fields.
    EXPECT_EQ(r.U32(), 0u);
    // Stage 1 goes from its second word straight to the two names, where stage 0 had four more
    // fields before them.
    EXPECT_EQ(r.U32(), 0u);
    EXPECT_EQ(r.String(), "ui\\glow.jpg");
    EXPECT_EQ(r.String(), "ui\\glow_alpha.jpg");
    EXPECT_EQ(r.U32(), 1u);
    EXPECT_EQ(r.U32(), 0u);
    // The four floats are scale U, scale V, offset U and offset V: the set 2, the untouched 1 and
    // 0, then the set 0.5.
    for (float v : {2.0f, 1.0f, 0.0f, 0.5f}) {
        EXPECT_FLOAT_EQ(r.F32(), v);
    }
    EXPECT_TRUE(r.AtEnd());
}

TEST(ShaderWriter, EmptyDescriptorAndRefusals) {
    // An empty descriptor is the 13-byte header, one word, sixteen colour floats, two words, eight
    // bytes and one word: 101 bytes and no stage data.
    EXPECT_EQ(ShaderWriter::Write(ShaderData::Empty()).size(), 13u + 4 + 64 + 4 + 4 + 8 + 4);
    ShaderData three = ShaderData::Texture("a.jpg");
    three.stages.resize(3);
    // A third stage is refused.
    EXPECT_THROW(ShaderWriter::Write(three), std::invalid_argument);
    // An uppercase letter in the texture name is refused, and so is a name that begins with the
    // data folder.
    EXPECT_THROW(ShaderWriter::Write(ShaderData::Texture("A.jpg")), std::invalid_argument);
    EXPECT_THROW(ShaderWriter::Write(ShaderData::Texture("data\\a.jpg")), std::invalid_argument);
}

TEST(ParticleSystemWriter, FieldsInFileOrderAndVersion203WithoutSpeedSpread) {
    ParticleSystemData p;
    p.maxParticles = 33;
    p.period = 2;
    p.gravityOn = false;
    p.floorHeight = -3;
    p.continuousEmission = false;
    p.rate = {1, 2, 3, 4, 5, 6};
    p.direction[5] = {0, 0, 1};
    p.colour[0] = {0.5f, 0.25f, 0.125f, 1};
    p.speedSpread.fill(0.75f);
    p.emitterShape = 1;
    p.emitterBox = {{-1, -2, -3}, {1, 2, 3}};
    const auto bytes = ParticleSystemWriter::Write(p);
    ByteReader r(bytes);
    // Write with no version argument emits version 204.
    r.Header("VEPSF", 204);
    EXPECT_EQ(r.U32(), 33u);
    EXPECT_FLOAT_EQ(r.F32(), 2);
    // Byte flags and floats alternate: gravityOn false is read as 0, floorHeight -3 is the fifth
    // field, and continuousEmission false is the last byte.
    EXPECT_EQ(r.U8(), 0u);
    EXPECT_FLOAT_EQ(r.F32(), 1);
    EXPECT_EQ(r.U8(), 1u);
    EXPECT_FLOAT_EQ(r.F32(), -3);
    EXPECT_FLOAT_EQ(r.F32(), 0.9f);
    EXPECT_EQ(r.U8(), 1u);
    EXPECT_FLOAT_EQ(r.F32(), 0.4f);
    EXPECT_EQ(r.U8(), 0u);
    for (int k = 0; k < 6; ++k) {
        EXPECT_FLOAT_EQ(r.F32(), float(k + 1));
    }
    // Skips 12 lifetime floats and directions 0 to 4, 12 bytes each, to reach direction 5.
    r.Seek(r.Position() + 12 * 4 + 5 * 12);  // lifetimes, directions 0-4
    ExpectVec(r, {0, 0, 1});
    r.Seek(r.Position() + 6 * 12);  // direction spreads
    for (float c : {0.5f, 0.25f, 0.125f, 1.0f}) {
        EXPECT_FLOAT_EQ(r.F32(), c);
    }
    // Skips colours 1 to 5 (16 bytes each), the six sizes and the six speeds.
    r.Seek(r.Position() + 5 * 16 + 6 * 4 + 6 * 4);  // colours 1-5, sizes, speeds
    // The six speed spreads are the last per-key table, followed by the emitter shape and its box.
    for (int k = 0; k < 6; ++k) {
        EXPECT_FLOAT_EQ(r.F32(), 0.75f);
    }
    EXPECT_EQ(r.U32(), 1u);
    ExpectVec(r, {-1, -2, -3});
    ExpectVec(r, {1, 2, 3});
    EXPECT_TRUE(r.AtEnd());

    const auto old = ParticleSystemWriter::Write(p, 203);
    // Version 203 lacks exactly the six speed-spread floats, 24 bytes.
    EXPECT_EQ(old.size() + 24, bytes.size());
    ByteReader r203(old);
    r203.Header("VEPSF", 203);
    // Version 205 is refused.
    EXPECT_THROW(ParticleSystemWriter::Write(p, 205), std::invalid_argument);
}

TEST(ParticleSystemWriter, GuiSystemsHaveNoDepthMotion) {
    ParticleSystemData p;
    p.direction.fill({1, 1, 1});
    // MakeGui sets the z of the directions, which were set to (1, 1, 1), to zero and turns gravity
    // and floor off.
    p.MakeGui();
    EXPECT_FALSE(p.gravityOn);
    EXPECT_FALSE(p.floorOn);
    for (const auto& d : p.direction) {
        EXPECT_EQ(d.z, 0);
    }
    for (const auto& d : p.directionSpread) {
        EXPECT_EQ(d.z, 0);
    }
}

TEST(FontWriter, GlyphRecordsAreTwentyTwoBytes) {
    const std::vector<Glyph> glyphs = {{'A', 0.5f, 0.25f, 0.125f, 0.0625f, 0.75f},
                                       {0x416, 0, 0, 1, 1, 1}};
    const auto bytes = FontWriter::Write(glyphs);
    // The 13-byte header plus a 4-byte glyph count makes 17; each glyph is a 16-bit code and five
    // floats, 2 + 20 = 22 bytes.
    ASSERT_EQ(bytes.size(), 17u + 2 * 22);
    ByteReader r(bytes);
    r.Header("VEFNT", 201);
    EXPECT_EQ(r.U32(), 2u);
    EXPECT_EQ(r.U16(), 'A');
    for (float v : {0.5f, 0.25f, 0.125f, 0.0625f, 0.75f}) {
        EXPECT_FLOAT_EQ(r.F32(), v);
    }
    // Code 0x416 needs more than one byte, which the 16-bit field holds.
    EXPECT_EQ(r.U16(), 0x416);
    // The same code twice is refused.
    EXPECT_THROW(FontWriter::Write({glyphs[0], glyphs[0]}), std::invalid_argument);
}

TEST(FontTableWriter, WordsPerEntryWithCrLf) {
    FontTableEntry e;
    e.fontFile = "ui\\fonts\\body.fnt";
    e.colourTexture = "ui\\fonts\\body.tga";
    e.alphaTexture = "32bit";
    e.size = 17;
    e.spaceWidth = 0.25f;
    e.lowercaseAliases = true;
    // The output is text: the entry count and the second argument each on its own line, then one
    // space-separated line per entry, every line ended by CR LF.
    const auto bytes = FontTableWriter::Write({e, e}, 1);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
              "2\r\n1\r\n"
              "ui\\fonts\\body.fnt ui\\fonts\\body.tga 32bit 17 0.25 1 1 0\r\n"
              "ui\\fonts\\body.fnt ui\\fonts\\body.tga 32bit 17 0.25 1 1 0\r\n");
    // A single entry with 1 as the second argument is refused, though two entries with it pass.
    EXPECT_THROW(FontTableWriter::Write({e}, 1), std::invalid_argument);
    e.fontFile = "my font.fnt";
    // A font file name holding a space would break the space-separated words and is refused.
    EXPECT_THROW(FontTableWriter::Write({e}, 0), std::invalid_argument);
}

TEST(BoardWriter, CellRecordsAreSixtySixBytesAtTheirOffsets) {
    BoardData b;
    b.width = 3;
    b.height = 4;
    BoardCell c;
    c.type = 2;
    c.closed = true;
    c.x = 1;
    c.y = 3;
    c.position = {1, 2, 3};
    c.offset = {4, 5, 6};
    b.cells = {c, BoardCell{}};
    const auto bytes = BoardWriter::Write(b);
    // The header is 13 bytes plus width, height and cell count, 25 in all; each cell record is 66
    // bytes.
    ASSERT_EQ(bytes.size(), 25u + 2 * 66);
    ByteReader r(bytes);
    r.Header("PHBLF", 103);
    EXPECT_EQ(r.U32(), 3u);
    EXPECT_EQ(r.U32(), 4u);
    EXPECT_EQ(r.U32(), 2u);
    // A cell record is a 4-byte signed type, the closed byte, a zero byte, x and y words, the
    // position, four zero floats, the offset and three zero floats: 4 + 2 + 8 + 12 + 16 + 12 + 12
    // = 66.
    EXPECT_EQ(r.I32(), 2);
    EXPECT_EQ(r.U8(), 1u);
    EXPECT_EQ(r.U8(), 0u);
    EXPECT_EQ(r.U32(), 1u);
    EXPECT_EQ(r.U32(), 3u);
    ExpectVec(r, {1, 2, 3});
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(r.F32(), 0);
    }
    ExpectVec(r, {4, 5, 6});
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.F32(), 0);
    }
    // The cursor lands on the start of the second record, which proves the 66-byte stride.
    EXPECT_EQ(r.Position(), 25u + 66);
}

TEST(BoardWriter, RefusesUnplayableLayouts) {
    auto board = [](std::vector<std::pair<uint32_t, uint32_t>> at) {
        BoardData b;
        b.width = 4;
        b.height = 4;
        for (auto [x, y] : at) {
            BoardCell c;
            c.x = x;
            c.y = y;
            b.cells.push_back(c);
        }
        return b;
    };
    // The accepted cells (0,0), (1,1) and (0,2) all have even x + y; (0,1) has odd x + y next to
    // (0,0), and that pair is refused.
    EXPECT_NO_THROW(BoardWriter::Write(board({{0, 0}, {1, 1}, {0, 2}})));
    EXPECT_THROW(BoardWriter::Write(board({{0, 0}, {0, 1}})), std::invalid_argument);  // parity
    EXPECT_THROW(BoardWriter::Write(board({{1, 1}, {1, 1}})), std::invalid_argument);  // twice
    // x = 4 equals the width of 4, so it lies outside columns 0 to 3.
    EXPECT_THROW(BoardWriter::Write(board({{4, 0}})), std::invalid_argument);          // outside
    BoardData bad = board({{0, 0}});
    // A cell type of 3 is refused.
    bad.cells[0].type = 3;
    EXPECT_THROW(BoardWriter::Write(bad), std::invalid_argument);
}

TEST(BoardWriter, GridPlacementIsCentredWithHexSpacing) {
    BoardData b;
    // The cells sit where x + y is even, spanning coordinates 0 to 2 in both directions.
    for (auto [x, y] : {std::pair{0u, 0u}, {1u, 1u}, {2u, 0u}, {0u, 2u}, {2u, 2u}}) {
        BoardCell c;
        c.x = x;
        c.y = y;
        b.cells.push_back(c);
    }
    // PlaceOnGrid sets width and height to one past the largest x and y, 3 here, and places the
    // cells around the centre at radius 20.
    b.PlaceOnGrid(20);
    EXPECT_EQ(b.width, 3u);
    EXPECT_EQ(b.height, 3u);
    EXPECT_FLOAT_EQ(b.cells[1].position.x, 0);  // (1, 1) is the centre
    EXPECT_FLOAT_EQ(b.cells[1].position.y, 0);
    // Column 2 is one column right of the centre, so x = 1.5 * 20 = 30.
    EXPECT_FLOAT_EQ(b.cells[2].position.x, 30);  // 1.5 r per column
    // Neighbours across columns are exactly one apothem pair apart: sqrt(3) r.
    const Vec3 d = b.cells[1].position - b.cells[0].position;
    // (0,0) to (1,1) and (0,0) to (0,2) are both 20 * sqrt(3), about 34.64, apart.
    EXPECT_NEAR(d.Length(), 20 * std::sqrt(3.0f), 1e-4);
    EXPECT_NEAR((b.cells[3].position - b.cells[0].position).Length(), 20 * std::sqrt(3.0f), 1e-4);
}

TEST(MapWriter, MarkRecordsAndStageNumberingFollowTheCatalogue) {
    std::vector<std::array<float, 2>> points;
    for (int i = 0; i < 5; ++i) {
        points.push_back({float(10 * i), float(100 + i)});
    }
    // Two stages of 3 and 2 marks take the five points in order.
    const auto marks = MapWriter::ForStages({3, 2}, points);
    const auto bytes = MapWriter::Write(marks);
    // A 13-byte header and a 4-byte count make 17; each mark is a 4-byte kind and sixteen floats,
    // 4 + 64 = 68.
    ASSERT_EQ(bytes.size(), 17u + 5 * 68);
    ByteReader r(bytes);
    r.Header("PHGMF", 100);
    EXPECT_EQ(r.U32(), 5u);
    // Walk the records as the game numbers them.
    const uint32_t kinds[5] = {0, 3, 3, 2, 1};
    const std::pair<int, int> levels[5] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}};
    int stage = 0, index = 0;
    for (int i = 0; i < 5; ++i) {
        const uint32_t kind = r.U32();
        EXPECT_EQ(kind, kinds[i]);
        // Only kind 2 advances the stage and resets the index, so (stage, index) runs (0,0),
        // (0,1), (0,2), (1,0), (1,1).
        if (kind == 2) {
            ++stage;
            index = 0;
        }
        EXPECT_EQ(std::make_pair(stage, index), levels[i]);
        ++index;
        float m[16];
        for (float& v : m) {
            v = r.F32();
        }
        EXPECT_FLOAT_EQ(m[3], float(10 * i));  // translation in elements 3 and 7
        EXPECT_FLOAT_EQ(m[7], float(100 + i));
        // The first and last diagonal elements are 1, as in an identity matrix.
        EXPECT_FLOAT_EQ(m[0], 1);
        EXPECT_FLOAT_EQ(m[15], 1);
    }
    // A stage of zero marks is refused, and so are stage sizes that sum to 2 for five points.
    EXPECT_THROW(MapWriter::ForStages({2, 0}, points), std::invalid_argument);
    EXPECT_THROW(MapWriter::ForStages({2}, points), std::invalid_argument);
}
