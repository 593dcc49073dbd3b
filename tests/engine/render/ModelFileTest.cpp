/*
 * Checks the model file reader against files built with ModelBytes and SkinnedBytes. Each test
 * wraps bytes in an in-memory FileBinary through ReadBytes, then inspects either the returned
 * ModelFile or, through ErrorOf, the error text. Valid files cover the static, frame and skinned
 * layouts and wide indices. Damaged files are made by patching fields at known offsets or by
 * cutting the data. The last test checks the triangle counts Model derives from index counts.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ModelBytes.h"
#include "engine/files/FileBinary.h"
#include "engine/kernel/Error.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFile.h"

using namespace VarnelEngine;
using namespace VarnelEngine::Testing;

namespace {

ModelFile ReadBytes(const std::vector<std::uint8_t>& bytes, const std::string& name = "m.mdl") {
    FileBinary file(bytes.data(), nullptr, name, false, false, true,
                    static_cast<int>(bytes.size()));
    return ModelFile::Read(file, name);
}

// Returns the text of a FileError, or an empty string when the read succeeds; any other exception
// passes through.
std::string ErrorOf(const std::vector<std::uint8_t>& bytes, const std::string& name = "m.mdl") {
    try {
        ReadBytes(bytes, name);
    } catch (const FileError& e) {
        return e.text;
    }
    return "";
}

// One bone, two frames of keys, one skinned vertex with the given influence.
Bytes SkinnedBytes(std::uint16_t influences, std::uint16_t bone, std::uint32_t frames = 2) {
    // The frame count sits at offset 17, as in ModelBytes. Each frame holds ten floats with
    // position first, so two frames give 20 keys and key 10 is frame 1's x.
    Bytes b = Bytes::Header("VEMLF", 201);
    b.U32(0x4 | 0x8).U32(frames).F32(5);
    b.U16(1).U8(0).Text("root").Vec(-1, -1, -1).Vec(1, 1, 1).U16(7).U16(9);
    for (std::uint32_t f = 0; f < frames; ++f) {
        b.Vec(float(f), 0, 0).F32(0).F32(0).F32(0).F32(1).Vec(1, 1, 1);
    }
    // The counts come in ModelBytes order: three 16-bit zero indices and one vertex, followed by
    // that vertex's coordinates and influence list.
    b.U32(3).U32(1).U16(0).U16(0).U16(0);
    b.F32(0.5f).F32(0.25f).U16(influences);
    for (unsigned k = 0; k < influences; ++k) {
        b.U16(bone).F32(1).Vec(0, 0, 1).Vec(1, 2, 3);
    }
    b.Vec(-1, -1, -1).Vec(1, 1, 1);
    return b;
}

}  // namespace

TEST(ModelFile, HeaderErrorsCarryTheirTexts) {
    const auto good = ModelBytes(0x1, {0, 1, 2, 3}, {Quad()});
    EXPECT_EQ(ErrorOf(good.Finish()), "");
    // The name passed to the reader appears in the text as given, backslash included.
    EXPECT_EQ(ErrorOf(ModelBytes(0x1, {0, 1, 2, 3}, {Quad()}, 10, 200).Finish(), "a\\m.mdl"),
              "Incorrect \"a\\m.mdl\" format version, current is 201");
    // A recorded length one byte longer than the data is rejected with the same text as a bad
    // magic.
    EXPECT_EQ(ErrorOf(good.Finish(1)), "Incorrect \"m.mdl\" file format");
    auto badMagic = good.Finish();
    badMagic[4] = 'X';
    EXPECT_EQ(ErrorOf(badMagic), "Incorrect \"m.mdl\" file format");
    EXPECT_EQ(ErrorOf({1, 2, 3}), "Incorrect \"m.mdl\" file format");
}

TEST(ModelFile, ReadsStaticAndFrameLayouts) {
    ModelFile s = ReadBytes(ModelBytes(0x1 | 0x8 | 0x40, {0, 1, 2}, {Quad(5)}).Finish());
    EXPECT_EQ(s.layout, ModelFile::Layout::kStatic);
    EXPECT_EQ(s.vertexCount, 4u);
    EXPECT_EQ(s.frameCount, 1u);
    EXPECT_FLOAT_EQ(s.vertices[1].position.x, 6);
    EXPECT_FLOAT_EQ(s.vertices[3].u, 1);
    ASSERT_EQ(s.boxes.size(), 1u);

    ModelFile f =
        ReadBytes(ModelBytes(0x2, {0, 1, 2, 3}, {Quad(0), Quad(1), Quad(2)}, 12).Finish());
    EXPECT_EQ(f.layout, ModelFile::Layout::kFrames);
    EXPECT_EQ(f.frameCount, 3u);
    EXPECT_FLOAT_EQ(f.framesPerSecond, 12);
    ASSERT_EQ(f.vertices.size(), 12u);
    // Frames are stored one after another, so index 8 is frame 2's first vertex, whose x from
    // Quad(2) is 2 - 1 = 1.
    EXPECT_FLOAT_EQ(f.vertices[8].position.x, 1);  // frame 2, vertex 0
    EXPECT_EQ(f.boxes.size(), 3u);
}

TEST(ModelFile, AnimationBitsFollowTheLayoutRead) {
    // Static data preferred: the frame bit has no frames behind it and is cleared.
    ModelFile m = ReadBytes(ModelBytes(0x1 | 0x2, {0, 1, 2}, {Quad(), Quad()}).Finish());
    EXPECT_EQ(m.layout, ModelFile::Layout::kStatic);
    EXPECT_EQ(m.flags & 0x6, 0u);
    EXPECT_EQ(m.frameCount, 1u);
}

TEST(ModelFile, ReadsSkinnedLayout) {
    ModelFile m = ReadBytes(SkinnedBytes(1, 0).Finish());
    EXPECT_EQ(m.layout, ModelFile::Layout::kSkinned);
    ASSERT_EQ(m.bones.size(), 1u);
    EXPECT_EQ(m.bones[0].name, "root");
    EXPECT_EQ(m.bones[0].value1, 7);
    EXPECT_EQ(m.bones[0].value2, 9);
    ASSERT_EQ(m.boneKeys.size(), 20u);
    EXPECT_FLOAT_EQ(m.boneKeys[10], 1);  // frame 1 position x
    ASSERT_EQ(m.skinVertices.size(), 1u);
    EXPECT_EQ(m.skinVertices[0].influenceCount, 1);
    EXPECT_FLOAT_EQ(m.skinVertices[0].influences[0].position.y, 2);
    EXPECT_FLOAT_EQ(m.skinVertices[0].influences[0].normal.z, 1);
    EXPECT_FLOAT_EQ(m.vertices[0].v, 0.25f);
}

TEST(ModelFile, WideIndicesFromSixtyFiveThousandOn) {
    // 65536 is the first count ModelBytes writes as 32-bit, so the reader must switch width at the
    // same count.
    std::vector<std::uint32_t> indices(65536, 3);
    ModelFile m = ReadBytes(ModelBytes(0x1 | 0x8, indices, {Quad()}).Finish());
    EXPECT_EQ(m.indices.size(), 65536u);
    EXPECT_EQ(m.indices.back(), 3u);
}

TEST(ModelFile, DamagedContentIsAFormatError) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // Finishing after the overwrite keeps the recorded length correct, so only the patched field
    // is wrong.
    auto patched = [](Bytes b, std::size_t offset, std::uint32_t value) {
        std::memcpy(b.data.data() + offset, &value, 4);
        return b.Finish();
    };
    // Static file: flags at 13, index count at 17, vertex count at 21.
    const Bytes quad = ModelBytes(0x1, {0, 1, 2, 3}, {Quad()});
    // Frame file: frame count at 17.
    const Bytes frames = ModelBytes(0x2, {0, 1, 2}, {Quad(), Quad()});
    const std::vector<Case> cases = {
        {"index beyond the vertices", ModelBytes(0x1, {0, 1, 4}, {Quad()}).Finish()},
        {"index count beyond the bytes", patched(quad, 17, 0x7FFFFFFF)},
        {"vertex count beyond the bytes", patched(quad, 21, 0x40000000)},
        {"no vertex layout", patched(quad, 13, 0x8)},
        {"no frames", patched(frames, 17, 0)},
        {"frame count beyond the bytes", patched(frames, 17, 0xFFFFFFFF)},
        {"five influences", SkinnedBytes(5, 0).Finish()},
        {"bone beyond the skeleton", SkinnedBytes(1, 1).Finish()},
        {"keys beyond the bytes", patched(SkinnedBytes(1, 0), 17, 0x10000000)},
        {"cut short",
         [&] {
             // Finish records the shortened length, so the header agrees with the data and the
             // error has to come from the missing content.
             Bytes b = quad;
             b.data.resize(b.data.size() - 10);
             return b.Finish();
         }()},
    };
    for (const Case& c : cases) {
        EXPECT_NE(ErrorOf(c.bytes), "") << c.what;
    }
}

TEST(ModelFile, PrimitiveCounts) {
    // Strips give index count minus two and lists give whole thirds: 4 list indices make 1
    // triangle, 36 make 12, and strips of 2 or 0 indices give 0 rather than wrapping.
    EXPECT_EQ(Model::PrimitivesFor(true, 4), 2u);
    EXPECT_EQ(Model::PrimitivesFor(false, 4), 1u);
    EXPECT_EQ(Model::PrimitivesFor(false, 36), 12u);
    EXPECT_EQ(Model::PrimitivesFor(true, 2), 0u);
    EXPECT_EQ(Model::PrimitivesFor(true, 0), 0u);
}
