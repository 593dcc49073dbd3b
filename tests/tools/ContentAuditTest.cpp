// The content audit on a copy of the built data folder with files removed and damaged: each
// fault must be named. (The audit of the intact content is its own CTest test.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/files/PackFile.h"
#include "engine/files/PackWriter.h"
#include "tools/content-audit/ContentAudit.h"
#include "tools/contentlib/ModelWriter.h"

namespace fs = std::filesystem;

namespace {

std::vector<unsigned char> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, const std::vector<unsigned char>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void WriteText(const fs::path& path, const std::string& text) {
    WriteAll(path, {text.begin(), text.end()});
}

class ContentAuditTest : public ::testing::Test {
protected:
    void SetUp() override {
        built = DEWDROP_BUILT_DATA;
        if (!fs::is_directory(built)) {
            GTEST_SKIP() << "no built content at " << built;
        }
        root = fs::temp_directory_path() /
               (std::string("dewdrop_content_audit_") +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        // Packs are linked, loose files copied, so that damage stays in the copy.
        for (const auto& entry : fs::recursive_directory_iterator(built)) {
            const fs::path target = root / "Data" / fs::relative(entry.path(), built);
            if (entry.is_directory()) {
                fs::create_directories(target);
            } else if (entry.path().extension() == ".pak") {
                fs::create_directories(target.parent_path());
                fs::create_symlink(entry.path(), target);
            } else {
                fs::create_directories(target.parent_path());
                fs::copy_file(entry.path(), target);
            }
        }
    }
    void TearDown() override {
        if (!root.empty()) {
            fs::remove_all(root);
        }
    }

    // A pack without one entry, written over the link.
    void RemoveFromPack(const std::string& pack, const std::string& name) {
        VarnelEngine::PackFile source((built / pack).string(), nullptr);
        ASSERT_TRUE(source.Contains(name)) << name;
        VarnelEngine::PackWriter writer;
        for (const auto& [entry, extent] : source.GetEntries()) {
            if (entry != name) {
                std::vector<unsigned char> bytes(extent.size);
                source.Read(entry, bytes.data());
                writer.Add(entry, std::move(bytes));
            }
        }
        fs::remove(root / "Data" / pack);
        ASSERT_TRUE(writer.Save((root / "Data" / pack).string()));
    }
    std::vector<unsigned char> Packed(const std::string& pack, const std::string& name) {
        VarnelEngine::PackFile source((built / pack).string(), nullptr);
        int size = 0;
        EXPECT_TRUE(source.GetSize(name, size)) << name;
        std::vector<unsigned char> bytes(size_t(std::max(size, 0)));
        source.Read(name, bytes.data());
        return bytes;
    }

    fs::path built;
    fs::path root;
};

}  // namespace

TEST_F(ContentAuditTest, NamesEveryRemovedOrDamagedFile) {
    const fs::path data = root / "Data";
    // A texture gone from its pack: the butterflies would draw as a checkerboard.
    RemoveFromPack("objects.pak", "data\\game_objects\\butterfly\\textures\\butterflies_alpha.jpg");
    // A control model cut short.
    WriteText(data / "ui/menus/models/controls/check_box.mlf", "VEMLF?");
    // A butterfly without its animation.
    ContentTools::ModelData still;
    still.indices = {0, 1, 2};
    still.frames = {
        {{0, 0, {0, 0, 1}, {0, 0, 0}}, {1, 0, {0, 0, 1}, {1, 0, 0}}, {0, 1, {0, 0, 1}, {0, 1, 0}}}};
    WriteAll(data / "game_objects/butterfly/butterfly.mlf",
             ContentTools::ModelWriter::Write(still));
    // French common texts reduced to one key, with a character no font draws.
    WriteText(data / "ui/texts/fr/common.ini", "\xEF\xBB\xBF[OK]\r\nD'accord \xE4\xB8\x80\r\n");
    // An Italian guide line far wider than the bubble it is typed into.
    WriteText(data / "ui/texts/it/character.ini",
              "\xEF\xBB\xBF[CHARACTER_LEVEL_BEGIN_0]\r\n" + std::string(80, 'W') + "\r\n");
    // A map with one mark fewer than the catalogue has levels.
    std::vector<unsigned char> map = Packed("ui.pak", "data\\ui\\menus\\map\\map.gmf");
    ASSERT_GT(map.size(), 17u + 68u);
    map.resize(map.size() - 68);
    const uint32_t size = uint32_t(map.size());
    uint32_t count = 0;
    std::memcpy(&count, map.data() + 13, 4);
    --count;
    std::memcpy(map.data(), &size, 4);
    std::memcpy(map.data() + 13, &count, 4);
    WriteAll(data / "ui/menus/map/map.gmf", map);
    // A level with two colours.
    std::vector<unsigned char> stage = ReadAll(built / "levels" / "stage0.ini");
    std::string text(stage.begin(), stage.end());
    const size_t board = text.find("\r\n", text.find_first_not_of("0123456789\r\n /")) + 2;
    const size_t colours = text.find_first_of("0123456789", board);
    text[colours] = '2';
    WriteText(data / "levels" / "stage0.ini", text);

    GameTools::ContentAudit audit(root.string());
    const auto problems = audit.Run();
    std::string all;
    for (const auto& p : problems) {
        all += p + "\n";
    }
    const char* expected[] = {
        "butterflies_alpha.jpg",
        "check_box.mlf",
        "\"game_objects\\butterfly\\butterfly.mlf\" has 1 frames, the game plays 76",
        "font 1 lacks",
        "U+4E00",
        "texts of \"fr\"",
        "keys missing",
        "map.gmf",
        ": 2 colours",
        "texts of \"it\": CHARACTER_LEVEL_BEGIN_0 is",
    };
    for (const char* e : expected) {
        EXPECT_NE(all.find(e), std::string::npos) << "no problem mentions " << e << ":\n" << all;
    }
    EXPECT_GT(audit.GetFilesRead(), 100u);
}

TEST_F(ContentAuditTest, MissingDataFolderIsAProblemNotACrash) {
    GameTools::ContentAudit audit((root / "nowhere").string());
    const auto problems = audit.Run();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("no \"Data\" folder"), std::string::npos);
}
