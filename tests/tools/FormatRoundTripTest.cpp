// The binary writers' output read back by the engine's own readers to the same values:
// models (frame-animated and skinned), shader descriptors, particle systems and fonts.
#include <gtest/gtest.h>

#include "engine/files/FileBinary.h"
#include "engine/gui/GUIFont.h"
#include "engine/kernel/MessageManager.h"
#include "engine/render/ModelFile.h"
#include "engine/render/ParticleSystemFile.h"
#include "engine/render/ShaderDescriptor.h"
#include "tools/contentlib/FontWriter.h"
#include "tools/contentlib/ModelWriter.h"
#include "tools/contentlib/ParticleSystemWriter.h"
#include "tools/contentlib/ShaderWriter.h"

using namespace ContentTools;

namespace {

// A file of the engine's file layer over the bytes a writer produced.
struct MemoryFile {
    // The members are declared bytes first, so the vector is built before the file, and file is
    // handed the data and size of the moved-in buffer. The MemoryFile must outlive every read made
    // through file.
    explicit MemoryFile(std::vector<uint8_t> b, const std::string& name)
        : bytes(std::move(b)),
          file(bytes.data(), nullptr, name, false, false, true, static_cast<int>(bytes.size())) {}
    std::vector<uint8_t> bytes;
    VarnelEngine::FileBinary file;
};

// Compares a reader-side Vector3 with a writer-side Vec3 one component at a time, using exact
// float equality, so any loss in the written format fails; what labels the component that differs.
void ExpectVec(const VarnelEngine::Vector3& got, const Vec3& want, const std::string& what) {
    EXPECT_EQ(got.x, want.x) << what;
    EXPECT_EQ(got.y, want.y) << what;
    EXPECT_EQ(got.z, want.z) << what;
}

// Shorthand for a frame-animated vertex in field order u, v, normal, position, which keeps each
// frame's table below on one line.
Vertex V(float u, float v, Vec3 n, Vec3 p) {
    return Vertex{u, v, n, p};
}

}  // namespace

// Three frames share one index list of two triangles over four vertices. Frame f scales its
// non-zero coordinates by s = 1 + f (1 for frame 0, 3 for frame 2), so each frame has its own
// positions and its own box. A reader that repeated one frame or mixed up their order would fail.
TEST(FormatRoundTrip, FrameAnimatedModelKeepsEveryFrameAndItsBox) {
    ModelData m;
    m.flags = ModelFlags::GuiAnimated | ModelFlags::VertexColours;
    m.framesPerSecond = 24;
    m.indices = {0, 1, 2, 2, 1, 3};
    for (int f = 0; f < 3; ++f) {
        const float s = 1.0f + float(f);
        m.frames.push_back({V(0, 0, {0, 0, 1}, {0, 0, 0}), V(1, 0, {0, 0, 1}, {s, 0, 0}),
                            V(0, 1, {0, 1, 0}, {0, s, 0.5f}), V(1, 1, {1, 0, 0}, {s, s, -0.5f})});
    }
    MemoryFile f(ModelWriter::Write(m), "x.mlf");
    const auto model = VarnelEngine::ModelFile::Read(f.file, "x.mlf");

    EXPECT_EQ(model.layout, VarnelEngine::ModelFile::Layout::kFrames);
    // The flags come back whole, not just the bits that pick the layout.
    EXPECT_EQ(model.flags, m.flags);
    EXPECT_EQ(model.frameCount, 3u);
    EXPECT_EQ(model.framesPerSecond, 24.0f);
    EXPECT_EQ(model.indices, m.indices);
    // These sizes are asserted rather than expected because the loops below index vertices up to
    // 11 and boxes up to 2, and would read past shorter arrays.
    ASSERT_EQ(model.vertexCount, 4u);
    ASSERT_EQ(model.vertices.size(), 12u);
    ASSERT_EQ(model.boxes.size(), 3u);
    for (size_t frame = 0; frame < 3; ++frame) {
        for (size_t i = 0; i < 4; ++i) {
            // The reader flattens all frames into one frame-major array of 3 x 4 = 12 vertices.
            // Vertex i of frame f sits at f * 4 + i, so vertex 1 of frame 2 is element 9.
            const auto& got = model.vertices[frame * 4 + i];
            const auto& want = m.frames[frame][i];
            const std::string at =
                "frame " + std::to_string(frame) + " vertex " + std::to_string(i);
            EXPECT_EQ(got.u, want.u) << at;
            EXPECT_EQ(got.v, want.v) << at;
            ExpectVec(got.normal, want.normal, at);
            ExpectVec(got.position, want.position, at);
        }
        // Boxes are checked against ModelWriter::BoundsOf for the same frame rather than against
        // typed numbers, which ties the reader to the writer's own bounds.
        const Box want = ModelWriter::BoundsOf(m.frames[frame]);
        ExpectVec(model.boxes[frame].localMin, want.min, "box min " + std::to_string(frame));
        ExpectVec(model.boxes[frame].localMax, want.max, "box max " + std::to_string(frame));
    }
}

