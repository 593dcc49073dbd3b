/*
 * Tests the content library's file model. ContentTree::CheckName enforces the naming rules, and
 * the Add helpers place a companion file beside a model, particle system or JPEG. PackPlan maps
 * each name to a pack or to loose storage by prefix. DataFolderWriter writes a tree into a Data
 * folder as packs plus loose files and deletes files left from earlier runs. TempFolder gives a
 * test its own empty directory and removes it when the test ends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "tests/tools/ByteReader.h"
#include "tools/contentlib/ContentTree.h"
#include "tools/contentlib/Mesh.h"

using namespace ContentTools;

namespace {

std::vector<uint8_t> ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
}

class TempFolder {
public:
    TempFolder() {
        // The name carries the random seed and the test name, and remove_all clears whatever an
        // interrupted earlier run left behind before the folder is recreated.
        path = std::filesystem::temp_directory_path() /
               ("contentlib_test_" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

}  // namespace

TEST(ContentTree, NamesFollowTheContentRules) {
    const char* good[] = {"ui\\fonts\\en.ini", "boards\\level_12.blf", "a.b"};
    // By these cases a name must be lower case, have no spaces, hold one dot only, in the file
    // name and nowhere in a folder name, and end in a non-empty extension. It must not start with
    // "data\" or a backslash, double a backslash, use forward slashes or be empty.
    const char* bad[] = {
        "UI\\x.ini",   "ui\\my file.ini", "ui\\x.y.ini", "ui.v2\\x.ini", "ui\\x", "data\\ui\\x.ini",
        "\\ui\\x.ini", "ui\\\\x.ini",     "ui\\x.",      "ui/x.ini",     ""};
    for (const char* n : good) {
        EXPECT_NO_THROW(ContentTree::CheckName(n)) << n;
    }
    for (const char* n : bad) {
        EXPECT_THROW(ContentTree::CheckName(n), std::invalid_argument) << n;
    }
}

TEST(ContentTree, SiblingsAndCompanionsAreAddedTogether) {
    ContentTree tree;
    // Each helper adds two files from one call: the model and the particle system each get a .srf
    // beside them, and the JPEG gets a _alpha twin.
    tree.AddModel("ui\\menus\\frame.mlf", Mesh::Quad(0, 0, 1, 1).ToStatic(), ShaderData::Empty());
    ParticleSystemData p;
    tree.AddParticleSystem("ui\\menus\\particles\\upgrade.psf", p, ShaderData::Empty());
    tree.AddJpegWithAlpha("ui\\cursors\\cursor.jpg", Image(8, 8, 4));
    for (const char* n : {"ui\\menus\\frame.mlf", "ui\\menus\\frame.srf",
                          "ui\\menus\\particles\\upgrade.psf", "ui\\menus\\particles\\upgrade.srf",
                          "ui\\cursors\\cursor.jpg", "ui\\cursors\\cursor_alpha.jpg"}) {
        EXPECT_TRUE(tree.Contains(n)) << n;
    }
    // Adding a name that is already present throws, even when that name was added implicitly as a
    // companion.
    EXPECT_THROW(tree.Add("ui\\menus\\frame.srf", {}), std::invalid_argument);
}

TEST(PackPlan, LongestPrefixWinsAndDashMeansLoose) {
    // Each line holds a prefix and a pack name, "#" starts a comment, "*" is the default and "-"
    // means loose. "ui\fonts\" beats "ui\" because the longest matching prefix wins.
    const PackPlan plan = PackPlan::Parse(
        "# comment\n*  main\nui\\ ui\nui\\fonts\\ fonts  # trailing comment\nlevels\\ -\n");
    EXPECT_EQ(plan.PackFor("ui\\menus\\a.mlf"), "ui");
    EXPECT_EQ(plan.PackFor("ui\\fonts\\en.ini"), "fonts");
    EXPECT_EQ(plan.PackFor("levels\\stage0.ini"), "-");
    EXPECT_EQ(plan.PackFor("boards\\a.blf"), "main");
    // A line with no pack name passes the check whether Parse or PackFor throws. The next three
    // reject an extra field, an upper-case pack name, and a lookup that matches no prefix when the
    // plan has no "*".
    EXPECT_THROW(PackPlan::Parse("ui\\").PackFor("ui\\a.ini"), std::invalid_argument);
    EXPECT_THROW(PackPlan::Parse("ui\\ ui extra"), std::invalid_argument);
    EXPECT_THROW(PackPlan::Parse("ui\\ UI"), std::invalid_argument);
    EXPECT_THROW(PackPlan::Parse("ui\\ ui").PackFor("levels\\a.ini"), std::invalid_argument);
}

TEST(DataFolderWriter, WritesPacksAndLooseFilesAndClearsStaleOnes) {
    TempFolder temp;
    const auto data = temp.path / "Data";
    // Planted leftovers: a folder and a pack that the tree does not produce, which the writer must
    // remove.
    std::filesystem::create_directories(data / "old");
    std::ofstream(data / "old" / "stale.ini") << "x";
    std::ofstream(data / "stale.pak") << "x";

    ContentTree tree;
    tree.Add("levels\\stages_info.ini", {'1'});
    tree.Add("ui\\a.ini", {'a'});
    tree.Add("ui\\b.ini", {'b', 'b'});
    tree.Add("boards\\t.blf", {});
    const PackPlan plan = PackPlan::Parse("* main\nui\\ ui\nlevels\\ -\n");
    const auto summary = DataFolderWriter::Write(tree, plan, data);

    // The counts follow the plan: only stages_info.ini matches "levels\" and stays loose, ui.pak
    // holds both ui files, and the board falls to main.pak through "*".
    EXPECT_EQ(summary.looseFiles, 1u);
    EXPECT_EQ(summary.packs.at("ui.pak"), 2u);
    EXPECT_EQ(summary.packs.at("main.pak"), 1u);
    EXPECT_FALSE(std::filesystem::exists(data / "stale.pak"));
    EXPECT_FALSE(std::filesystem::exists(data / "old"));
    EXPECT_EQ(ReadFile(data / "levels" / "stages_info.ini"), std::vector<uint8_t>{'1'});

    ByteReader ui(ReadFile(data / "ui.pak"));
    ui.Header("VEPAK", 100);
    EXPECT_EQ(ui.U32(), 2u);
    // Entry names inside the pack gain the "data\" prefix that the tree's names lack.
    EXPECT_EQ(ui.String(), "data\\ui\\a.ini");
    EXPECT_EQ(ui.String(), "data\\ui\\b.ini");

    // Same input, same bytes.
    const auto first = ReadFile(data / "ui.pak");
    // Writing the same tree again must reproduce ui.pak byte for byte.
    DataFolderWriter::Write(tree, plan, data);
    EXPECT_EQ(ReadFile(data / "ui.pak"), first);

    // The same tree aimed at a folder called "somewhere" instead of a Data folder is refused.
    EXPECT_THROW(DataFolderWriter::Write(tree, plan, temp.path / "somewhere"),
                 std::invalid_argument);
}
