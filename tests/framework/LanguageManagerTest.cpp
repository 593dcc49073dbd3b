/*
 * Checks how LanguageManager picks the game's language code from a stored registry value and the
 * font tables found under Data/ui/fonts, and that it sets the C character locale. Choose builds a
 * fresh install folder for each call and writes the given font tables into it. It writes the
 * registry value into an ini file only when one is given. It then builds a MessageManager,
 * FileManager and RegistryStore over that folder and asks LanguageManager for its code.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

#include "../engine/files/TempFolder.h"
#include "engine/files/FileManager.h"
#include "engine/kernel/MessageManager.h"
#include "framework/LanguageManager.h"
#include "framework/RegistryStore.h"

using namespace GameFramework;
using VarnelEngine::FileManager;
using VarnelEngine::MessageManager;

namespace {
// The same key string is given to both the store and the manager, so the manager reads the value
// the store holds under it.
const char* kKey = "SOFTWARE\\Maker\\Title";

class LanguageManagerTest : public ::testing::Test {
protected:
    std::string Choose(const std::string& registryValue, std::vector<std::string> fontTables) {
        TempFolder install;
        for (const std::string& table : fontTables) {
            install.Write("Data/ui/fonts/" + table, "font table");
        }
        std::string machine;
        if (!registryValue.empty()) {
            install.Write("registry.ini", "Language " + registryValue + "\n");
            machine = install / "registry.ini";
        } else {
            // With no value, the store points at a file that is never written, so no language is
            // stored at all.
            machine = install / "none.ini";
        }
        MessageManager log("", "", "test", false, false);
        FileManager files("Data", &log, install.path);
        RegistryStore registry(kKey, machine, install / "none2.ini");
        LanguageManager languages(kKey, &files, &registry);
        return languages.GetCode();
    }
};
}  // namespace

TEST_F(LanguageManagerTest, ChoosesFromTheValueAndTheFontTablesPresent) {
    EXPECT_EQ(Choose("RU", {"RU.ini"}), "ru");          // case ignored, record's code used
    EXPECT_EQ(Choose("de", {"de.ini"}), "en");          // a table but no record
    EXPECT_EQ(Choose("", {"fr.ini", "it.ini"}), "fr");  // table order
    EXPECT_EQ(Choose("", {}), "en");
    EXPECT_EQ(Choose("sp", {"it.ini"}), "it");  // sp has no table: first with one
    // A value that has both a record and a table wins over a table that comes earlier in order.
    EXPECT_EQ(Choose("ge", {"en.ini", "ge.ini"}), "ge");
}

TEST_F(LanguageManagerTest, SetsAUtf8CharacterLocaleAndKeepsCNumbers) {
    Choose("", {"en.ini"});
    // The character locale must be a UTF-8 one while numbers stay in the C locale, so atof still
    // reads a dot as the decimal point.
    std::string ctype = std::setlocale(LC_CTYPE, nullptr);
    EXPECT_NE(ctype.find("UTF-8"), std::string::npos) << ctype;
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_DOUBLE_EQ(std::atof("0.370000"), 0.37);
}

TEST(LanguageTable, HoldsTheSixLanguagesInOrder) {
    TempFolder install;
    MessageManager log("", "", "test", false, false);
    FileManager files("Data", &log, install.path);
    RegistryStore registry(kKey, install / "a", install / "b");
    LanguageManager languages(kKey, &files, &registry);
    std::vector<std::string> codes;
    for (const auto& language : languages.GetLanguages()) {
        codes.push_back(language->code);
    }
    EXPECT_EQ(codes, (std::vector<std::string>{"en", "ru", "ge", "fr", "it", "sp"}));
    ASSERT_NE(languages.FindLanguage("FR"), nullptr);
    EXPECT_EQ(languages.FindLanguage("FR")->lcid, 1036);
    // Lookup ignores case, and "de" is not among the six records.
    EXPECT_EQ(languages.FindLanguage("de"), nullptr);
}