// Two bones, two key frames and three skin vertices with one or two influences each, so the reader
// must handle a different influence count per vertex.
TEST(FormatRoundTrip, SkinnedModelKeepsBonesKeysAndInfluences) {
    ModelData m;
    m.flags = ModelFlags::Skinned | ModelFlags::TriangleList | ModelFlags::Lighting;
    m.framesPerSecond = 30;
    m.skinFrameCount = 2;
    m.bones = {Bone{0, "body", Box{{-1, -1, -1}, {1, 1, 1}}, 3, 7},
               Bone{1, "wing_left", Box{{-2, 0, 0}, {0, 1, 0.25f}}, 0, 65535}};
    // Keys are pushed frame by frame, with bones inside each frame, so key k is frame k / 2, bone
    // k % 2. Key 3 is frame 1, bone 1: position (1, 1, 0.5), rotation[0] 0.25, rotation[3] 0.75,
    // scale (1, 2, 1).
    for (int f = 0; f < 2; ++f) {
        for (int b = 0; b < 2; ++b) {
            BoneKey k;
            k.position = {float(f), float(b), 0.5f};
            k.rotation[0] = 0.25f * float(b);
            k.rotation[3] = 0.75f;
            k.scale = {1, 1 + float(f), 1};
            m.keys.push_back(k);
        }
    }
    SkinVertex one{0.25f, 0.75f, {SkinInfluence{0, 1, {0, 0, 1}, {1, 2, 3}}}};
    SkinVertex two{1,
                   0,
                   {SkinInfluence{0, 0.5f, {0, 1, 0}, {0, 0, 0}},
                    SkinInfluence{1, 0.5f, {1, 0, 0}, {-1, 0, 2}}}};
    SkinVertex three{0, 1, {SkinInfluence{1, 1, {0, 0, -1}, {4, 5, 6}}}};
    m.skinVertices = {one, two, three};
    m.indices = {0, 1, 2};
    m.boxes = {Box{{-3, -3, -3}, {3, 3, 3}}};
    MemoryFile f(ModelWriter::Write(m), "y.mlf");
    const auto model = VarnelEngine::ModelFile::Read(f.file, "y.mlf");

    EXPECT_EQ(model.layout, VarnelEngine::ModelFile::Layout::kSkinned);
    EXPECT_EQ(model.frameCount, 2u);
    EXPECT_EQ(model.framesPerSecond, 30.0f);
    EXPECT_EQ(model.indices, m.indices);
    ASSERT_EQ(model.bones.size(), 2u);
    for (size_t b = 0; b < 2; ++b) {
        EXPECT_EQ(model.bones[b].flag, m.bones[b].flag);
        EXPECT_EQ(model.bones[b].name, m.bones[b].name);
        ExpectVec(model.bones[b].box.localMin, m.bones[b].box.min, "bone box");
        ExpectVec(model.bones[b].box.localMax, m.bones[b].box.max, "bone box");
        // The reader's value1 and value2 hold the writer's value0 and value1; the pairing is
        // offset by one between the two sides.
        EXPECT_EQ(model.bones[b].value1, m.bones[b].value0);
        EXPECT_EQ(model.bones[b].value2, m.bones[b].value1);
    }
    // The reader keeps keys as a flat float array of 10 per key (position xyz, four rotation
    // values, scale xyz). That gives 2 x 2 x 10 = 40 floats, and key 3 fills elements 30 to 39.
    ASSERT_EQ(model.boneKeys.size(), 2u * 2u * 10u);
    for (size_t k = 0; k < m.keys.size(); ++k) {
        const auto& key = m.keys[k];
        const float want[10] = {key.position.x,  key.position.y,  key.position.z,  key.rotation[0],
                                key.rotation[1], key.rotation[2], key.rotation[3], key.scale.x,
                                key.scale.y,     key.scale.z};
        for (size_t i = 0; i < 10; ++i) {
            EXPECT_EQ(model.boneKeys[k * 10 + i], want[i]) << "key " << k << " value " << i;
        }
    }
    ASSERT_EQ(model.skinVertices.size(), 3u);
    // The skinned layout also yields one plain vertex per skin vertex; only its u and v are
    // checked here.
    ASSERT_EQ(model.vertices.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const auto& want = m.skinVertices[i];
        const auto& got = model.skinVertices[i];
        EXPECT_EQ(model.vertices[i].u, want.u);
        EXPECT_EQ(model.vertices[i].v, want.v);
        ASSERT_EQ(got.influenceCount, want.influences.size());
        for (size_t k = 0; k < want.influences.size(); ++k) {
            EXPECT_EQ(got.influences[k].bone, want.influences[k].bone);
            EXPECT_EQ(got.influences[k].weight, want.influences[k].weight);
            ExpectVec(got.influences[k].normal, want.influences[k].normal, "influence normal");
            ExpectVec(got.influences[k].position, want.influences[k].position,
                      "influence position");
        }
    }
    ASSERT_EQ(model.boxes.size(), 1u);
    ExpectVec(model.boxes[0].localMin, {-3, -3, -3}, "model box");
}

