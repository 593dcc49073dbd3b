/*
 * Builds Environment objects from an environment.ini written into a ModelWorld's temporary folder
 * and checks what they produce. Covered are the border count for one cell and for two neighbouring
 * cells, the decor models and their render flags, the light added to the shared light list, and
 * the ambient colour. A missing, malformed or short file must raise FileError.
 */
#include <gtest/gtest.h>

#include "../engine/render/ModelTestSupport.h"
#include "BoardTestSupport.h"
#include "engine/kernel/Error.h"
#include "engine/render/Light.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFile.h"
#include "game/Environment.h"

using namespace DewdropTest;
using Dewdrop::Environment;
using VarnelEngine::FileError;
namespace ModelFlags = VarnelEngine::ModelFlags;

namespace {
struct EnvironmentFixture : ::testing::Test {
    VarnelEngine::Testing::ModelWorld world;
    // The file goes under the folder named "meadow", the same name the tests pass to Environment.
    void WriteEnvironment(const std::string& text) {
        world.folder.Write("data/environments/meadow/environment.ini", text);
    }
};
}  // namespace

TEST_F(EnvironmentFixture, BordersDecorFlagsAndLight) {
    WriteEnvironment("2\r\nhills\r\n0\r\n1\r\n0\r\ntree\r\n1\r\n0\r\n1\r\n");
    Harness lone(MakeLayout({{0, 0}}));
    Harness pair(MakeLayout({{0, 0}, {1, 1}}));
    {
        // The environment is scoped so that its destructor runs before the light count is checked.
        Environment environment(*lone.board, "meadow", *world.files, world.models, &world.lights,
                                world.parts.log.get());
        EXPECT_EQ(environment.GetBorders().size(), 6u);
        ASSERT_EQ(environment.GetDecor().size(), 2u);
        const auto& hills = *environment.GetDecor()[0];
        EXPECT_EQ(hills.GetFlags() & ModelFlags::kLighting, 0u);
        EXPECT_NE(hills.GetFlags() & ModelFlags::kFarFirst, 0u);
        EXPECT_EQ(hills.GetFlags() & ModelFlags::kNearFirst, 0u);
        EXPECT_NE(hills.GetFlags() & ModelFlags::kNoDepthWrite, 0u);
        EXPECT_FLOAT_EQ(hills.viewDepth, 100000.0f);
        const auto& tree = *environment.GetDecor()[1];
        EXPECT_EQ(tree.GetFlags() & ModelFlags::kNoDepthWrite, 0u);

        ASSERT_NE(environment.GetLight(), nullptr);
        EXPECT_EQ(environment.GetLight()->type, 2u);
        // The light sits 200 units above the centre of the board's bounds.
        EXPECT_FLOAT_EQ(environment.GetLight()->position.z,
                        lone.board->GetBounds().center.z + 200.0f);
        EXPECT_FLOAT_EQ(world.lights.ambient.r, 0.21f);
    }
    // Destroying the environment took its light back out of the shared list.
    EXPECT_EQ(world.lights.GetLightCount(), 0u);

    // Two neighbours hide one side each.
    Environment environment(*pair.board, "meadow", *world.files, world.models, &world.lights,
                            world.parts.log.get());
    // Two cells with six sides each, less one hidden side per cell: 12 − 2 = 10.
    EXPECT_EQ(environment.GetBorders().size(), 10u);
}

TEST_F(EnvironmentFixture, MissingOrDamagedFileIsAFileError) {
    Harness lone(MakeLayout({{0, 0}}));
    // No file has been written yet, so this throw is for a missing file.
    EXPECT_THROW(Environment(*lone.board, "meadow", *world.files, world.models, &world.lights,
                             world.parts.log.get()),
                 FileError);
    WriteEnvironment("-3\r\n");
    EXPECT_THROW(Environment(*lone.board, "meadow", *world.files, world.models, &world.lights,
                             world.parts.log.get()),
                 FileError);
    // The valid text with the tree's lines left off is also rejected.
    WriteEnvironment("2\r\nhills\r\n0\r\n1\r\n0\r\n");
    EXPECT_THROW(Environment(*lone.board, "meadow", *world.files, world.models, &world.lights,
                             world.parts.log.get()),
                 FileError);
}
