// The guide character's content, read back with the engine's readers: the atlas size and a
// pose that changes from frame to frame inside every clip the game plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/files/FileBinary.h"
#include "engine/kernel/MessageManager.h"
#include "engine/render/Image.h"
#include "engine/render/ModelFile.h"
#include "tools/contentlib/ContentRegistry.h"

using namespace ContentTools;

namespace {

// 2048 / 128 gives the 16 columns, and 16 rows, that the atlas test expects.
constexpr unsigned kAtlas = 2048, kCell = 128, kColumns = 16;

// The game's clips (first and last frame, both played).
constexpr int kBodyClips[][2] = {{0, 47}, {49, 96}, {97, 144}, {146, 192}, {194, 252}};
// The stand clips span the gaps between body clips, such as frames 47 to 49.
constexpr int kStandClips[][2] = {{47, 49}, {144, 146}};
// Consecutive face clips share their boundary frame.
constexpr int kFaceClips[][2] = {{0, 10},    {10, 16},   {16, 27},  {27, 49},  {49, 57},
                                 {57, 64},   {64, 71},   {71, 79},  {79, 115}, {115, 145},
                                 {145, 181}, {181, 218}, {218, 255}};

class CharacterContent : public ::testing::Test {
protected:
    // Builds the content once for the whole suite: runs the "menus_character" registry entry into
    // a fresh tree, then decodes the two atlas pictures from it; every test reads these statics.
    static void SetUpTestSuite() {
        tree = new ContentTree;
        ContentContext ctx{*tree, {}, {}};
        ContentRegistry::All().at("menus_character")(ctx);
        colour = Picture("ui\\menus\\textures\\character_color.jpg");
        opacity = Picture("ui\\menus\\textures\\character_alpha.jpg");
    }
    // Frees what SetUpTestSuite created.
    static void TearDownTestSuite() {
        delete tree;
        delete colour;
        delete opacity;
        tree = nullptr;
    }
    // Decodes an image from the bytes the tree holds under name; at throws if the content run did
    // not produce that file.
    static VarnelEngine::Image* Picture(const std::string& name) {
        VarnelEngine::MessageManager log("", "", "test", false, false);
        auto* image = new VarnelEngine::Image(&log);
        const auto& bytes = tree->Files().at(name);
        image->LoadFromMemory(bytes.data(), bytes.size(), name, &log);
        return image;
    }
    // The largest difference of one texel's channel between two atlas cells (cell 0 is
    // the top-left one; the pictures' row 0 is their bottom row).
    static int CellDifference(int a, int b) {
        int most = 0;
        for (const VarnelEngine::Image* image : {colour, opacity}) {
            const unsigned bytes = image->GetBytesPerPixel();
            const auto origin = [](int cell) {
                // Cell 17 is column 1, row 1: x = 128 and y = 2048 - 2 * 128 = 1792, since picture
                // rows count up from the bottom.
                return std::pair<unsigned, unsigned>(
                    unsigned(cell) % kColumns * kCell,
                    kAtlas - (unsigned(cell) / kColumns + 1) * kCell);
            };
            const auto [ax, ay] = origin(a);
            const auto [bx, by] = origin(b);
            for (unsigned y = 0; y < kCell; ++y) {
                // Row y of a cell starts at texel (ay + y) * 2048 + ax, scaled by bytes per texel;
                // kCell * bytes channel bytes are compared from there.
                const uint8_t* pa = image->GetPixels() + ((ay + y) * kAtlas + ax) * bytes;
                const uint8_t* pb = image->GetPixels() + ((by + y) * kAtlas + bx) * bytes;
                for (unsigned i = 0; i < kCell * bytes; ++i) {
                    most = std::max(most, std::abs(int(pa[i]) - int(pb[i])));
                }
            }
        }
        return most;
    }
    // Wraps the tree's model bytes in a FileBinary and reads them with the engine's ModelFile
    // reader.
    static VarnelEngine::ModelFile Body() {
        const std::string name = "ui\\menus\\character\\character.mlf";
        const auto& bytes = tree->Files().at(name);
        VarnelEngine::FileBinary file(bytes.data(), nullptr, name, false, false, true,
                                      int(bytes.size()));
        return VarnelEngine::ModelFile::Read(file, name);
    }