// One descriptor with two stages of different kinds. The first is a 4 x 2 sheet of 8 frames with
// both textures and U addressing. The second is a sequence with V addressing, scale and offset but
// no sheet size. Only two colour entries are set, but all 16 values are compared, so the rest must
// come back as ShaderData's defaults.
TEST(FormatRoundTrip, DescriptorWithTwoStagesKeepsEveryField) {
    ShaderData s;
    s.flags = 1;
    s.colours[0][1] = 0.5f;
    s.colours[3][2] = 0.25f;
    s.value1 = 2.5f;
    s.value2 = 9;
    s.srcBlend = Blend::SrcAlpha;
    s.dstBlend = Blend::InvSrcAlpha;
    ShaderStage sheet;
    sheet.stageFlags = 1;
    sheet.kind = 1;
    sheet.columns = 4;
    sheet.rows = 2;
    sheet.frameCount = 8;
    sheet.framesPerSecond = 12;
    sheet.colourTexture = "sheet.jpg";
    sheet.opacityTexture = "sheet_alpha.jpg";
    sheet.addressU = 1;
    ShaderStage sequence;
    sequence.stageFlags = 2;
    sequence.kind = 2;
    sequence.frameCount = 12;
    sequence.framesPerSecond = 25;
    sequence.colourTexture = "game_objects\\fx\\flame10.jpg";
    sequence.addressV = 1;
    sequence.scaleU = 2;
    sequence.scaleV = 0.5f;
    sequence.offsetU = 0.25f;
    sequence.offsetV = -0.125f;
    s.stages = {sheet, sequence};
    MemoryFile f(ShaderWriter::Write(s), "ui\\menus\\x.srf");
    // Collects whatever the reader reports; a well-formed file must leave no frame messages.
    VarnelEngine::MessageManager log("", "", "test", false, false);
    VarnelEngine::ShaderDescriptor d;
    d.Read(f.file, "ui\\menus\\x.srf", &log);

    EXPECT_TRUE(log.GetFrameMessages().empty());
    EXPECT_EQ(d.flags, 1u);
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(d.colours[c].r, s.colours[c][0]);
        EXPECT_EQ(d.colours[c].g, s.colours[c][1]);
        EXPECT_EQ(d.colours[c].b, s.colours[c][2]);
        EXPECT_EQ(d.colours[c].a, s.colours[c][3]);
    }
    EXPECT_EQ(d.value1, 2.5f);
    EXPECT_EQ(d.value2, 9u);
    EXPECT_EQ(d.srcBlend, Blend::SrcAlpha);
    EXPECT_EQ(d.dstBlend, Blend::InvSrcAlpha);
    ASSERT_EQ(d.stageCount, 2u);
    for (size_t i = 0; i < 2; ++i) {
        const auto& got = d.stages[i];
        const auto& want = s.stages[i];
        EXPECT_EQ(got.stageFlags, want.stageFlags) << i;
        EXPECT_EQ(got.kind, want.kind) << i;
        EXPECT_EQ(got.frameCount, want.frameCount) << i;
        EXPECT_EQ(got.framesPerSecond, want.framesPerSecond) << i;
        EXPECT_EQ(got.addressU, want.addressU) << i;
        EXPECT_EQ(got.addressV, want.addressV) << i;
        EXPECT_EQ(got.scaleU, want.scaleU) << i;
        EXPECT_EQ(got.scaleV, want.scaleV) << i;
        EXPECT_EQ(got.offsetU, want.offsetU) << i;
        EXPECT_EQ(got.offsetV, want.offsetV) << i;
    }
    // Columns and rows are checked only on the sheet stage, the one that sets them.
    EXPECT_EQ(d.stages[0].columns, 4u);
    EXPECT_EQ(d.stages[0].rows, 2u);
    // Bare names are relative to the descriptor's folder; names with a folder stay as written.
    EXPECT_EQ(d.stages[0].colourTexture, "ui\\menus\\sheet.jpg");
    EXPECT_EQ(d.stages[0].opacityTexture, "ui\\menus\\sheet_alpha.jpg");
    EXPECT_EQ(d.stages[1].colourTexture, "game_objects\\fx\\flame10.jpg");
    // An empty texture name stays empty rather than becoming the bare folder ui\\menus\\.
    EXPECT_EQ(d.stages[1].opacityTexture, "");
}

