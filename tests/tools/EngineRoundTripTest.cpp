// The writers' output read back by the engine's and the game's own readers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/files/FileManager.h"
#include "engine/files/FileTextual.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"
#include "engine/render/Image.h"
#include "game/BoardFile.h"
#include "game/LevelManager.h"
#include "tools/contentlib/BoardWriter.h"
#include "tools/contentlib/ContentTree.h"
#include "tools/contentlib/ImageWriter.h"
#include "tools/contentlib/TextFileWriter.h"

using namespace ContentTools;

namespace {

// Each test gets an empty folder named after it under the temp directory, deleted again in
// TearDown. log is handed to every engine reader that takes a message manager.
class RoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("content_roundtrip_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    // Sizes the buffer from GetSize and skips Read for an empty file, so a zero-length file gives
    // an empty vector without a zero-byte read.
    std::vector<uint8_t> ReadAll(VarnelEngine::FileManager& files, const std::string& name) {
        auto file = files.OpenBinary(name, false);
        std::vector<uint8_t> bytes(file->GetSize());
        if (!bytes.empty()) {
            file->Read(bytes.size(), bytes.data());
        }
        return bytes;
    }

    std::filesystem::path root;
    VarnelEngine::MessageManager log{"", "", "test", false, false};
};

// Red rises from 0 to 1 across the 8 columns (x / 7), green across the 4 rows (y / 3), blue stays
// at 0.5, and alpha is (x + y) / 10, up to 1.0 at (7, 3). Neighbouring texels therefore differ, so
// a flipped row order or swapped channels would show up as a mismatch.
Image Gradient(uint32_t channels) {
    Image img(8, 4, channels);
    for (uint32_t y = 0; y < 4; ++y) {
        for (uint32_t x = 0; x < 8; ++x) {
            img.Set(x, y, {float(x) / 7, float(y) / 3, 0.5f, float(x + y) / 10});
        }
    }
    return img;
}

}  // namespace

TEST_F(RoundTrip, TheFileManagerFindsPackedAndLooseContentAndLooseWins) {
    ContentTree tree;
    tree.Add("ui\\menus\\a.srf", {1, 2, 3});
    tree.Add("boards\\empty.ini", {});
    TextFileWriter stage;
    stage.Value(int64_t(1)).Value("meadow_east").Value(int64_t(4)).Value(0.76f);
    tree.Add("levels\\stage0.ini", stage.Bytes());
    // Only "levels\" stays loose, so everything else goes into main.pak and one pack is expected.
    DataFolderWriter::Write(tree, PackPlan::Parse("* main\nlevels\\ -\n"), root / "Data");
    {
        // The block scope ends this FileManager before the loose file is written, so the second
        // one, created below, sees the folder as it is after that write.
        VarnelEngine::FileManager files("Data", &log, root.string());
        ASSERT_EQ(files.GetPackFiles().size(), 1u);
        EXPECT_TRUE(files.Exists("data\\ui\\menus\\a.srf"));
        EXPECT_EQ(ReadAll(files, "data\\ui\\menus\\a.srf"), (std::vector<uint8_t>{1, 2, 3}));
        EXPECT_TRUE(ReadAll(files, "data\\boards\\empty.ini").empty());

        auto text = files.OpenTextual("data\\levels\\stage0.ini", false);
        std::string board, environment;
        EXPECT_EQ(text->ReadInt(), 1);
        text->ReadString(board, false);
        // Keeps reading while the string comes back empty, so empty lines before the board name
        // are skipped.
        while (board.empty() && text->ReadString(board, false)) {
        }
        EXPECT_EQ(board, "meadow_east");
        EXPECT_EQ(text->ReadInt(), 4);
        EXPECT_FLOAT_EQ(text->ReadFloat(), 0.76f);
    }
    std::filesystem::create_directories(root / "Data" / "ui" / "menus");
    // A loose file now shares its name with the packed entry, and the read must return the loose
    // bytes.
    std::ofstream(root / "Data" / "ui" / "menus" / "a.srf", std::ios::binary) << "loose";
    VarnelEngine::FileManager files("Data", &log, root.string());
    const auto loose = ReadAll(files, "data\\ui\\menus\\a.srf");
    EXPECT_EQ(std::string(loose.begin(), loose.end()), "loose");
}

