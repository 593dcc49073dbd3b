/*
 * Checks how FileManager finds files among loose files under a temporary root's Data folder and
 * .pak archives built with PackWriter, and checks its static path helpers. The fixture makes a
 * manager over the root with its own MessageManager, whose frame messages the tests search for
 * exact log lines. Archive tests build a valid pack and then overwrite fields at fixed offsets of
 * its layout before saving. This shows which damage rejects a whole archive, which skips one
 * entry, and which fails only when an entry is opened. Each test writes its files and archives
 * first and then calls Make; the path tests use the static helpers without a manager.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "TempFolder.h"
#include "engine/files/FileManager.h"
#include "engine/files/PackWriter.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"

using namespace VarnelEngine;

namespace {
std::vector<unsigned char> Bytes(const std::string& text) {
    return std::vector<unsigned char>(text.begin(), text.end());
}

// Reads the whole file in one call sized from GetSize, so an empty file gives an empty string.
std::string ReadAll(FileBinary& file) {
    std::string bytes(static_cast<std::size_t>(file.GetSize()), '\0');
    file.Read(file.GetSize(), bytes.data());
    return bytes;
}

void SaveBytes(const TempFolder& dir, const std::string& name, std::vector<unsigned char> bytes) {
    dir.Write(name, std::string(bytes.begin(), bytes.end()));
}

// Copies value in the host's byte order over four bytes already in the vector; at + 4 must not
// pass the vector's size.
void PutU32(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t value) {
    std::memcpy(bytes.data() + at, &value, 4);
}

class FileManagerTest : public ::testing::Test {
protected:
    std::unique_ptr<FileManager> Make() {
        return std::make_unique<FileManager>("Data", &log, root.path);
    }
    std::vector<std::string> LogTexts() {
        std::vector<std::string> texts;
        // Only the current frame's messages are searched.
        for (const auto& record : log.GetFrameMessages()) {
            texts.push_back(record.text);
        }
        return texts;
    }
    bool Logged(const std::string& text) {
        auto texts = LogTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    TempFolder root;
    MessageManager log{"", "", "test", false, false};
};
}  // namespace

TEST_F(FileManagerTest, LooseFilesWinOverPackedOnesAndLookupsIgnoreCase) {
    PackWriter pack;
    // Pack names use backslashes and mixed case; the lookups below match them without regard to
    // case.
    pack.Add("data\\ui\\fonts\\x.ini", Bytes("packed"));
    pack.Add("DATA\\Levels\\Stage_1.ini", Bytes("stage"));
    pack.Add("data\\empty.bin", {});
    SaveBytes(root, "Data/a.pak", pack.Build());
    // The same name also exists loose on disk, and the loose copy is the one opened.
    root.Write("Data/ui/fonts/x.ini", "loose");
    auto files = Make();

    EXPECT_EQ(ReadAll(*files->OpenBinary("data\\ui\\fonts\\x.ini", false)), "loose");
    // Lower case, upper case and doubled backslashes all find the same packed entry.
    for (const char* name : {"data\\levels\\stage_1.ini", "Data\\Levels\\Stage_1.INI",
                             "data\\\\levels\\\\stage_1.ini"}) {
        EXPECT_TRUE(files->Exists(name)) << name;
        EXPECT_EQ(ReadAll(*files->OpenBinary(name, false)), "stage") << name;
    }
    // An empty entry opens as a file of size 0.
    EXPECT_EQ(files->OpenBinary("data\\empty.bin", false)->GetSize(), 0);
    // An absolute path is never a pack name, but is opened from disk.
    EXPECT_FALSE(files->Exists(root.path + "/levels/stage_1.ini"));
    EXPECT_EQ(ReadAll(*files->OpenBinary(root.path + "/Data/ui/fonts/x.ini", false)), "loose");
    try {
        files->OpenBinary("data\\missing.ini", false);
        FAIL();
    } catch (const FileError& error) {
        // The missing name is joined to the root with a backslash in the error text.
        EXPECT_EQ(error.text, "Failed to open \"" + root.path + "\\data\\missing.ini\" file");
    }
}

TEST_F(FileManagerTest, TheFirstArchiveInNameOrderWins) {
    PackWriter first, second;
    first.Add("data\\x.txt", Bytes("first"));
    second.Add("data\\x.txt", Bytes("second"));
    // B.pak is saved first, yet a.pak wins: name order ignores case, whereas a plain byte compare
    // would put B before a.
    SaveBytes(root, "Data/B.pak", second.Build());
    SaveBytes(root, "Data/a.pak", first.Build());
    auto files = Make();
    ASSERT_EQ(files->GetPackFiles().size(), 2u);
    EXPECT_EQ(ReadAll(*files->OpenBinary("data\\x.txt", false)), "first");
}

TEST_F(FileManagerTest, BadArchivesAreSkippedWithTheirLogLines) {
    PackWriter good;
    good.Add("data\\ok.txt", Bytes("ok"));
    std::vector<unsigned char> sizeOff = good.Build();
    // The first 32-bit field is set to one more than the archive's real size, which gives the
    // format error.
    PutU32(sizeOff, 0, static_cast<std::uint32_t>(sizeOff.size() + 1));
    std::vector<unsigned char> version = good.Build();
    // The 32-bit field at offset 9 becomes 101 while the loader expects 100, which gives the
    // version error.
    PutU32(version, 9, 101);
    std::vector<unsigned char> truncated = good.Build();
    // Cut to 11 bytes, shorter than the 17-byte header, so reading a 4-byte field fails.
    truncated.resize(11);
    SaveBytes(root, "Data/1_size.pak", sizeOff);
    SaveBytes(root, "Data/2_version.pak", version);
    // An archive with no entries is valid and is kept.
    SaveBytes(root, "Data/3_empty.pak", PackWriter().Build());
    SaveBytes(root, "Data/4_good.pak", good.Build());
    SaveBytes(root, "Data/5_short.pak", truncated);
    auto files = Make();

    // Only the empty archive and the good one are kept; the three damaged ones are skipped, each
    // with its own error line.
    EXPECT_EQ(files->GetPackFiles().size(), 2u);
    EXPECT_TRUE(files->Exists("data\\ok.txt"));
    EXPECT_TRUE(Logged("Initialization of File Manager...\n"));
    EXPECT_TRUE(Logged("...Pack file " + root.path + "\\Data\\1_size.pak found...\n"));
    EXPECT_TRUE(Logged("Error: Incorrect pack file format!\n"));
    EXPECT_TRUE(Logged("Error: Incorrect pack file version, current is 100!\n"));
    EXPECT_TRUE(Logged("......It contains 0 files...\n"));
    EXPECT_TRUE(Logged("......It contains 1 files...\n"));
    EXPECT_TRUE(Logged("Error: Failed to read 4 bytes from \"" + root.path +
                       "\\Data\\5_short.pak\" file!\n"));
    auto texts = LogTexts();
    auto format = std::find(texts.begin(), texts.end(), "Error: Incorrect pack file format!\n");
    ASSERT_NE(format, texts.begin());
    EXPECT_EQ(*(format - 1), "......");  // the error continues the progress line
    EXPECT_TRUE(log.GetSeparateLines());
}

TEST_F(FileManagerTest, AnEntryBeyondTheArchiveFailsOnlyWhenOpened) {
    PackWriter pack;
    pack.Add("data\\a.txt", Bytes("aaaa"));
    pack.Add("data\\b.txt", Bytes("bbbb"));
    std::vector<unsigned char> bytes = pack.Build();
    // Entry b: its extent pair is the second one, after the header and the two names.
    std::size_t extents = 17 + 2 * (1 + std::strlen("data\\a.txt") + 1);
    // Each pair is 8 bytes, offset then size, so +8 reaches b's pair and +4 its size field.
    PutU32(bytes, extents + 8 + 4, 0xFFFFFFF0u);  // size far beyond the archive
    SaveBytes(root, "Data/p.pak", bytes);
    auto files = Make();
    // The archive still loads, and entry a reads normally.
    ASSERT_EQ(files->GetPackFiles().size(), 1u);
    EXPECT_EQ(ReadAll(*files->OpenBinary("data\\a.txt", false)), "aaaa");
    try {
        files->OpenBinary("data\\b.txt", false);
        FAIL();
    } catch (const FileError& error) {
        // 0xFFFFFFF0 appears as 4294967280 in the error, which comes only when b is opened.
        EXPECT_EQ(error.text,
                  "Failed to read 4294967280 bytes from \"" + root.path + "\\Data\\p.pak\" file");
    }
}

TEST_F(FileManagerTest, AGarbledEntryNameIsLoggedAndTheOtherEntriesServe) {
    PackWriter pack;
    pack.Add("data\\ui\\fonts\\en.ini", Bytes("en"));
    pack.Add("data\\ui\\fonts\\ru.ini", Bytes("ru"));
    std::vector<unsigned char> bytes = pack.Build();
    // Flip the bytes of the first name ("data\ui\fonts\en.ini", after the 17-byte header and
    // its length byte), as a damaged disk block would.
    for (std::size_t i = 18; i < 18 + std::strlen("data\\ui\\fonts\\en.ini"); ++i) {
        // Only the name bytes are inverted; the length byte before them and the data stay intact.
        bytes[i] = static_cast<unsigned char>(~bytes[i]);
    }
    SaveBytes(root, "Data/p.pak", bytes);
    auto files = Make();
    ASSERT_EQ(files->GetPackFiles().size(), 1u);
    EXPECT_FALSE(files->Exists("data\\ui\\fonts\\en.ini"));
    EXPECT_EQ(ReadAll(*files->OpenBinary("data\\ui\\fonts\\ru.ini", false)), "ru");
    // The pack keeps one of its two entries: the damaged one is dropped when the archive loads.
    EXPECT_EQ(files->GetPackFiles()[0]->GetEntries().size(), 1u);
    const auto texts = LogTexts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const std::string& t) {
        return t.find("Error: Damaged entry 0 (") != std::string::npos &&
               t.find("in pack file \"" + root.path + "\\Data\\p.pak\" skipped") !=
                   std::string::npos;
    })) << ::testing::PrintToString(texts);
}

TEST_F(FileManagerTest, ListsDiskAndPacksWithoutDuplicates) {
    PackWriter pack;
    pack.Add("data\\levels\\a.ini", Bytes("1"));
    pack.Add("data\\levels\\c.ini", Bytes("3"));
    pack.Add("data\\levels\\c.txt", Bytes("3"));
    pack.Add("data\\other\\d.ini", Bytes("4"));
    SaveBytes(root, "Data/p.pak", pack.Build());
    root.Write("Data/levels/a.ini", "1");
    root.Write("Data/levels/b.INI", "2");
    root.Write("Data/levels/x.ini/inner.ini", "5");  // a matching folder is searched too
    // A folder whose name does not match the pattern is not searched.
    root.Write("Data/levels/sub/skipped.ini", "6");
    auto files = Make();
    std::vector<std::string> names;
    // Disk matches come first, then pack entries not already found on disk: a.ini appears once,
    // b.INI shows the pattern ignores case, and c.txt and data\other are left out.
    files->ListFiles("data\\levels", names, "*.ini");
    EXPECT_EQ(names,
              (std::vector<std::string>{"data\\levels\\a.ini", "data\\levels\\b.INI",
                                        "data\\levels\\x.ini\\inner.ini", "data\\levels\\c.ini"}));

    std::vector<std::string> absolute;
    // An absolute folder lists only disk files: the three loose matches, each joined to the path
    // as given with a backslash.
    files->ListFiles(root.path + "/Data/levels", absolute, "*.ini");
    EXPECT_EQ(absolute.size(), 3u);
    EXPECT_EQ(absolute[0], root.path + "/Data/levels\\a.ini");
}

TEST(FileManagerPaths, ExtensionAndDirectoryHelpers) {
    // The extension starts at the first dot of the last name, so a.b.jpg gives b.jpg.
    EXPECT_EQ(FileManager::GetExtension("a.b.jpg"), "b.jpg");
    EXPECT_EQ(FileManager::GetExtension("noext"), "");
    // Dots in folder names are ignored, even in a path that mixes slashes and backslashes.
    EXPECT_EQ(FileManager::GetExtension("/opt/game-1.0/data\\x.ini"), "ini");
    EXPECT_EQ(FileManager::SetExtension("tga", "a.jpg"), "a.tga");
    // An empty extension removes the old one together with its dot.
    EXPECT_EQ(FileManager::SetExtension("", "a.jpg"), "a");
    EXPECT_EQ(FileManager::SetExtension("jpg", "a"), "a.jpg");
    EXPECT_EQ(FileManager::SetExtension("", "a"), "a");
    // .local is a folder, so the extension is added to pic.
    EXPECT_EQ(FileManager::SetExtension("tga", "/home/u/.local/pic"), "/home/u/.local/pic.tga");
    EXPECT_EQ(FileManager::GetDirectory("name"), "");
    EXPECT_EQ(FileManager::GetDirectory("data\\ui\\x.ini"), "data\\ui");
    EXPECT_EQ(FileManager::MakeDataPath("ui\\menus\\x.mlf"), "data\\ui\\menus\\x.mlf");
    // Absolute paths come back unchanged; relative ones get the data prefix.
    EXPECT_EQ(FileManager::MakeDataPath("/abs/x.mlf"), "/abs/x.mlf");
}

TEST(FileManagerPaths, CreatePathMakesEveryFolderButTheLast) {
    TempFolder dir;
    // The last part, p.prf, is taken as a file name and is not created.
    FileManager::CreatePath(dir.path + "\\M\\T\\profiles\\p.prf");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "M/T/profiles"));
    EXPECT_FALSE(dir.Has("M/T/profiles/p.prf"));
    // Existing folders are reused whatever their case.
    std::filesystem::create_directories(dir / "Data");
    // Data already exists with a capital D, so data in the path reuses it instead of making a
    // second folder.
    FileManager::CreatePath(dir.path + "\\data\\ui\\x.ini");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "Data/ui"));
    EXPECT_FALSE(dir.Has("data"));
}

TEST(FileManagerPaths, DeletePathRemovesTreesButRefusesGuardedFolders) {
    TempFolder dir;
    dir.Write("user/profiles/a.prf", "x");
    dir.Write("keep/file", "x");
    // Once keep is protected, both it and any folder holding it refuse deletion.
    FileManager::ProtectFolder(dir / "keep");
    // An empty path deletes nothing.
    FileManager::DeletePath("");
    FileManager::DeletePath(dir.path);  // holds a protected folder
    FileManager::DeletePath(dir / "keep");
    EXPECT_TRUE(dir.Has("keep/file"));
    // Paths with backslashes are accepted for deletion.
    FileManager::DeletePath(dir.path + "\\user\\profiles\\a.prf");
    EXPECT_FALSE(dir.Has("user/profiles/a.prf"));
    FileManager::DeletePath(dir / "user");
    EXPECT_FALSE(dir.Has("user"));
    FileManager::DeletePath(dir / "missing");  // silent

    // A link to a folder is removed as a link; the folder it points to stays.
    dir.Write("target/inside", "x");
    std::filesystem::create_directory_symlink(dir / "target", dir / "link");
    FileManager::DeletePath(dir / "link");
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "link"));
    EXPECT_TRUE(dir.Has("target/inside"));
}

TEST(FileManagerPaths, InstallFolderIsBesideTheExecutableElseInShare) {
    struct Case {
        std::vector<std::string> folders;  // made below the temporary folder
        std::string executable;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{"build/game/Data"}, "build/game/dewdrop", "build/game"},
        {{"usr/share/dewdrop/Data"}, "usr/games/dewdrop", "usr/share/dewdrop"},
        {{"opt/share/dewdrop/Data"}, "opt/bin/dewdrop", "opt/share/dewdrop"},
        // Data beside the executable wins over an installed copy.
        {{"usr/games/Data", "usr/share/dewdrop/Data"}, "usr/games/dewdrop", "usr/games"},
        // The share folder is named after the executable, and must hold Data.
        {{"usr/share/other/Data"}, "usr/games/dewdrop", "usr/games"},
        {{"usr/share/dewdrop"}, "usr/games/dewdrop", "usr/games"},
        {{}, "usr/games/dewdrop", "usr/games"},
    };
    // Without Data beside the executable, the lookup goes up one level from its folder to
    // share/<executable name>/Data, so usr/games/x gives usr/share/x; with neither, the
    // executable's own folder is returned.
    for (const Case& c : cases) {
        TempFolder dir;
        for (const std::string& folder : c.folders) {
            std::filesystem::create_directories(dir / folder);
        }
        EXPECT_EQ(FileManager::FindInstallFolder("Data", dir / c.executable), dir / c.expected)
            << c.executable;
    }
}

TEST(FileManagerPaths, UserDataFolderFollowsXdg) {
    TempFolder dir;
    // The old value is saved and put back at the end, because the variable is shared by the whole
    // process.
    std::string oldXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    EXPECT_EQ(FileManager::GetUserDataFolder(), dir / "xdg");
    bool fellBack = true;
    // MakeUserFolder creates Maker/Title below the XDG folder, and fellBack reads false when that
    // folder was used.
    EXPECT_EQ(FileManager::MakeUserFolder("Maker", "Title", &fellBack), dir / "xdg/Maker/Title");
    EXPECT_FALSE(fellBack);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "xdg/Maker/Title"));
    if (oldXdg.empty()) {
        unsetenv("XDG_DATA_HOME");
    } else {
        setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
    }
}

TEST(FileManagerPaths, CheckWritableFolderSaysWhyAFolderTakesNoFiles) {
    TempFolder dir;
    // An empty string means writable; missing folders are created on the way, and no probe file is
    // left.
    EXPECT_EQ(FileManager::CheckWritableFolder(dir / "new/user"), "");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "new/user"));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "new/user")) << "the probe was left behind";
    dir.Write("file", "x");
    EXPECT_NE(FileManager::CheckWritableFolder(dir / "file"), "");
    EXPECT_NE(FileManager::CheckWritableFolder(dir / "file/below"), "");
    if (::geteuid() != 0) {  // root writes through permission bits
        std::filesystem::create_directory(dir / "locked");
        // With owner read and execute but no write, the folder takes no new files; write is given
        // back afterwards so TempFolder can remove it.
        std::filesystem::permissions(dir / "locked", std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::owner_exec);
        EXPECT_NE(FileManager::CheckWritableFolder(dir / "locked"), "");
        std::filesystem::permissions(dir / "locked", std::filesystem::perms::owner_all);
    }
}

TEST_F(FileManagerTest, TextualFilesAreWrittenThroughTheManager) {
    auto files = Make();
    {
        // A relative name is created below the root, folders included.
        auto file = files->OpenTextual("user\\cfg\\a.ini", true);
        file->WriteString("v_mode 1024x768x32");
        file->WriteNewLine();
        file->Close();
    }
    // WriteNewLine ends the line with CR LF.
    EXPECT_EQ(root.Read("user/cfg/a.ini"), "v_mode 1024x768x32\r\n");
    auto file = files->OpenTextual("user\\cfg\\a.ini", false);
    std::string line;
    // The line is read back without its CR LF.
    ASSERT_TRUE(file->ReadString(line, false));
    EXPECT_EQ(line, "v_mode 1024x768x32");
}