// The same data is written as version 204 and as version 203, and read back each time. Each of the
// six keys per track takes its values from x = k, so swapped keys or keys all read from one slot
// fail; for example, key 3's lifetime is 0.5 + 0.1 x 3 = 0.8.
TEST(FormatRoundTrip, ParticleSystemsOfBothVersionsKeepEveryField) {
    ParticleSystemData p;
    p.maxParticles = 321;
    p.period = 1.75f;
    p.gravityOn = false;
    p.gravity = 0.3f;
    p.floorOn = true;
    p.floorHeight = -2.5f;
    p.bounce = 0.4f;
    p.stopWhenSlow = false;
    p.minBounceSpeed = 0.05f;
    p.continuousEmission = false;
    for (int k = 0; k < 6; ++k) {
        const float x = float(k);
        p.rate[k] = 5 + x;
        p.lifetime[k] = 0.5f + 0.1f * x;
        p.lifetimeSpread[k] = 0.01f * x;
        p.direction[k] = {x, -x, 0.5f};
        p.directionSpread[k] = {0.1f, 0.2f * x, 0.3f};
        p.colour[k] = {0.1f * x, 0.2f, 0.3f, 1 - 0.1f * x};
        p.size[k] = 2 + x;
        p.speed[k] = 0.25f * x;
        p.speedSpread[k] = 0.125f * x;
    }
    p.emitterShape = 1;
    p.emitterBox = {{-200, -150, 0}, {200, 150, 0}};
    for (uint32_t version : {204u, 203u}) {
        MemoryFile f(ParticleSystemWriter::Write(p, version), "z.psf");
        const auto got = VarnelEngine::ParticleSystemFile::Read(f.file, "z.psf");
        const std::string v = "version " + std::to_string(version);
        EXPECT_EQ(got.maxParticles, 321u) << v;
        EXPECT_EQ(got.period, p.period) << v;
        EXPECT_EQ(got.gravityOn, p.gravityOn) << v;
        EXPECT_EQ(got.gravity, p.gravity) << v;
        EXPECT_EQ(got.floorOn, p.floorOn) << v;
        EXPECT_EQ(got.floorHeight, p.floorHeight) << v;
        EXPECT_EQ(got.bounce, p.bounce) << v;
        EXPECT_EQ(got.stopWhenSlow, p.stopWhenSlow) << v;
        EXPECT_EQ(got.minBounceSpeed, p.minBounceSpeed) << v;
        EXPECT_EQ(got.continuousEmission, p.continuousEmission) << v;
        for (int k = 0; k < 6; ++k) {
            const std::string at = v + " key " + std::to_string(k);
            EXPECT_EQ(got.rate[k], p.rate[k]) << at;
            EXPECT_EQ(got.lifetime[k], p.lifetime[k]) << at;
            EXPECT_EQ(got.lifetimeSpread[k], p.lifetimeSpread[k]) << at;
            ExpectVec(got.direction[k], p.direction[k], at);
            ExpectVec(got.directionSpread[k], p.directionSpread[k], at);
            // The writer keeps a colour as four floats in r, g, b, a order, while the reader has
            // named channels.
            EXPECT_EQ(got.colour[k].r, p.colour[k][0]) << at;
            EXPECT_EQ(got.colour[k].g, p.colour[k][1]) << at;
            EXPECT_EQ(got.colour[k].b, p.colour[k][2]) << at;
            EXPECT_EQ(got.colour[k].a, p.colour[k][3]) << at;
            EXPECT_EQ(got.size[k], p.size[k]) << at;
            EXPECT_EQ(got.speed[k], p.speed[k]) << at;
            // Version 203 has no speed spreads: they read as zero.
            EXPECT_EQ(got.speedSpread[k], version == 204 ? p.speedSpread[k] : 0.0f) << at;
        }
        EXPECT_EQ(got.emitterShape, 1u) << v;
        ExpectVec(got.emitterBox.localMin, p.emitterBox.min, v);
        ExpectVec(got.emitterBox.localMax, p.emitterBox.max, v);
    }
}

