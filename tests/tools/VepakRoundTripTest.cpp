/*
 * Packs five sample files with PackWriter, moves the pack into a Data folder of a fresh install
 * directory, and checks through FileManager that each file is found, reads back with identical
 * bytes, and shows up in a wildcard listing.
 */
#include <gtest/gtest.h>

#include "../engine/files/TempFolder.h"
#include "engine/files/FileManager.h"
#include "engine/files/PackWriter.h"
#include "engine/kernel/MessageManager.h"

using namespace VarnelEngine;

TEST(VepakRoundTrip, EveryPackedFileReadsBackByteForByte) {
    TempFolder source;
    std::string binary;
    // All 256 byte values, so any byte the round trip alters or drops fails the comparison.
    for (int i = 0; i < 256; ++i) {
        binary.push_back(static_cast<char>(i));
    }
    const std::vector<std::pair<std::string, std::string>> files = {
        {"UI/Fonts/EN.ini", "font table"},
        {"ui/texts/ru/menu.ini", "\xEF\xBB\xBF\xD0\x9C\xD0\xB5\xD0\xBD\xD1\x8E"},
        {"boards/level_01.blf", binary},
        {"empty.txt", ""},
        {"audio/big.ogg", std::string(100000, 'o')},
    };
    for (const auto& [name, bytes] : files) {
        source.Write("Data/" + name, bytes);
    }
    PackWriter writer;
    // The second argument becomes the prefix of the packed names; the empty file counts too,
    // making five.
    EXPECT_EQ(writer.AddFolder(source / "Data", "data"), 5);

    TempFolder install;
    ASSERT_TRUE(writer.Save(install / "content.pak"));
    std::filesystem::create_directories(install / "Data");
    // The manager is given the Data folder under install.path, and exactly one pack must be found
    // there.
    std::filesystem::rename(install / "content.pak", install / "Data/content.pak");

    MessageManager log("", "", "test", false, false);
    FileManager manager("Data", &log, install.path);
    ASSERT_EQ(manager.GetPackFiles().size(), 1u);
    for (const auto& [name, bytes] : files) {
        // Names are asked for with the prefix and backslashes but in their original case, e.g.
        // UI/Fonts/EN.ini becomes data\UI\Fonts\EN.ini.
        std::string content = "data\\" + name;
        std::replace(content.begin(), content.end(), '/', '\\');
        ASSERT_TRUE(manager.Exists(content)) << content;
        auto file = manager.OpenBinary(content, false);
        // Sized from the stored size, so the empty file gives an empty string and big.ogg reads
        // all 100000 bytes in one call.
        std::string read(static_cast<std::size_t>(file->GetSize()), '\0');
        file->Read(file->GetSize(), read.data());
        EXPECT_EQ(read, bytes) << content;
    }
    std::vector<std::string> names;
    // Only the two .ini files under ui match, and the listing returns them lower-cased.
    manager.ListFiles("data\\ui", names, "*.ini");
    EXPECT_EQ(names, (std::vector<std::string>{"data\\ui\\fonts\\en.ini",
                                               "data\\ui\\texts\\ru\\menu.ini"}));
}