TEST_F(RoundTrip, PicturesLoadWithTheirSizeDepthAndRowOrder) {
    struct Case {
        const char* name;
        uint32_t channels;
        std::vector<uint8_t> (*write)(const Image&);
        unsigned depth;
    };
    // Expected depths by case: a 1-channel image loads from BMP as 24-bit but from TGA as 8-bit,
    // while 3 and 4 channels give 24 and 32 bits in both formats.
    const Case cases[] = {
        {"x.bmp", 3, ImageWriter::Bmp, 24}, {"x.bmp", 4, ImageWriter::Bmp, 32},
        {"x.bmp", 1, ImageWriter::Bmp, 24}, {"x.tga", 3, ImageWriter::Tga, 24},
        {"x.tga", 4, ImageWriter::Tga, 32}, {"x.tga", 1, ImageWriter::Tga, 8},
    };
    for (const auto& c : cases) {
        const Image source = Gradient(c.channels);
        const auto bytes = c.write(source);
        VarnelEngine::Image loaded;
        ASSERT_TRUE(loaded.LoadFromMemory(bytes.data(), bytes.size(), c.name, &log)) << c.name;
        ASSERT_EQ(loaded.GetWidth(), 8u);
        ASSERT_EQ(loaded.GetHeight(), 4u);
        ASSERT_EQ(loaded.GetDepth(), c.depth) << c.name << " " << c.channels;
        // Bytes per pixel from depth: 24 gives 3, 32 gives 4, 8 gives 1. Loaded texel (x, y) is
        // read at (y * 8 + x) * bpp, so loaded row y must hold source row y.
        const unsigned bpp = c.depth / 8;
        for (uint32_t y = 0; y < 4; ++y) {
            for (uint32_t x = 0; x < 8; ++x) {
                const uint8_t* got = loaded.GetPixels() + (y * 8 + x) * bpp;
                const uint8_t* want = source.At(x, y);
                for (unsigned k = 0; k < bpp; ++k) {
                    // An 8-bit BMP comes back as grey RGB.
                    const uint8_t expected = c.channels == 1 ? want[0] : want[k];
                    EXPECT_EQ(got[k], expected)
                        << c.name << " " << c.channels << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST_F(RoundTrip, JpegPairsLoadBottomUpAsColourAndGreyOpacity) {
    Image img(16, 16, 4);
    for (uint32_t y = 0; y < 16; ++y) {
        for (uint32_t x = 0; x < 16; ++x) {
            // Rows 0 to 7 are opaque red and rows 8 to 15 transparent blue, so the loaded row
            // order is visible in both files.
            img.Set(x, y, y < 8 ? Colour{1, 0, 0, 1} : Colour{0, 0, 1, 0});
        }
    }
    const auto pair = ImageWriter::JpegWithAlpha(img);
    VarnelEngine::Image colour, alpha;
    ASSERT_TRUE(colour.LoadFromMemory(pair.colour.data(), pair.colour.size(), "x.jpg", &log));
    ASSERT_TRUE(alpha.LoadFromMemory(pair.alpha.data(), pair.alpha.size(), "x_alpha.jpg", &log));
    EXPECT_EQ(colour.GetDepth(), 24u);
    EXPECT_EQ(alpha.GetDepth(), 8u);
    // Row 0 is the bottom: red and opaque.
    EXPECT_GT(colour.GetPixels()[0], 200);
    EXPECT_LT(colour.GetPixels()[2], 60);
    EXPECT_GT(alpha.GetPixels()[0], 235);
    // Index 15 * 16 is the first texel of row 15 in the one-byte-per-texel opacity image, a row
    // from the transparent half.
    EXPECT_LT(alpha.GetPixels()[15 * 16], 20);
}

TEST_F(RoundTrip, BoardsReadBackRecordForRecord) {
    BoardData board;
    // Four cells spread the field values: type is (x + y) % 3, only the cell at x = 2 is closed,
    // and only the one at y = 3 is blocked.
    for (auto [x, y] : {std::pair{0u, 0u}, {1u, 1u}, {2u, 0u}, {1u, 3u}}) {
        BoardCell c;
        c.x = x;
        c.y = y;
        c.type = int32_t((x + y) % 3);
        c.closed = x == 2;
        c.blocked = y == 3;
        c.offset = {0.5f, 0, -0.25f};
        board.cells.push_back(c);
    }
    // Called before writing, so the width, height and positions compared below are whatever
    // PlaceOnGrid derived from these cells and 25.
    board.PlaceOnGrid(25);
    const auto layout = Dewdrop::BoardFile::Parse(BoardWriter::Write(board), "t.blf", &log);
    EXPECT_EQ(layout.width, board.width);
    EXPECT_EQ(layout.height, board.height);
    ASSERT_EQ(layout.cells.size(), board.cells.size());
    for (size_t i = 0; i < board.cells.size(); ++i) {
        const auto& a = board.cells[i];
        const auto& b = layout.cells[i];
        EXPECT_EQ(b.type, a.type);
        EXPECT_EQ(b.closed, a.closed);
        EXPECT_EQ(b.blocked, a.blocked);
        EXPECT_EQ(b.x, a.x);
        EXPECT_EQ(b.y, a.y);
        EXPECT_EQ(b.position, (std::array<float, 3>{a.position.x, a.position.y, a.position.z}));
        EXPECT_EQ(b.offset, (std::array<float, 3>{a.offset.x, a.offset.y, a.offset.z}));
        // Rotation is expected to read back as four zeros.
        EXPECT_EQ(b.rotation, (std::array<float, 4>{}));
    }
}

TEST_F(RoundTrip, TheCatalogueReadsBackThroughTheLevelManager) {
    ContentTree tree;
    tree.Add("levels\\stages_info.ini", TextFileWriter().Value(int64_t(1)).Bytes());
    TextFileWriter stage;
    // The comment and blank line written between the two levels must be skipped by the level
    // reader for the records to come out in place.
    stage.Value(int64_t(2)).Comment("level 1").Value("glade_1").Value(int64_t(3));
    stage.Value("dew glade").Value(1.25f).Blank();
    stage.Value("glade_2").Value(int64_t(5)).Value("dew glade").Value(0.5f);
    tree.Add("levels\\stage0.ini", stage.Bytes());
    // Each level's progress weight comes from boards\<name>.ini, so the stage weight checked at
    // the end is 2 + 3 = 5.
    tree.Add("boards\\glade_1.ini", TextFileWriter().Value(int64_t(2)).Bytes());
    tree.Add("boards\\glade_2.ini", TextFileWriter().Value(int64_t(3)).Bytes());
    const auto source = [&tree](const std::string& name) {
        // Strips everything up to the first backslash, so "data\levels\stage0.ini" becomes
        // "levels\stage0.ini"; absent names throw FileError.
        const std::string key = name.substr(name.find('\\') + 1);  // drop "data\"
        const auto it = tree.Files().find(key);
        if (it == tree.Files().end()) {
            throw VarnelEngine::FileError("missing " + name);
        }
        return std::string(it->second.begin(), it->second.end());
    };
    Dewdrop::LevelManager levels(&log, source);
    ASSERT_EQ(levels.GetStageCount(), 1u);
    ASSERT_EQ(levels.GetLevelCount(0), 2u);
    const auto* first = levels.GetLevelRecord(0, 0);
    EXPECT_EQ(first->name, "glade_1");
    EXPECT_EQ(first->colorCount, 3);
    EXPECT_EQ(first->environmentName, "dew glade");
    EXPECT_FLOAT_EQ(first->energyFactor, 1.25f);
    EXPECT_EQ(first->progressWeight, 2);
    EXPECT_EQ(levels.GetLevelRecord(0, 1)->colorCount, 5);
    EXPECT_EQ(levels.GetStageWeight(0), 5);
}