    static ContentTree* tree;
    static VarnelEngine::Image* colour;
    static VarnelEngine::Image* opacity;
};

ContentTree* CharacterContent::tree = nullptr;
VarnelEngine::Image* CharacterContent::colour = nullptr;
VarnelEngine::Image* CharacterContent::opacity = nullptr;

}  // namespace

TEST_F(CharacterContent, AtlasHoldsSixteenBySixteenCellsOf128Texels) {
    for (const VarnelEngine::Image* image : {colour, opacity}) {
        EXPECT_EQ(image->GetWidth(), kAtlas);
        EXPECT_EQ(image->GetHeight(), kAtlas);
    }
}

TEST_F(CharacterContent, EveryFaceClipChangesItsPoseFromFrameToFrame) {
    // A visible change, not JPEG noise: some texel moves by more than a tenth.
    for (const auto& clip : kFaceClips) {
        // f stops at clip[1] - 1 and is compared with f + 1, so both end frames are covered.
        for (int f = clip[0]; f < clip[1]; ++f) {
            EXPECT_GT(CellDifference(f, f + 1), 25) << "cells " << f << " and " << f + 1;
        }
    }
    // Each look differs from the resting pose, so a state never reads as standing still.
    for (const auto& clip : kFaceClips) {
        // The clip that begins at rest cell 218 is skipped; for the others the middle cell is
        // compared, for {27, 49} cell 38 against 218.
        if (clip[0] != 218) {
            EXPECT_GT(CellDifference((clip[0] + clip[1]) / 2, 218), 25) << "clip " << clip[0];
        }
    }
}

TEST_F(CharacterContent, BodyClipsMoveTheQuadAndStandingKeepsTheRestRectangle) {
    const auto model = Body();
    // The last body clip ends at frame 252, so at least 253 frames are needed.
    ASSERT_GE(model.frameCount, 253u);
    ASSERT_GT(model.vertexCount, 0u);
    // Vertices are stored frame after frame, so frame f is the slice from f * vertexCount to (f +
    // 1) * vertexCount.
    const auto frame = [&](int f) {
        return std::vector<VarnelEngine::FrameVertex>(
            model.vertices.begin() + std::ptrdiff_t(f) * model.vertexCount,
            model.vertices.begin() + std::ptrdiff_t(f + 1) * model.vertexCount);
    };
    // Largest x or y move of any vertex between two frames; z is not compared.
    const auto moved = [&](int a, int b) {
        float most = 0;
        const auto fa = frame(a), fb = frame(b);
        for (std::size_t i = 0; i < fa.size(); ++i) {
            most = std::max({most, std::abs(fa[i].position.x - fb[i].position.x),
                             std::abs(fa[i].position.y - fb[i].position.y)});
        }
        return most;
    };
    for (const auto& clip : kBodyClips) {
        for (int f = clip[0]; f < clip[1]; ++f) {
            EXPECT_GT(moved(f, f + 1), 0.05f) << "frames " << f << " and " << f + 1;
        }
    }
    // Standing holds the rest quad (the atlas breathes); the other screens are laid out
    // around it.
    for (const auto& clip : kStandClips) {
        // Both ends are inclusive, so frames 47 to 49 and 144 to 146 must each keep the box (16,
        // 24) to (136, 174).
        for (int f = clip[0]; f <= clip[1]; ++f) {
            const auto box = model.boxes[std::size_t(f)];
            EXPECT_NEAR(box.localMin.x, 16, 0.01f) << f;
            EXPECT_NEAR(box.localMin.y, 24, 0.01f) << f;
            EXPECT_NEAR(box.localMax.x, 136, 0.01f) << f;
            EXPECT_NEAR(box.localMax.y, 174, 0.01f) << f;
        }
    }
}
