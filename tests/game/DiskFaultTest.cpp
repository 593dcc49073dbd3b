/*
 * Checks that profiles and high scores survive disk faults without the game stopping. The fixture
 * points a ProfileManager at a temporary user folder, saves a profile named Ann and counts error
 * messages in one MessageManager that every manager in a test writes to. Faults are staged in
 * several ways: a directory or a /dev/full link placed where a save's .tmp file must go, a saved
 * profile cut to every shorter length, stale .tmp leftovers, and hand-built high-score files with
 * impossible counts. Each test then compares the files on disk with a snapshot, reloads, and
 * checks that errors were logged.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/files/FileManager.h"
#include "engine/files/TempFolder.h"
#include "engine/kernel/MessageManager.h"
#include "framework/HighScoresTable.h"
#include "game/Profile.h"
#include "game/ProfileManager.h"

using namespace Dewdrop;
namespace fs = std::filesystem;

namespace {

// Faults of the disk under the user's files: the game keeps running, says so in the log, and
// never loses a profile it has saved. Permission bits do not stop root, so unwritable places
// are made by putting a folder or /dev/full where the temporary file of a save must go.
class DiskFaultTest : public ::testing::Test {
protected:
    // Each call builds a fresh manager from whatever is on disk, so a test that reloads sees only
    // what was actually written, not what an earlier manager held in memory.
    std::unique_ptr<ProfileManager> Load() {
        return std::make_unique<ProfileManager>(nullptr, &log, user.path);
    }
    // Ann with some progress, saved and current; returns her file name.
    std::string SaveAnn() {
        // This manager is destroyed when SaveAnn returns, so every later Load has to read Ann back
        // from disk.
        auto manager = Load();
        auto* ann = static_cast<Profile*>(manager->CreateProfile(u"Ann"));
        ann->totalScore = 4200;
        ann->currentLevel = 3;
        EXPECT_TRUE(ann->Save());
        // Making Ann current before SaveList is what lets a later Load hand her back from
        // GetCurrentProfile.
        manager->SetCurrentProfile(ann);
        EXPECT_TRUE(manager->SaveList());
        return ann->GetFileName();
    }
    // Only Error-kind messages in the current frame's list are counted, and tests compare against
    // a count taken beforehand, because loading and saving may log errors of their own first.
    int Errors() {
        int count = 0;
        for (const auto& m : log.GetFrameMessages())
            count += m.kind == VarnelEngine::MessageKind::Error;
        return count;
    }
    // The path is emptied first so that a block left by the previous loop pass, or a real file,
    // cannot make create_symlink throw or create_directory do nothing.
    void Block(const std::string& name, bool full) {
        fs::remove_all(user / name);
        if (full)
            fs::create_symlink("/dev/full", user / name);
        else
            fs::create_directory(user / name);
    }
    TempFolder user;
    // One log shared by all the managers and tables a test creates, so Errors sees messages from
    // each of them.
    VarnelEngine::MessageManager log{"", "", "", false, false};
};

TEST_F(DiskFaultTest, FailedSavesOnAFullOrUnwritableDiskKeepTheSavedProfile) {
    // Both fault kinds run in one test, and each pass ends by deleting the profiles folder and
    // both list files so that the next SaveAnn starts from an empty folder.
    for (bool full : {true, false}) {
        SCOPED_TRACE(full ? "full disk" : "unwritable folder");
        const std::string file = SaveAnn();
        // Byte snapshots taken before the faults, to prove afterwards that the failed saves
        // touched nothing.
        const std::string saved = user.Read("profiles/" + file);
        const std::string list = user.Read("profiles.pmf");
        Block("profiles/" + file + ".tmp", full);
        Block("profiles.pmf.tmp", full);
        // A non-root user also gets a read-only profiles folder, so that new files such as Bob's
        // cannot be created in it either.
        if (!full && ::geteuid() != 0)
            ::chmod((user / "profiles").c_str(), 0555);

        auto manager = Load();
        ASSERT_EQ(manager->GetProfiles().size(), 1u);
        auto* ann = static_cast<Profile*>(manager->GetCurrentProfile());
        ASSERT_NE(ann, nullptr);
        const int errorsBefore = Errors();
        ann->totalScore = 9999;
        // Both saves must report failure because their .tmp paths are blocked.
        EXPECT_FALSE(ann->Save());
        EXPECT_FALSE(manager->SaveList());
        manager->CreateProfile(u"Bob");  // may fail to save; must not throw
        // At least one error for each of the two failed saves; Bob's creation may add more, hence
        // a lower bound rather than an exact count.
        EXPECT_GE(Errors(), errorsBefore + 2);

        ::chmod((user / "profiles").c_str(), 0755);
        EXPECT_EQ(user.Read("profiles/" + file), saved);
        EXPECT_EQ(user.Read("profiles.pmf"), list);
        auto again = Load();
        ASSERT_NE(again->GetCurrentProfile(), nullptr);
        // A reload still sees 4200, not the 9999 whose save failed.
        EXPECT_EQ(again->GetCurrentProfile()->totalScore, 4200);
        // remove_all deletes the blocking directory or link as well as real files.
        fs::remove_all(user / "profiles");
        fs::remove_all(user / "profiles.pmf.tmp");
        fs::remove(user / "profiles.pmf");
    }
}

TEST_F(DiskFaultTest, ProfileTruncatedAtEveryOffsetIsSkippedAndKeptOnDisk) {
    const std::string file = SaveAnn();
    const std::string whole = user.Read("profiles/" + file);
    {
        auto manager = Load();
        manager->CreateProfile(u"Bob");
    }
    // Every prefix of Ann's file is tried, from the empty file up to one byte short of the whole.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        user.Write("profiles/" + file, whole.substr(0, size));
        const int errorsBefore = Errors();
        auto manager = Load();
        ASSERT_EQ(manager->GetProfiles().size(), 1u) << size;
        EXPECT_EQ(manager->GetProfiles()[0]->GetName(), u"Bob");
        // Each skipped file must produce at least one new error.
        EXPECT_GT(Errors(), errorsBefore) << size;
        // The loader leaves the cut file at its cut size rather than deleting or rewriting it.
        EXPECT_EQ(user.Read("profiles/" + file).size(), size);
    }
    // Restoring the bytes brings Ann back, so the skip was caused only by the damage.
    user.Write("profiles/" + file, whole);
    EXPECT_EQ(Load()->GetProfiles().size(), 2u);
}

TEST_F(DiskFaultTest, CrashBetweenTemporaryFileAndRenameKeepsTheOldFile) {
    const std::string file = SaveAnn();
    const std::string saved = user.Read("profiles/" + file);
    // A newer save and a list save that never got renamed: one whole, one cut short.
    std::string newer = saved;
    // One byte near the end is changed so that the leftover differs from the real file.
    newer[newer.size() - 30] ^= 0x55;
    user.Write("profiles/" + file + ".tmp", newer);
    // The list's leftover keeps only its first 7 bytes.
    user.Write("profiles.pmf.tmp", user.Read("profiles.pmf").substr(0, 7));

    auto manager = Load();
    ASSERT_EQ(manager->GetProfiles().size(), 1u);  // the temporary file is no profile
    GameFramework::ProfileBase* ann = manager->GetCurrentProfile();
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(ann->totalScore, 4200);
    // Loading did not replace the real file with the leftover.
    EXPECT_EQ(user.Read("profiles/" + file), saved);

    // The next save goes through and replaces the leftovers.
    ann->totalScore = 5000;
    // A successful save writes its own .tmp over the leftover and renames it, so no .tmp files
    // remain afterwards.
    ASSERT_TRUE(ann->Save());
    ASSERT_TRUE(manager->SaveList());
    EXPECT_FALSE(user.Has("profiles/" + file + ".tmp"));
    EXPECT_FALSE(user.Has("profiles.pmf.tmp"));
    EXPECT_EQ(Load()->GetCurrentProfile()->totalScore, 5000);
}

TEST_F(DiskFaultTest, HighScoreFileWithAbsurdCountsBecomesAUsableTable) {
    // Writes v as four bytes, lowest byte first.
    auto u32 = [](std::uint32_t v) {
        std::string s;
        for (int i = 0; i < 4; ++i)
            s += static_cast<char>((v >> (8 * i)) & 0xFF);
        return s;
    };
    // One record: a fixed five-byte lead with the letter as its second byte, then score and
    // serial.
    auto entry = [&](char letter, std::uint32_t score, std::uint32_t serial) {
        return std::string{'\x02', letter, '\0', '\0', '\0'} + u32(score) + u32(serial);
    };
    // The header and body are prefixed with their total size, counting the prefix itself; with an
    // empty body, rest is 5 + 4 + 4 + 4 = 17 bytes and the prefix is 21.
    auto file = [&](std::uint32_t serial, std::uint32_t count, const std::string& body) {
        std::string rest = "GFHSF" + u32(100) + u32(serial) + u32(count) + body;
        return u32(static_cast<std::uint32_t>(rest.size() + 4)) + rest;
    };
    // Twelve valid records in falling score order: 'a' with 1200 down to 'l' with 100, serials 0
    // to 11.
    std::string twelve;
    for (int i = 0; i < 12; ++i)
        twelve += entry(static_cast<char>('a' + i), 100u * (12 - i), i);
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t entries;
    };
    // In "an entry out of order", 50 follows 10, so only the first record counts; the
    // twelve-record file is cut down to 10.
    const Case cases[] = {
        // The intact entries before the damage are kept.
        {"count far past the entries", file(2, 0xFFFFFFFFu, entry('a', 10, 0) + entry('b', 5, 1)),
         2},
        {"an entry out of order",
         file(3, 3, entry('a', 10, 0) + entry('b', 50, 1) + entry('c', 5, 2)), 1},
        {"a billion entries, none there", file(0, 1000000000u, ""), 0},
        {"more entries than the table holds", file(12, 12, twelve), 10},
        {"name longer than the file", file(1, 1, std::string("\xff", 1) + "ab"), 0},
        {"serial at its limit", file(0xFFFFFFFFu, 1, entry('a', 10, 0)), 1},
    };
    VarnelEngine::FileManager files("Data", nullptr, user.path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        user.Write(GameFramework::HighScoresTable::kFileName, c.bytes);
        // Cleared so that the "are damaged" search sees only this case's messages.
        log.ClearFrameMessages();
        GameFramework::HighScoresTable table(user.path, &files, &log);
        EXPECT_EQ(table.GetEntries().size(), c.entries);
        // Only these two cases load without the damage message: a table trimmed to fit, and a
        // serial at its maximum.
        const bool damaged = std::string(c.what) != "more entries than the table holds" &&
                             std::string(c.what) != "serial at its limit";
        bool logged = false;
        for (const auto& m : log.GetFrameMessages()) {
            logged |= m.text.find("are damaged") != std::string::npos;
        }
        EXPECT_EQ(logged, damaged);
        // Adding an entry forces a save, and reading it back must give the same number of entries,
        // so the rewritten file is well formed and within capacity.
        table.AddEntry(50, u"Zed");
        GameFramework::HighScoresTable reread(user.path, &files, &log);
        EXPECT_EQ(reread.GetEntries().size(), table.GetEntries().size());
        EXPECT_LE(reread.GetEntries().size(), reread.GetCapacity());
    }
}

TEST_F(DiskFaultTest, AHighScoreThatCannotBeSavedIsLoggedAndKeepsTheOldTable) {
    VarnelEngine::FileManager files("Data", nullptr, user.path);
    const std::string name = GameFramework::HighScoresTable::kFileName;
    for (bool full : {true, false}) {
        SCOPED_TRACE(full ? "full disk" : "unwritable folder");
        // The constructor and Ann's entry must save successfully, so any block left by the
        // previous pass is removed first.
        fs::remove_all(user / (name + ".tmp"));
        GameFramework::HighScoresTable table(user.path, &files, &log);
        table.AddEntry(10, u"Ann");
        const std::string saved = user.Read(name);
        Block(name + ".tmp", full);

        const int errorsBefore = Errors();
        // The entry is still returned even though its save fails.
        ASSERT_NE(table.AddEntry(500, u"Bob"), nullptr);
        // Exactly one error for the one failed save.
        ASSERT_EQ(Errors(), errorsBefore + 1);
        EXPECT_NE(log.GetFrameMessages().back().text.find(name), std::string::npos);
        EXPECT_EQ(table.GetEntries().front().name, u"Bob");  // kept for this session
        // symlink_status does not follow links, so this shows the real file was not replaced by
        // the blocking directory or link.
        ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(user / name)));
        EXPECT_EQ(user.Read(name), saved);
    }
}

}  // namespace
