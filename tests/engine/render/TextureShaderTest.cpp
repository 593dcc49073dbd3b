/*
 * Exercises textures and shaders against the null render system, so sizes, levels, byte counts and
 * render states can be checked without a GPU. Texture2D is checked for power-of-two surfaces,
 * device clamping and mip chains; TextureManager for sharing by case-insensitive key, reference
 * counting and the warnings it logs for unusual pictures; ShaderManager for sharing one Shader
 * among users that differ only in blending, for applying state per user, and for advancing
 * sprite-sheet and sequence clocks through Update. Pictures and descriptor files are written into
 * a temporary folder that the FileManager reads as its data root.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../files/TempFolder.h"
#include "DescriptorWriter.h"
#include "RenderTestSupport.h"
#include "engine/files/FileManager.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/Random.h"
#include "engine/render/Image.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/ShaderUser.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureManager.h"

using namespace VarnelEngine;
using namespace VarnelEngine::Testing;
using DewdropTesting::Animated;
using DewdropTesting::DescriptorWriter;
using Fields = DescriptorWriter::StageFields;

namespace {

class TextureShaderTest : public ::testing::Test {
protected:
    TextureShaderTest() {
        // FileManager reads from the temporary folder, so WritePicture and root.Write are how each
        // test supplies content.
        files = std::make_unique<FileManager>("Data", parts.log.get(), root.path);
        rs = parts.MakeNull(display);
        rs->InitStageStates();
    }

    // Writes a picture below data\ with the given extension's format.
    void WritePicture(const std::string& name, const Image& image) {
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(image.SaveToMemory(name, bytes));
        std::string path = "data/" + name;
        // Callers name pictures the engine's way with backslashes; the temporary folder needs
        // forward slashes to create the subfolders.
        std::replace(path.begin(), path.end(), '\\', '/');
        root.Write(path, std::string(bytes.begin(), bytes.end()));
    }

    static Image Solid(unsigned w, unsigned h, unsigned depth, float r, float g, float b,
                       float a = 1) {
        Image image;
        image.Create(w, h, nullptr, depth);
        image.Fill(r, g, b, a);
        return image;
    }

    // Messages keep the log's order, which the warning test relies on when comparing them one by
    // one.
    std::vector<std::string> Messages(MessageKind kind) const {
        std::vector<std::string> texts;
        for (const auto& m : parts.log->GetFrameMessages()) {
            if (m.kind == kind) {
                texts.push_back(m.text);
            }
        }
        return texts;
    }

    RenderFixtureParts parts;
    TempFolder root;
    // Describes the device the null render system reports; tests change fields such as
    // maxTextureSize on a separate display to see clamping.
    NullDisplay display;
    std::unique_ptr<FileManager> files;
    std::unique_ptr<RenderSystem_Null> rs;
};

TEST_F(TextureShaderTest, SurfacesTakeTheNearestPowerOfTwoClampedToTheDevice) {
    struct Case {
        unsigned value, expected;
    } cases[] = {{100, 128}, {60, 64}, {96, 128}, {1, 1}, {3, 4}, {6, 8}, {64, 64}, {1000, 1024}};
    for (Case c : cases) {
        EXPECT_EQ(Texture2D::NearestPowerOfTwo(c.value), c.expected) << c.value;
    }
    Image picture = Solid(100, 60, 24, 0, 1, 0);
    // 100 x 60 becomes a 128 x 64 surface, and level 0 is resized to it: 3 bytes x 128 x 64 =
    // 24576 video bytes.
    Texture2D texture(rs.get(), "t", &picture, false);
    EXPECT_EQ(texture.GetSurfaceWidth(), 128u);
    EXPECT_EQ(texture.GetSurfaceHeight(), 64u);
    ASSERT_EQ(texture.GetLevels().size(), 1u);
    EXPECT_EQ(texture.GetLevels()[0].GetWidth(), 128u);
    EXPECT_EQ(texture.GetVideoBytes(), 3u * 128 * 64);

    NullDisplay small;
    small.maxTextureSize = 64;
    auto limited = parts.MakeNull(small);
    // The same picture on a device limited to 64 texels is clamped from 128 to 64 wide.
    Texture2D clamped(limited.get(), "c", &picture, false);
    EXPECT_EQ(clamped.GetSurfaceWidth(), 64u);
}

TEST_F(TextureShaderTest, MipChainWithRedSecondLevelAndRebuildFromKeptLevels) {
    parts.config->SetValue("r_show_mip_maps", "1");
    // An 8-bit grey source comes out as 24-bit levels; 0.5 is stored as 127.
    Image grey = Solid(8, 4, 8, 0.5f, 0.5f, 0.5f);
    Texture2D texture(rs.get(), "m", &grey, true);
    ASSERT_TRUE(texture.IsMipMapped());
    const auto& levels = texture.GetLevels();
    ASSERT_EQ(levels.size(), 4u);  // 8x4, 4x2, 2x1, 1x1
    EXPECT_EQ(levels[0].GetDepth(), 24u);
    EXPECT_EQ(levels[3].GetWidth(), 1u);
    EXPECT_EQ(levels[3].GetHeight(), 1u);
    for (unsigned i = 0; i < 8; ++i) {
        // With r_show_mip_maps on, every texel of level 1 (4 x 2, so 8 texels) is pure red.
        const std::uint8_t* p = levels[1].GetPixels() + 3 * i;
        EXPECT_EQ(p[0], 255);
        EXPECT_EQ(p[1], 0);
        EXPECT_EQ(p[2], 0);
    }
    EXPECT_EQ(levels[0].GetPixels()[0], 127);
    // 8x4 + 4x2 + 2x1 + 1x1 = 43 texels at 3 bytes each.
    EXPECT_EQ(texture.GetVideoBytes(), 3u * (32 + 8 + 2 + 1));

    texture.ReleaseSurface();
    EXPECT_FALSE(texture.HasSurface());
    EXPECT_EQ(texture.GetVideoBytes(), 0u);
    // After ReleaseSurface the kept levels are enough to build the surface again, giving the same
    // byte count.
    texture.CreateSurface(nullptr);
    EXPECT_TRUE(texture.HasSurface());
    EXPECT_EQ(texture.GetVideoBytes(), 3u * (32 + 8 + 2 + 1));

    // r_use_mip_mapping off overrides a mip-mapped request: one level only.
    parts.config->SetValue("r_use_mip_mapping", "0");
    Texture2D plain(rs.get(), "p", &grey, true);
    EXPECT_FALSE(plain.IsMipMapped());
    EXPECT_EQ(plain.GetLevels().size(), 1u);
}

TEST_F(TextureShaderTest, ManagerSharesByKeyAndCountsReferences) {
    WritePicture("ui\\cursors\\cursor.jpg", Solid(32, 32, 24, 1, 1, 1));
    WritePicture("ui\\cursors\\cursor_alpha.jpg", Solid(32, 32, 8, 0.5f, 0.5f, 0.5f));
    TextureManager manager(parts.log.get(), files.get(), rs.get());

    Texture2D* a = manager.Load("ui\\cursors\\cursor.jpg", "", 0);
    // Keys ignore case, so the second load returns the first texture and raises its count to 2.
    Texture2D* b = manager.Load("UI\\Cursors\\Cursor.JPG", "", 0);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->refCount, 2u);
    EXPECT_EQ(a->GetName(), "diffuse_data\\ui\\cursors\\cursor.jpg");

    // Adding an opacity picture and mip mapping gives a different key, shown in the name, and so a
    // separate texture.
    Texture2D* blended = manager.Load("ui\\cursors\\cursor.jpg", "ui\\cursors\\cursor_alpha.jpg",
                                      TextureManager::kWithOpacity | TextureManager::kMipMapped);
    EXPECT_NE(blended, a);
    EXPECT_EQ(blended->GetName(),
              "diffuse_data\\ui\\cursors\\cursor.jpg_plus_opacity_data\\ui\\cursors\\cursor_alpha."
              "jpg_with_mip_mapping");
    ASSERT_EQ(blended->GetLevels()[0].GetDepth(), 32u);
    // The 8-bit half-grey opacity picture becomes the alpha byte, about 127.
    EXPECT_NEAR(blended->GetLevels()[0].GetPixels()[3], 127, 3);
    EXPECT_EQ(manager.GetTextures().size(), 2u);
    EXPECT_EQ(manager.TotalVideoBytes(), a->GetVideoBytes() + blended->GetVideoBytes());
    EXPECT_TRUE(Messages(MessageKind::Warning).empty());

    // The first release only drops the count to 1; the entry goes on the second.
    manager.Release(a);
    EXPECT_EQ(manager.GetTextures().size(), 2u);
    manager.Release(b);
    EXPECT_EQ(manager.GetTextures().size(), 1u);
    // Same name but a different object: Release matches pointers, so the remaining texture stays.
    Texture2D stranger(nullptr, "diffuse_data\\ui\\cursors\\cursor.jpg", nullptr, false);
    manager.Release(&stranger);  // not ours: ignored
    EXPECT_EQ(manager.GetTextures().size(), 1u);
}

TEST_F(TextureShaderTest, MissingAndOddPicturesAreLoggedAndStillMade) {
    WritePicture("odd.bmp", Solid(48, 32, 32, 1, 0, 0));
    WritePicture("mask.bmp", Solid(20, 20, 24, 0, 0, 1));
    TextureManager manager(parts.log.get(), files.get(), rs.get());

    Texture2D* missing = manager.Load("nowhere.jpg", "", 0);
    ASSERT_NE(missing, nullptr);
    // A missing picture still yields a texture, the 64-wide checkerboard, plus one error.
    EXPECT_EQ(missing->GetSurfaceWidth(), 64u);  // the checkerboard
    EXPECT_EQ(missing->GetLevels()[0].PixelAt(0, 0)[1], 255);
    EXPECT_EQ(Messages(MessageKind::Error).size(), 1u);

    // 48 x 32 at 32 bits and a 20 x 20 mask each break a rule; all four warnings are logged in
    // order and the texture is still made.
    manager.Load("odd.bmp", "mask.bmp", TextureManager::kWithOpacity);
    const std::vector<std::string> expected = {
        "Texture Manager: \"data\\odd.bmp\" image size should be power of two",
        "Texture Manager: \"data\\odd.bmp\" image color depth should be 24 bit",
        "Texture Manager: \"data\\mask.bmp\" image size should be power of two",
        "Texture Manager: \"data\\mask.bmp\" image size should be the same as \"data\\odd.bmp\"",
    };
    const std::vector<std::string> warnings = Messages(MessageKind::Warning);
    ASSERT_EQ(warnings.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NE(warnings[i].find(expected[i]), std::string::npos) << warnings[i];
    }
}

TEST_F(TextureShaderTest, ThirtyTwoBitTgaKeepsItsOwnAlpha) {
    WritePicture("glow.tga", Solid(4, 4, 32, 1, 1, 1, 0.25f));
    ShaderManager shaders(parts.log.get(), files.get(), nullptr, rs.get());
    TextureManager& textures = *shaders.GetTextureManager();

    // The same 32-bit TGA serves as colour and opacity; alpha 0.25 x 255 = 63.75 is stored as 63.
    Texture2D* own = textures.Load("glow.tga", "glow.tga", TextureManager::kWithOpacity);
    ShaderUser* user =
        shaders.Register(ShaderDescriptor::MakeTextureDescriptor("glow.tga", "32bit"));
    Texture2D* viaShader = user->GetShader()->GetTexture(0, 0);
    // A texture loaded directly and one reached through a shader descriptor must both keep the
    // picture's own alpha.
    for (Texture2D* t : {own, viaShader}) {
        ASSERT_EQ(t->GetLevels()[0].GetDepth(), 32u);
        EXPECT_EQ(t->GetLevels()[0].GetPixels()[3], 63);
    }
    EXPECT_EQ(user->flags, 1u);
    shaders.Remove(user);
}

TEST_F(TextureShaderTest, UsersDifferingOnlyInBlendingShareOneShader) {
    ShaderManager shaders(parts.log.get(), files.get(), nullptr, rs.get());
    ShaderDescriptor opaque = ShaderDescriptor::MakeTextureDescriptor("a.jpg", "");
    ShaderDescriptor blended = opaque;
    blended.flags = 1;
    blended.srcBlend = 4;
    blended.dstBlend = 5;
    // Only flags and blend factors differ, so both users share one shader while each keeps its own
    // blending.
    ShaderUser* first = shaders.Register(opaque);
    ShaderUser* second = shaders.Register(blended);
    EXPECT_EQ(first->GetShader(), second->GetShader());
    EXPECT_EQ(shaders.GetShaderCount(), 1u);
    EXPECT_EQ(shaders.GetUserCount(), 2u);

    ShaderDescriptor other = ShaderDescriptor::MakeTextureDescriptor("b.jpg", "");
    other.stages[0].colourTexture = "a.jpg";
    other.stages[0].stageFlags = 4;  // differs in a bit from 2 up
    ShaderUser* third = shaders.Register(other);
    EXPECT_NE(third->GetShader(), first->GetShader());
    EXPECT_EQ(shaders.GetShaderCount(), 2u);

    // Blend state comes from the user, not the shared shader: second turns blending on with source
    // factor 4, first turns it off again.
    second->Apply();
    EXPECT_TRUE(rs->GetAlphaBlend());
    EXPECT_EQ(rs->GetSrcBlend(), 4u);
    EXPECT_EQ(rs->GetTexture(0), first->GetShader()->GetTexture(0, 0));
    EXPECT_EQ(rs->GetTextureFilter(0), 1u);
    EXPECT_EQ(rs->GetTextureAddressU(0), 0u);
    first->Apply();
    EXPECT_FALSE(rs->GetAlphaBlend());
    third->Apply();
    EXPECT_EQ(rs->GetTexture(0), nullptr);  // bit 2: no texture for the stage

    // The shader outlives second because first still uses it; removing first frees it and the last
    // texture reference with it, as third's stage loaded no texture.
    shaders.Remove(second);
    EXPECT_EQ(shaders.GetShaderCount(), 2u);
    shaders.Remove(first);
    EXPECT_EQ(shaders.GetShaderCount(), 1u);
    EXPECT_EQ(shaders.GetTextureManager()->GetTextures().size(), 0u);
    // A user the manager never registered makes Remove throw FatalError after logging the failure.
    ShaderUser stray(opaque, nullptr, nullptr);
    EXPECT_THROW(shaders.Remove(&stray), FatalError);
    EXPECT_NE(
        parts.log->GetFrameMessages().back().text.find("Shader Manager: Failed to remove shader"),
        std::string::npos);
}

TEST_F(TextureShaderTest, SpriteSheetAndSequenceAnimation) {
    ShaderManager shaders(parts.log.get(), files.get(), nullptr, rs.get());
    ShaderDescriptor d;
    ShaderDescriptor::Stage sheet;
    sheet.kind = ShaderDescriptor::kSpriteSheet;
    sheet.columns = 4;
    sheet.rows = 2;
    sheet.frameCount = 8;
    sheet.framesPerSecond = 1;
    sheet.colourTexture = "sheet.jpg";
    ShaderDescriptor::Stage sequence;
    sequence.kind = ShaderDescriptor::kColourSequence;
    sequence.frameCount = 8;
    sequence.framesPerSecond = 10;
    sequence.colourTexture = "fire1.jpg";
    d.AddStage(sheet, parts.log.get());
    d.AddStage(sequence, parts.log.get());
    ShaderUser* user = shaders.Register(d);
    EXPECT_EQ(user->GetShader()->GetFrameCount(1), 8u);
    // Sequence frames come from the first stage's name with its trailing digits replaced: frame 7
    // of fire1.jpg is fire7.jpg.
    EXPECT_EQ(user->GetShader()->GetTexture(1, 7)->GetName(), "diffuse_data\\fire7.jpg");

    shaders.Update(0.2f);
    const auto& s = user->stages[0];
    // Frame f of a 4 x 2 sheet sits at column f mod 4 and row 1 - f / 4, inset by 0.005 of a cell:
    // frame 0 gives u (0 + 0.005) / 4, v (1 + 0.005) / 2.
    EXPECT_FLOAT_EQ(s.offsetU, 0.005f / 4);
    EXPECT_FLOAT_EQ(s.offsetV, 1.005f / 2);
    shaders.Update(0.55f);  // sheet clock 0.75, sequence clock 7.5
    EXPECT_EQ(user->stages[1].currentFrame, 7u);
    user->SetClock(0, 5.5f);
    shaders.Update(0.1f);  // sheet clock 5.6, sequence clock 8.5 wraps to 0.5
    EXPECT_EQ(user->stages[1].currentFrame, 0u);
    // Clock 5.6 is frame 5: column 1, row 0, so u (1 + 0.005) / 4 and v 0.005 / 2; scales are 0.99
    // of a cell, 0.99 / 4 and 0.99 / 2.
    EXPECT_FLOAT_EQ(s.offsetU, 1.005f / 4);
    EXPECT_FLOAT_EQ(s.offsetV, 0.005f / 2);
    EXPECT_FLOAT_EQ(s.scaleU, 0.2475f);
    EXPECT_FLOAT_EQ(s.scaleV, 0.495f);

    // A frame time of hours wraps at once; a stage without frames stays at 0.
    shaders.Update(36000.05f);
    EXPECT_LT(user->GetClock(1), 8.0f);
    ShaderDescriptor empty;
    ShaderDescriptor::Stage none = sheet;
    none.frameCount = 0;
    empty.AddStage(none, nullptr);
    // With no frames there is nothing to wrap against, so the clock and frame stay at 0 however
    // far Update runs.
    ShaderUser* still = shaders.Register(empty);
    shaders.Update(3);
    EXPECT_EQ(still->GetClock(0), 0.0f);
    EXPECT_EQ(still->stages[0].currentFrame, 0u);
}

TEST_F(TextureShaderTest, RandomPhaseStartsWithinTheAnimation) {
    ShaderManager shaders(parts.log.get(), files.get(), nullptr, rs.get());
    ShaderDescriptor d;
    ShaderDescriptor::Stage stage;
    stage.kind = ShaderDescriptor::kSpriteSheet;
    stage.stageFlags = 2;
    stage.columns = 4;
    stage.frameCount = 4;
    stage.framesPerSecond = 1;
    d.AddStage(stage, nullptr);
    // Seeding the same way twice lets the test draw the same random number the registration drew;
    // with stageFlags 2 the starting clock is that number times the 4 frames.
    SetRandomSeed(1);
    ShaderUser* user = shaders.Register(d);
    SetRandomSeed(1);
    EXPECT_FLOAT_EQ(user->GetClock(0), Random01() * 4);
}

TEST_F(TextureShaderTest, FrameNamesReplaceTheTrailingDigits) {
    // The digit count follows the frame count: 12 gives two digits (00), 8 and 5 give one, 100
    // gives three (042).
    EXPECT_EQ(Shader::FrameName("flame10.jpg", 0, 12), "flame00.jpg");
    EXPECT_EQ(Shader::FrameName("fx\\flame10.jpg", 11, 12), "fx\\flame11.jpg");
    EXPECT_EQ(Shader::FrameName("spark0.tga", 3, 8), "spark3.tga");
    // The dot in the folder name b.c is not taken for an extension; only the trailing 1 of f1 is
    // replaced.
    EXPECT_EQ(Shader::FrameName("a\\b.c\\f1", 2, 5), "a\\b.c\\f2");
    EXPECT_EQ(Shader::FrameName("x.jpg", 42, 100), "042.jpg");
}

TEST_F(TextureShaderTest, DescriptorFilesLoadTexturesBesideThemOrFallBack) {
    Fields stage;
    stage.colour = "tex.jpg";
    const auto bytes = DescriptorWriter::File(0, {stage});
    // A relative texture name in a descriptor is looked up beside the descriptor, so tex.jpg
    // resolves under ui\menus\models.
    root.Write("data/ui/menus/models/a.srf", std::string(bytes.begin(), bytes.end()));
    WritePicture("ui\\menus\\models\\tex.jpg", Solid(16, 16, 24, 0, 0, 1));
    ShaderManager shaders(parts.log.get(), files.get(), nullptr, rs.get());

    ShaderUser* user = shaders.Load("ui\\menus\\models\\a.srf");
    ASSERT_EQ(user->stageCount, 1u);
    EXPECT_EQ(user->GetShader()->GetTexture(0, 0)->GetName(),
              "diffuse_data\\ui\\menus\\models\\tex.jpg");
    EXPECT_TRUE(Messages(MessageKind::Error).empty());

    // A descriptor that cannot be read logs one error and still returns a user, with no stages;
    // applying it leaves blending off and no texture bound.
    ShaderUser* fallback = shaders.Load("ui\\missing.srf");
    EXPECT_EQ(fallback->stageCount, 0u);
    EXPECT_EQ(Messages(MessageKind::Error).size(), 1u);
    fallback->Apply();
    EXPECT_FALSE(rs->GetAlphaBlend());
    EXPECT_EQ(rs->GetTexture(0), nullptr);
}

}  // namespace
