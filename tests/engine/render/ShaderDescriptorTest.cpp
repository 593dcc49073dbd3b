/*
 * Tests reading shader descriptors from bytes built by DescriptorWriter. Texture names are
 * lowercased, and a bare name like Sheet.TGA is put in the descriptor's folder while
 * ui\Shared\Tex.jpg keeps its own. Damaged input must throw an engine Error whose text gives the
 * reason, with an error as the last log message. Also covers the defaults, descriptors made for a
 * single texture, and the fatal error when code adds a third stage.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "DescriptorWriter.h"
#include "engine/files/FileBinary.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"
#include "engine/render/ShaderDescriptor.h"

using namespace VarnelEngine;

namespace {

using EngineError = class VarnelEngine::Error;
using DewdropTesting::Animated;
using DewdropTesting::DescriptorWriter;
using Fields = DescriptorWriter::StageFields;

class ShaderDescriptorTest : public ::testing::Test {
protected:
    MessageManager log{"", "test", "Test", false, false};

    ShaderDescriptor Read(const std::vector<std::uint8_t>& bytes,
                          const std::string& name = "ui\\menus\\models\\a.srf") {
        FileBinary file(bytes.data(), &log, name, false, false, true, int(bytes.size()));
        ShaderDescriptor descriptor;
        // Read throws on damaged input, so a descriptor is only returned when parsing succeeded.
        descriptor.Read(file, name, &log);
        return descriptor;
    }

    // Returns an empty string when the frame log is empty, so callers can search the result
    // without a guard.
    std::string LastMessage() const {
        return log.GetFrameMessages().empty() ? "" : log.GetFrameMessages().back().text;
    }
};

TEST_F(ShaderDescriptorTest, ReadsStagesWithNamesRelativeToTheDescriptorFolder) {
    Fields sheet = Animated(1, 8, 0, 4, 2);  // speed 0: a sheet whose cell the owner picks
    sheet.flags = 2;
    sheet.colour = "Sheet.TGA";
    Fields single;
    single.flags = 1;
    single.colour = "ui\\Shared\\Tex.jpg";
    single.opacity = "tex_a.jpg";
    // Only the header flags (3) and the two stages are set here; the blend and value fields
    // checked below come from what DescriptorWriter::File writes.
    ShaderDescriptor d = Read(DescriptorWriter::File(3, {sheet, single}));
    EXPECT_EQ(d.flags, 3u);
    EXPECT_EQ(d.srcBlend, 4u);
    EXPECT_EQ(d.dstBlend, 5u);
    EXPECT_FLOAT_EQ(d.value1, 0.5f);
    EXPECT_EQ(d.value2, 7u);
    EXPECT_EQ(d.colours[3], Color(0, 0, 0, 1));
    ASSERT_EQ(d.stageCount, 2u);
    EXPECT_EQ(d.stages[0].kind, 1u);
    EXPECT_EQ(d.stages[0].columns, 4u);
    EXPECT_EQ(d.stages[0].rows, 2u);
    EXPECT_EQ(d.stages[0].frameCount, 8u);
    EXPECT_EQ(d.stages[0].colourTexture, "ui\\menus\\models\\sheet.tga");
    EXPECT_EQ(d.stages[0].opacityTexture, "");  // no opacity stays no opacity
    EXPECT_EQ(d.stages[1].colourTexture, "ui\\shared\\tex.jpg");
    EXPECT_EQ(d.stages[1].opacityTexture, "ui\\menus\\models\\tex_a.jpg");
    EXPECT_EQ(d.stages[1].frameCount, 0u);
    EXPECT_EQ(d.stages[1].addressU, 1u);
    EXPECT_EQ(d.stages[1].addressV, 0u);
    EXPECT_FLOAT_EQ(d.stages[1].scaleV, 3);
    EXPECT_FLOAT_EQ(d.stages[1].offsetV, 0.5f);
    // The checksum is the byte sum of all three stored names after lowercasing and prefixing; the
    // empty opacity name adds nothing.
    std::uint32_t sum = 0;
    for (const char* text :
         {"ui\\menus\\models\\sheet.tga", "ui\\shared\\tex.jpg", "ui\\menus\\models\\tex_a.jpg"}) {
        for (const char* c = text; *c; ++c) {
            sum += std::uint8_t(*c);
        }
    }
    EXPECT_EQ(d.nameChecksum, sum);
}

TEST_F(ShaderDescriptorTest, DamagedFilesRaiseAnErrorWithTheirReason) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto good = DescriptorWriter::File(0, {Fields{}});
    auto badMagic = good;
    // The magic starts at byte 4 and the size field at byte 0; one changed byte in either must be
    // refused.
    badMagic[4] = 'X';
    auto badSize = good;
    badSize[0] += 1;
    auto truncated = good;
    truncated.resize(good.size() - 3);
    truncated[0] -= 3;  // a consistent size field: the reader runs out inside the last stage
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    const std::string incorrect = "Incorrect \"ui\\menus\\models\\a.srf\" file format";
    // Animated takes kind, frame count, speed, columns and rows, as the first test shows; kind 1
    // with 9 frames on a 4 × 2 sheet asks for more than its 8 cells.
    const Case cases[] = {
        {"magic", badMagic, incorrect.c_str()},
        {"size", badSize, incorrect.c_str()},
        {"version", DescriptorWriter::File(0, {Fields{}}, 210),
         "Incorrect \"ui\\menus\\models\\a.srf\" format version, current is 211"},
        {"truncated", truncated, "Failed to read 4 bytes"},
        {"zero columns", DescriptorWriter::File(0, {Animated(1, 2, 1, 0, 2)}), incorrect.c_str()},
        {"absurd frames", DescriptorWriter::File(0, {Animated(2, 4000000000u, 1)}),
         incorrect.c_str()},
        {"nan speed", DescriptorWriter::File(0, {Animated(2, 4, nan)}), incorrect.c_str()},
        {"negative speed", DescriptorWriter::File(0, {Animated(3, 4, -2)}), incorrect.c_str()},
        {"no frames", DescriptorWriter::File(0, {Animated(2, 0, 5)}), incorrect.c_str()},
        {"unknown kind", DescriptorWriter::File(0, {Animated(9, 1, 1)}), incorrect.c_str()},
        {"cells beyond the sheet", DescriptorWriter::File(0, {Animated(1, 9, 1, 4, 2)}),
         incorrect.c_str()},
        {"three stages", DescriptorWriter::File(0, {Fields{}, Fields{}, Fields{}}),
         incorrect.c_str()},
    };
    for (const Case& c : cases) {
        // Cleared for each case so that back() is this case's own error message.
        log.ClearFrameMessages();
        try {
            Read(c.bytes);
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const EngineError& error) {
            EXPECT_NE(error.text.find(c.message), std::string::npos)
                << c.what << ": " << error.text;
            EXPECT_EQ(log.GetFrameMessages().back().kind, MessageKind::Error) << c.what;
        }
    }
}

TEST_F(ShaderDescriptorTest, DefaultAndTextureDescriptors) {
    ShaderDescriptor none;
    EXPECT_EQ(none.stageCount, 0u);
    EXPECT_EQ(none.colours[0], Color(1, 1, 1, 1));
    EXPECT_EQ(none.colours[3], Color(0, 0, 0, 1));

    // A plain texture gives one stage with no blending, no stage flags and scale 1; the checksum
    // is the byte sum of "a.jpg".
    ShaderDescriptor plain = ShaderDescriptor::MakeTextureDescriptor("a.jpg", "");
    EXPECT_EQ(plain.flags, 0u);
    EXPECT_EQ(plain.srcBlend, 0u);
    ASSERT_EQ(plain.stageCount, 1u);
    EXPECT_EQ(plain.stages[0].stageFlags, 0u);
    EXPECT_EQ(plain.stages[0].addressU, 0u);
    EXPECT_FLOAT_EQ(plain.stages[0].scaleU, 1);
    EXPECT_EQ(plain.nameChecksum, std::uint32_t('a' + '.' + 'j' + 'p' + 'g'));

    // "32bit" as the second argument switches on blending (4, 5) and stage flag 1, with no opacity
    // texture.
    ShaderDescriptor ownAlpha = ShaderDescriptor::MakeTextureDescriptor("a.tga", "32bit");
    EXPECT_EQ(ownAlpha.flags, 1u);
    EXPECT_EQ(ownAlpha.srcBlend, 4u);
    EXPECT_EQ(ownAlpha.dstBlend, 5u);
    EXPECT_EQ(ownAlpha.stages[0].stageFlags, 1u);
    EXPECT_EQ(ownAlpha.stages[0].opacityTexture, "");

    // Without a colour name no stage is made, even when an opacity name is given.
    EXPECT_EQ(ShaderDescriptor::MakeTextureDescriptor("", "b.jpg").stageCount, 0u);
}

}  // namespace

// Two stages fit; the third AddStage logs the overflow and throws FatalError.
TEST_F(ShaderDescriptorTest, AddingAThirdStageInCodeIsFatal) {
    ShaderDescriptor d;
    d.stageCount = 0;
    ShaderDescriptor::Stage stage;
    d.AddStage(stage, &log);
    d.AddStage(stage, &log);
    EXPECT_THROW(d.AddStage(stage, &log), FatalError);
    EXPECT_NE(LastMessage().find("Shader Stages: buffer is overflowed"), std::string::npos);
}
