/*
 * Checks how HighScoresTable keeps, orders, caps and stores its entries in high_scores_table.hsf
 * inside a fresh temporary folder per test. A second table built on the same folder rereads what
 * the first one wrote, which is how persistence is checked. The file is compared byte for byte
 * against hand-written arrays. Damaged files are written directly to check that loading falls back
 * to an empty table and rewrites the file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/files/FileManager.h"
#include "framework/HighScoresTable.h"

using GameFramework::HighScoresTable;
namespace fs = std::filesystem;

namespace {

class HighScores : public ::testing::Test {
protected:
    void SetUp() override {
        folder = (fs::temp_directory_path() /
                  ("dewdrop_hs_" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())))
                     .string();
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The FileManager is rooted at the per-test folder, which is where the table reads and
        // writes its file.
        files = std::make_unique<VarnelEngine::FileManager>("Data", nullptr, folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string FilePath() const { return folder + "/high_scores_table.hsf"; }
    std::vector<unsigned char> Bytes() const {
        std::ifstream in(FilePath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void WriteBytes(const std::vector<unsigned char>& bytes) {
        std::ofstream out(FilePath(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }

    std::string folder;
    std::unique_ptr<VarnelEngine::FileManager> files;
};

}  // namespace

TEST_F(HighScores, MissingFileBecomesAnEmptyTableOnDisk) {
    HighScoresTable table(folder, files.get(), nullptr);
    EXPECT_TRUE(table.GetEntries().empty());
    // With no file present, the constructor writes an empty table at once; these 21 bytes are that
    // file.
    std::vector<unsigned char> expected = {21, 0, 0, 0, 'G', 'F', 'H', 'S', 'F', 100, 0,
                                           0,  0, 0, 0, 0,   0,   0,   0,   0,   0};
    EXPECT_EQ(Bytes(), expected);
}

TEST_F(HighScores, OrderTiesAndCapacity) {
    HighScoresTable table(folder, files.get(), nullptr);
    for (int i = 0; i < 10; ++i)
        ASSERT_NE(table.AddEntry(100, u"p" + std::u16string(1, u'0' + i)), nullptr);
    EXPECT_EQ(table.AddEntry(100, u"late"), nullptr);  // ties keep the older entries
    EXPECT_EQ(table.GetEntries().size(), 10u);
    // Among ties the newest entry goes last, so p9 is at the back.
    EXPECT_EQ(table.GetEntries().back().name, u"p9");
    const auto* top = table.AddEntry(250, u"ann");
    ASSERT_NE(top, nullptr);
    // Serials count every AddEntry call, accepted or not. p0 to p9 take 0 to 9, the rejected
    // "late" takes 10, so ann gets 11; "low" then takes 12, leaving 13 as the next serial.
    EXPECT_EQ(top->serial, 11u);
    EXPECT_EQ(table.GetEntries().front().name, u"ann");
    // The higher score pushes out the last tied entry, p9, so p8 becomes last.
    EXPECT_EQ(table.GetEntries().back().name, u"p8");
    EXPECT_EQ(table.AddEntry(50, u"low"), nullptr);
    EXPECT_EQ(table.GetNextSerial(), 13u);

    HighScoresTable reread(folder, files.get(), nullptr);
    // The next serial survives the reread, so it is stored in the file rather than derived from
    // the kept entries.
    EXPECT_EQ(reread.GetNextSerial(), 13u);
    ASSERT_EQ(reread.GetEntries().size(), 10u);
    EXPECT_EQ(reread.GetEntries()[0].name, u"ann");
    EXPECT_EQ(reread.GetEntries()[0].score, 250u);
    // Tied entries keep their order through the save: p0 follows ann.
    EXPECT_EQ(reread.GetEntries()[1].name, u"p0");
}

TEST_F(HighScores, SameNameTwiceIsKept) {
    HighScoresTable table(folder, files.get(), nullptr);
    table.AddEntry(10, u"bo");
    table.AddEntry(20, u"bo");
    // Names are not unique keys: both entries stay, with the higher score first.
    ASSERT_EQ(table.GetEntries().size(), 2u);
    EXPECT_EQ(table.GetEntries()[0].score, 20u);
}

TEST_F(HighScores, TwelveEntriesLoadTheFirstTen) {
    std::vector<unsigned char> bytes = {0, 0, 0,  0, 'G', 'F', 'H', 'S', 'F', 100, 0,
                                        0, 0, 40, 0, 0,   0,   12,  0,   0,   0};
    for (int i = 0; i < 12; ++i) {
        bytes.insert(bytes.end(), {2, static_cast<unsigned char>('a' + i), 0, 0, 0});
        bytes.insert(bytes.end(), {static_cast<unsigned char>(200 - i), 0, 0, 0,
                                   static_cast<unsigned char>(i), 0, 0, 0});
    }
    // bytes[0] is set to the file's total length, 21 + 12 × 13 = 177, which fits in one byte.
    bytes[0] = static_cast<unsigned char>(bytes.size());
    WriteBytes(bytes);
    HighScoresTable table(folder, files.get(), nullptr);
    ASSERT_EQ(table.GetEntries().size(), 10u);
    // Because scores fall with i, the ten kept entries are a to j, and j is last.
    EXPECT_EQ(table.GetEntries()[9].name, u"j");
    // The next serial is taken from the header as written, not recomputed from the loaded entries'
    // serials, which run from 0 to 11.
    EXPECT_EQ(table.GetNextSerial(), 40u);
    table.AddEntry(1, u"z");
    HighScoresTable reread(folder, files.get(), nullptr);
    // Saving after that load writes back only the ten kept entries.
    EXPECT_EQ(reread.GetEntries().size(), 10u);
}

TEST_F(HighScores, DamagedFilesBecomeEmpty) {
    const std::vector<std::vector<unsigned char>> damaged = {
        {21, 0, 0, 0, 'G', 'F', 'H', 'S', 'X', 100, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0},  // magic
        {22, 0, 0, 0, 'G', 'F', 'H', 'S', 'F', 100, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0},  // size
        {21, 0, 0, 0, 'G', 'F', 'H', 'S', 'F', 101, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0},  // version
        {21, 0, 0, 0, 'G', 'F', 'H', 'S', 'F', 100, 0, 0, 0, 5, 0, 0, 0, 3, 0, 0, 0},  // short
        {1, 2},
    };
    // Each damaged file loads as an empty table and is rewritten as the 21-byte empty file. The
    // last case is too short to hold a header at all.
    for (const auto& bytes : damaged) {
        WriteBytes(bytes);
        HighScoresTable table(folder, files.get(), nullptr);
        EXPECT_TRUE(table.GetEntries().empty());
        EXPECT_EQ(table.GetNextSerial(), 0u);
        EXPECT_EQ(Bytes().size(), 21u);
    }
}