// Four glyphs, two of them with codes above 0xFF (U+0416 and U+0141), so codes must survive as
// 16-bit values. The fields are code, u, v, du, dv and advance, as the comparisons below pair
// them.
TEST(FormatRoundTrip, FontGlyphsReadBackAndMeasure) {
    const std::vector<Glyph> glyphs = {{u'A', 0.0f, 0.5f, 0.125f, 0.25f, 0.625f},
                                       {u'g', 0.25f, 0.5f, 0.0625f, 0.25f, 0.5f},
                                       {u'\u0416', 0.5f, 0.25f, 0.125f, 0.25f, 0.875f},
                                       {u'\u0141', 0.75f, 0.0f, 0.0625f, 0.25f, 0.5f}};
    MemoryFile f(FontWriter::Write(glyphs), "ui\\fonts\\f.fnt");
    VarnelEngine::GUIFont font(nullptr, nullptr, nullptr, nullptr, nullptr);
    font.Read(f.file, "ui\\fonts\\f.fnt");
    // Asserted first, since a dropped or merged code would shrink the glyph table.
    ASSERT_EQ(font.GetGlyphs().size(), glyphs.size());
    for (const auto& g : glyphs) {
        ASSERT_TRUE(font.HasGlyph(g.code)) << g.code;
        const auto& got = font.GetGlyphs().at(g.code);
        EXPECT_EQ(got.u, g.u);
        EXPECT_EQ(got.v, g.v);
        EXPECT_EQ(got.du, g.du);
        EXPECT_EQ(got.dv, g.dv);
        EXPECT_EQ(got.advance, g.advance);
    }
    // The largest of the four advances, from U+0416, is returned exactly rather than computed.
    EXPECT_EQ(font.GetMaxAdvance(), 0.875f);
    // The width of a text is the sum of its advances at the font's size.
    font.SetSize(20);
    // At size 20, A (0.625) plus g (0.5) gives 20 x 1.125 = 22.5; EXPECT_FLOAT_EQ allows for
    // rounding in the sum.
    EXPECT_FLOAT_EQ(font.MeasureText(u"Ag", 0).first, 20 * (0.625f + 0.5f));
}
