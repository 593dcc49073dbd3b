/*
 * Tests profile storage. ProfileManager loads the .prf files in the user folder's profiles
 * directory plus the profiles.pmf list naming the current profile. It creates, renames and deletes
 * profiles and writes both kinds of file back. Bytes hand-makes little-endian files of size,
 * magic, version and fields, so the tests can compare saved bytes exactly, feed damaged input and
 * check which profiles are dropped and what is logged.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <limits>
#include <regex>

#include "engine/files/TempFolder.h"
#include "engine/kernel/MessageManager.h"
#include "engine/kernel/Random.h"
#include "framework/GameFile.h"
#include "game/LevelManager.h"
#include "game/Profile.h"
#include "game/ProfileManager.h"

using namespace Dewdrop;
using GameFramework::ProfileBase;
namespace fs = std::filesystem;

namespace {

// Little-endian byte builder for hand-made files.
struct Bytes {
    std::string data;
    Bytes& U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            data += static_cast<char>((v >> (8 * i)) & 0xFF);
        return *this;
    }
    Bytes& F32(float f) {
        std::uint32_t v;
        std::memcpy(&v, &f, 4);
        return U32(v);
    }
    Bytes& U8(int v) {
        data += static_cast<char>(v);
        return *this;
    }
    // A length byte counting the characters plus a terminator, each UTF-16 unit low byte first,
    // then two zero bytes; "Ann" takes 1 + 6 + 2 = 9 bytes.
    Bytes& Wide(const std::u16string& s) {
        U8(static_cast<int>(s.size() + 1));
        for (char16_t c : s) {
            data += static_cast<char>(c & 0xFF);
            data += static_cast<char>(c >> 8);
        }
        data += std::string(2, '\0');
        return *this;
    }
    // The leading size is 13 plus the body, which equals the whole file only for a five-character
    // magic, as both magics here are: 4 + 5 + 4 = 13.
    std::string File(const std::string& magic, std::uint32_t version) const {
        Bytes header;
        header.U32(static_cast<std::uint32_t>(13 + data.size()));
        header.data += magic;
        header.U32(version);
        return header.data + data;
    }
};

// Layout: name, a value 3, score 1500, current and best stage and level, a flag, a count of two
// foreign records of two integers and a float each, then a flag, two floats and twelve flag bytes,
// the last eight alternating 0 and 1.
std::string ProfileFile(const std::u16string& name, std::uint32_t version = 102,
                        std::uint32_t stage = 0, std::uint32_t level = 0) {
    Bytes b;
    b.Wide(name).U32(3).U32(1500).U32(stage).U32(level).U32(stage).U32(level).U8(1);
    b.U32(2).U32(7).U32(8).F32(0.5f).U32(9).U32(10).F32(0.25f);  // two foreign records
    b.U8(1).F32(0.4f).F32(0.6f);
    b.U8(0).U8(1).U8(0).U8(1);
    for (int i = 0; i < 8; ++i)
        b.U8(i % 2);
    return b.File("DWPRF", version);
}

// The list body is the current name and a record count; the optional record holds two integers, a
// name and an integer that must survive a load and save unchanged.
std::string ListFile(const std::u16string& current, bool withRecord = false) {
    Bytes b;
    b.Wide(current);
    if (withRecord) {
        b.U32(1).U32(4).U32(5).Wide(u"kept").U32(6);
    } else {
        b.U32(0);
    }
    return b.File("DWPMF", 100);
}

class ProfileManagerTest : public ::testing::Test {
protected:
    std::unique_ptr<ProfileManager> Load() {
        return std::make_unique<ProfileManager>(nullptr, &log, user.path);
    }
    std::vector<std::string> PrfFiles() const {
        std::vector<std::string> names;
        if (fs::exists(user / "profiles"))
            for (const auto& e : fs::directory_iterator(user / "profiles"))
                names.push_back(e.path().filename().string());
        // directory_iterator has no fixed order, so the names are sorted.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string Errors() const {
        std::string all;
        for (const auto& m : log.GetFrameMessages())
            if (m.kind == VarnelEngine::MessageKind::Error)
                all += m.text;
        return all;
    }
    TempFolder user;
    VarnelEngine::MessageManager log{"", "", "", false, false};
};

TEST_F(ProfileManagerTest, FileNamesAreDerivedFromTheNameWithTheSharedGenerator) {
    struct Case {
        std::u16string name;
        std::string stem;
    };
    // The expected stems show case lowered and spaces, digits, punctuation and non-ASCII letters
    // dropped; a name without letters leaves an empty stem.
    for (const Case& c :
         {Case{u"Ann Lee", "annlee"}, Case{u"12 34", ""}, Case{u"  Zoë-Q ", "zoq"}}) {
        TempFolder folder;
        VarnelEngine::SetRandomSeed(7);
        // Re-seeding to 7 before both the expectation and the manager repeats the random suffix:
        // digits are drawn until stem, underscore and digits make 16 characters, e.g. annlee_ plus
        // nine digits.
        std::string expected = c.stem + "_";
        while (expected.size() < 16)
            expected += static_cast<char>('0' + VarnelEngine::Random() % 10);
        VarnelEngine::SetRandomSeed(7);
        auto manager = std::make_unique<ProfileManager>(nullptr, &log, folder.path);
        ProfileBase* profile = manager->CreateProfile(c.name);
        EXPECT_EQ(profile->GetFileName(), expected + ".prf");
        EXPECT_TRUE(folder.Has("profiles/" + expected + ".prf"));
        EXPECT_EQ(profile->GetName(), ProfileBase::NormalizeName(c.name));
    }
}

TEST_F(ProfileManagerTest, NewProfileAndListHaveTheirExactSizes) {
    auto manager = Load();
    ProfileBase* ann = manager->CreateProfile(u"Ann");
    // 72 bytes is the ProfileFile layout for Ann with no foreign records: 13 header, 9 name, 24
    // for six integers, 1 flag, 4 count, 1 flag, 8 for two floats and 12 flag bytes.
    EXPECT_EQ(fs::file_size(user / ("profiles/" + ann->GetFileName())), 72u);
    // Creating does not change the current profile; the list names none yet.
    EXPECT_EQ(manager->GetCurrentProfile(), nullptr);
    EXPECT_EQ(user.Read("profiles.pmf"), ListFile(u""));
    manager->SetCurrentProfile(ann);
    ASSERT_TRUE(manager->SaveList());
    // Header 13, name "Ann" 9 and a record count of 4 bytes make 26.
    EXPECT_EQ(fs::file_size(user / "profiles.pmf"), 26u);

    auto* profile = static_cast<Profile*>(ann);
    EXPECT_EQ(profile->carriedValue, 3);
    EXPECT_TRUE(profile->introductionPending && profile->firstCompletionPending);
    EXPECT_FALSE(profile->relaxMode);
}

TEST_F(ProfileManagerTest, ExistingNamesAreFoundCaseInsensitively) {
    auto manager = Load();
    ProfileBase* first = manager->CreateProfile(u"Ann Lee");
    // Trimming and case-insensitive matching return the existing profile instead of writing a
    // second file.
    EXPECT_EQ(manager->CreateProfile(u"  ann lee "), first);
    EXPECT_EQ(PrfFiles().size(), 1u);

    ProfileBase* bob = manager->CreateProfile(u"Bob");
    // The first argument is the new name; renaming Bob to another profile's name leaves Bob
    // unchanged.
    manager->RenameProfile(u"ANN LEE", u"Bob");
    EXPECT_EQ(bob->GetName(), u"Bob");
    manager->RenameProfile(u"Carl", u"Bob");
    EXPECT_EQ(bob->GetName(), u"Carl");
    EXPECT_EQ(manager->GetProfiles()[1].get(), bob) << "the list stays sorted";
}

TEST_F(ProfileManagerTest, ALongStemNeverOverwritesAnotherProfilesFile) {
    auto manager = Load();
    // A 16-letter stem already fills the file name, so the first file gets no digits, and the
    // second must add a suffix instead of reusing the stem.
    ProfileBase* first = manager->CreateProfile(u"Abcdefghijklmnop");
    EXPECT_EQ(first->GetFileName(), "abcdefghijklmnop.prf");
    std::string before = user.Read("profiles/abcdefghijklmnop.prf");
    ProfileBase* second = manager->CreateProfile(u"Abcdefghijklmnop 2");
    EXPECT_NE(second->GetFileName(), first->GetFileName());
    EXPECT_TRUE(
        std::regex_match(second->GetFileName(), std::regex("abcdefghijklmnop_[0-9]+\\.prf")));
    EXPECT_EQ(user.Read("profiles/abcdefghijklmnop.prf"), before);
    EXPECT_EQ(PrfFiles().size(), 2u);
}

TEST_F(ProfileManagerTest, DeletingTheCurrentProfileMakesTheFirstCurrent) {
    auto manager = Load();
    manager->CreateProfile(u"carl");
    manager->CreateProfile(u"Bob");
    manager->CreateProfile(u"ann");
    manager->SetCurrentProfile(manager->FindProfile(u"carl"));
    // After the current profile goes, the first in sorted order, ann, becomes current and the list
    // on disk is rewritten to name it.
    manager->DeleteProfile(u"CARL");
    EXPECT_EQ(manager->GetCurrentProfile()->GetName(), u"ann");
    EXPECT_EQ(PrfFiles().size(), 2u);
    EXPECT_EQ(user.Read("profiles.pmf"), ListFile(u"ann"));
    manager->DeleteProfile(u"nobody");
    manager->DeleteProfile(u"ann");
    manager->DeleteProfile(u"bob");
    EXPECT_EQ(manager->GetCurrentProfile(), nullptr);
    EXPECT_TRUE(PrfFiles().empty());
    EXPECT_EQ(user.Read("profiles.pmf"), ListFile(u""));
}

TEST_F(ProfileManagerTest, LoadsFilesKeepsForeignRecordsAndWritesThemBack) {
    std::string original = ProfileFile(u"Dora");
    user.Write("profiles/dora_123456789012.prf", original);
    // The list says DORA while the file holds Dora; the current profile is still found because
    // names match case-insensitively.
    std::string list = ListFile(u"DORA", true);
    user.Write("profiles.pmf", list);
    auto manager = Load();
    auto* dora = static_cast<Profile*>(manager->GetCurrentProfile());
    ASSERT_NE(dora, nullptr);
    EXPECT_EQ(dora->GetName(), u"Dora");
    EXPECT_EQ(dora->totalScore, 1500);
    // The two foreign records' floats add to 0.5 + 0.25 = 0.75.
    EXPECT_FLOAT_EQ(dora->GetLevelRecordSum(), 0.75f);
    EXPECT_FLOAT_EQ(dora->musicVolume, 0.4f);
    EXPECT_TRUE(dora->relaxOfferPending);
    EXPECT_FALSE(dora->relaxMode);
    EXPECT_TRUE(dora->lessonPending[1] && !dora->lessonPending[0]);
    EXPECT_FALSE(dora->IsCreatedThisRun());
    ASSERT_TRUE(dora->Save());
    ASSERT_TRUE(manager->SaveList());
    // Saving an unchanged profile reproduces the file byte for byte, foreign records included.
    EXPECT_EQ(user.Read("profiles/dora_123456789012.prf"), original);
    EXPECT_EQ(user.Read("profiles.pmf"), ListFile(u"Dora", true));
}

TEST_F(ProfileManagerTest, DamagedFilesAreLoggedAndLeftOut) {
    user.Write("profiles/old.prf", ProfileFile(u"Old", 101));
    std::string bad = ProfileFile(u"Bad");
    // Byte 4, right after the four-byte size, is the first character of the magic.
    bad[4] = 'X';
    user.Write("profiles/bad.prf", bad);
    // A record count far beyond the bytes left.
    Bytes huge;
    // At 12 bytes per record, 0x40000000 records would need about 12 GiB.
    huge.Wide(u"Huge").U32(3).U32(0).U32(0).U32(0).U32(0).U32(0).U8(0).U32(0x40000000);
    user.Write("profiles/huge.prf", huge.File("DWPRF", 102));
    // A size and only part of the magic: the header is cut short.
    user.Write("profiles/short.prf", std::string("\x05\0\0\0DW", 6));
    user.Write("profiles/good.prf", ProfileFile(u"Good"));
    // The list names a profile that is gone.
    user.Write("profiles.pmf", ListFile(u"Gone"));

    auto manager = Load();
    // Only good.prf loads; the missing current name falls back to it, and the list on disk is
    // rewritten.
    ASSERT_EQ(manager->GetProfiles().size(), 1u);
    EXPECT_EQ(manager->GetCurrentProfile()->GetName(), u"Good");
    std::string errors = Errors();
    std::string oldPath = user.path + "\\profiles\\old.prf";
    EXPECT_NE(
        errors.find("Error: Incorrect \"" + oldPath + "\" format version (101), current is 102!"),
        std::string::npos)
        << errors;
    EXPECT_NE(
        errors.find("Error: Incorrect + \"" + user.path + "\\profiles\\bad.prf\" file format!"),
        std::string::npos)
        << errors;
    EXPECT_NE(errors.find("huge.prf"), std::string::npos);
    EXPECT_TRUE(user.Has("profiles/old.prf")) << "damaged files stay on disk";
    EXPECT_EQ(user.Read("profiles.pmf"), ListFile(u"Good"));
}

TEST_F(ProfileManagerTest, FieldsNoGameCanReachMarkTheProfileDamaged) {
    struct Fields {
        std::int32_t score = 1500;
        std::uint32_t current[2] = {0, 0};
        std::uint32_t best[2] = {0, 0};
        float music = 0.4f;
    };
    // Same layout as ProfileFile, but with no foreign records and all eight final flags set, so
    // each case differs only in its named field.
    auto file = [](const Fields& f) {
        Bytes b;
        b.Wide(u"Zed").U32(3).U32(std::uint32_t(f.score)).U32(f.current[0]).U32(f.current[1]);
        b.U32(f.best[0]).U32(f.best[1]).U8(0).U32(0).U8(1).F32(f.music).F32(0.6f);
        b.U8(0).U8(1).U8(0).U8(1);
        for (int i = 0; i < 8; ++i)
            b.U8(1);
        return b.File("DWPRF", 102);
    };
    struct Case {
        const char* what;
        Fields fields;
    };
    std::vector<Case> cases(5);
    cases[0] = {"negative score", {}};
    cases[0].fields.score = -2147000000;
    cases[1] = {"position bytes", {}};
    cases[1].fields.current[0] = cases[1].fields.best[0] = 0x7A3F0000u;
    cases[2] = {"best level bytes", {}};
    cases[2].fields.best[1] = 0xFFFFFFF0u;
    cases[3] = {"volume", {}};
    cases[3].fields.music = std::numeric_limits<float>::quiet_NaN();
    cases[4] = {"loud", {}};
    cases[4].fields.music = 5.0f;
    for (const Case& c : cases) {
        // Clearing the log limits each case's error search to its own load.
        log.ClearFrameMessages();
        const std::string damaged = file(c.fields);
        user.Write("profiles/zed.prf", damaged);
        user.Write("profiles.pmf", ListFile(u"Zed"));
        {
            // The inner scope destroys the manager before the file is read again, so a write at
            // shutdown would also show in the check below.
            auto manager = Load();
            EXPECT_TRUE(manager->GetProfiles().empty()) << c.what;
            EXPECT_NE(Errors().find("Damaged profile \"" + user.path + "\\profiles\\zed.prf\": "),
                      std::string::npos)
                << c.what << ": " << Errors();
            // A new profile of the same name gets a file of its own.
            ProfileBase* again = manager->CreateProfile(u"Zed");
            // The damaged file keeps its name taken, so the new profile gets a different file.
            EXPECT_NE(again->GetFileName(), "zed.prf");
        }
        EXPECT_EQ(user.Read("profiles/zed.prf"), damaged) << c.what << ": the file was written";
        fs::remove_all(user / "profiles");
    }
    // The same fields in range load.
    user.Write("profiles/zed.prf", file(Fields{}));
    // The in-range defaults load, so each rejection above comes from the changed field alone.
    EXPECT_EQ(Load()->GetProfiles().size(), 1u);
}

TEST_F(ProfileManagerTest, AFailedSaveIsLoggedAndKeepsTheOldFile) {
    auto manager = Load();
    ProfileBase* ann = manager->CreateProfile(u"Ann");
    std::string before = user.Read("profiles/" + ann->GetFileName());
    // The temporary file cannot be created where a folder of its name stands.
    fs::create_directories(user / ("profiles/" + ann->GetFileName() + ".tmp"));
    ann->totalScore = 99;
    // Save reports the failure by returning false and logs an error naming the file.
    EXPECT_FALSE(ann->Save());
    EXPECT_NE(Errors().find(ann->GetFileName()), std::string::npos);
    // The old file stays as it was when the new one could not be written.
    EXPECT_EQ(user.Read("profiles/" + ann->GetFileName()), before);
}

TEST_F(ProfileManagerTest, PositionsAreClampedIntoTheCatalogue) {
    std::map<std::string, std::string> files{
        {"data\\levels\\stages_info.ini", "2"},
        {"data\\levels\\stage0.ini", "2\na\n3\ne\n1\nb\n3\ne\n1\n"},
        {"data\\levels\\stage1.ini", "1\nc\n3\ne\n1\n"},
        {"data\\boards\\a.ini", "1"},
        {"data\\boards\\b.ini", "1"},
        {"data\\boards\\c.ini", "1"}};
    // Stage 0 holds levels a and b, stage 1 only c, each of weight 1.
    LevelManager levels(&log, [&](const std::string& name) { return files.at(name); });
    struct Case {
        std::uint32_t stage, level, wantStage, wantLevel;
    };
    // An in-range (0,1) stays; (0,5) becomes (0,1), the stage's last level; (7,0) becomes (1,0),
    // the last stage; (1,3) becomes (1,0).
    for (const Case& c : {Case{0, 1, 0, 1}, Case{0, 5, 0, 1}, Case{7, 0, 1, 0}, Case{1, 3, 1, 0}}) {
        Profile profile(&log, user.path);
        profile.currentStage = profile.bestStage = c.stage;
        profile.currentLevel = profile.bestLevel = c.level;
        profile.ClampPositions(levels);
        EXPECT_EQ(profile.currentStage, c.wantStage);
        EXPECT_EQ(profile.currentLevel, c.wantLevel);
        EXPECT_EQ(profile.bestStage, c.wantStage);
        EXPECT_EQ(profile.bestLevel, c.wantLevel);
    }
}

}  // namespace
