/*
 * Tests the level catalogue. LevelManager pulls every text through a TextSource callback. It reads
 * the stage count, then each stage file as a level count followed by blocks of name, colour count,
 * environment and energy factor, and then each level's board file for its progress weight. The
 * tests serve text from an in-memory map and check derived values and navigation. They expect each
 * malformed or missing file to end in a FatalError whose reason is logged.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/files/FileManager.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"
#include "game/LevelManager.h"

using namespace Dewdrop;

namespace {

using Files = std::map<std::string, std::string>;

// The lambda holds its own copy of the map and throws a FileError naming the file, the same
// message the FileErrors test expects when a board file is removed.
GameFramework::LevelManagerBase::TextSource FromMap(const Files& files) {
    return [files](const std::string& name) {
        auto it = files.find(name);
        if (it == files.end())
            throw VarnelEngine::FileError("Failed to open \"" + name + "\" file");
        return it->second;
    };
}

// Three stages of 2, 1 and 1 levels; each board file's only number is its level's progress weight,
// so stage 0 weighs 2 + 3 = 5 and stage 1 weighs 0.
Files ThreeStages() {
    Files f;
    f["data\\levels\\stages_info.ini"] =
        "\xEF\xBB\xBF"
        "3\r\n";
    // Empty lines between values and a level block spread over several lines.
    f["data\\levels\\stage0.ini"] =
        "2\r\n\r\nmeadow_1\r\n3\r\n\r\n\r\nglade\r\n1.5\r\nmeadow_2\n4\nglade\n1.0\n";
    f["data\\levels\\stage1.ini"] = "1\r\nfen_1\r\n2\r\nfen\r\n0\r\n";
    // The text from // on is dropped but the space before it stays, giving the environment "brook
    // ".
    f["data\\levels\\stage2.ini"] = "1\r\nbrook_1\r\n5\r\nbrook // the stream\r\n0.75\r\n";
    f["data\\boards\\meadow_1.ini"] = "2\r\n";
    f["data\\boards\\meadow_2.ini"] = "3\n";
    f["data\\boards\\brook_1.ini"] = "5\r\n";
    f["data\\boards\\fen_1.ini"] = "0\r\n";
    return f;
}

}  // namespace

TEST(LevelManager, LoadsTheCatalogue) {
    VarnelEngine::MessageManager log("", "", "test", false, false);
    LevelManager levels(&log, FromMap(ThreeStages()));
    ASSERT_EQ(levels.GetStageCount(), 3u);
    EXPECT_EQ(levels.GetLevelCount(0), 2u);
    EXPECT_EQ(levels.GetLevelCount(1), 1u);
    const LevelRecord* first = levels.GetLevelRecord(0, 0);
    EXPECT_EQ(first->name, "meadow_1");
    // The camera name is the level name with _camera appended.
    EXPECT_EQ(first->cameraName, "meadow_1_camera");
    EXPECT_EQ(first->colorCount, 3);
    EXPECT_EQ(first->environmentName, "glade");
    EXPECT_FLOAT_EQ(first->energyFactor, 1.5f);
    EXPECT_EQ(first->progressWeight, 2);
    const LevelRecord* brook = levels.GetLevelRecord(2, 0);
    EXPECT_EQ(brook->stage, 2u);
    EXPECT_EQ(brook->environmentName, "brook ");
    EXPECT_EQ(levels.GetStageWeight(0), 5);
    EXPECT_EQ(levels.GetStageWeightUpTo(0, 0), 2);
    EXPECT_EQ(levels.GetStageWeightUpTo(0, 1), 5);
    // Share of stage 0 done through its level 0: 2 / 5 = 0.4.
    EXPECT_FLOAT_EQ(levels.GetStageFraction(0, 0), 0.4f);
    EXPECT_FLOAT_EQ(levels.GetStageFraction(1, 0), 1.0f);  // no weight: a full bar
    EXPECT_FLOAT_EQ(levels.GetLevelRecord(1, 0)->energyFactor, 0.0f);
    // The summary counts levels over all stages: 2 + 1 + 1 = 4.
    EXPECT_EQ(log.GetFrameMessages().back().text,
              "\nLevel Manager: Found 3 stages with 4 levels...\n");
}

TEST(LevelManager, NextLevelAndLastOfStageAndGame) {
    LevelManager levels(nullptr, FromMap(ThreeStages()));
    unsigned s, l;
    levels.NextLevel(0, 0, s, l);
    EXPECT_EQ(std::make_pair(s, l), std::make_pair(0u, 1u));
    levels.NextLevel(0, 1, s, l);
    EXPECT_EQ(std::make_pair(s, l), std::make_pair(1u, 0u));
    // The last level of the game has no successor, so NextLevel hands back the same position.
    levels.NextLevel(2, 0, s, l);
    EXPECT_EQ(std::make_pair(s, l), std::make_pair(2u, 0u));
    EXPECT_TRUE(levels.IsLastOfStage(0, 1));
    EXPECT_FALSE(levels.IsLastOfGame(0, 1));
    EXPECT_TRUE(levels.IsLastOfGame(2, 0));
    // Stage 1 holds only level 0, so level 1 is out of range and is not reported as last.
    EXPECT_FALSE(levels.IsLastOfStage(1, 1));
}

TEST(LevelManager, FileErrorsAreFatal) {
    struct Case {
        const char* file;
        const char* text;  // null: remove the file
        const char* message;
    } cases[] = {
        {"data\\levels\\stages_info.ini", "-2",
         "Incorrect stage count -2 in \"data\\levels\\stages_info.ini\" file"},
        {"data\\levels\\stage0.ini", "99999999",
         "Incorrect level count 99999999 in \"data\\levels\\stage0.ini\" file"},
        {"data\\levels\\stage2.ini", "1\r\nbrook_1\r\n5\r\n",
         "Failed to read a value from \"data\\levels\\stage2.ini\" file"},
        {"data\\boards\\meadow_2.ini", nullptr,
         "Failed to open \"data\\boards\\meadow_2.ini\" file"},
        // A catalogue without levels would start a level that does not exist.
        {"data\\levels\\stages_info.ini", "0",
         "No stages in \"data\\levels\\stages_info.ini\" file"},
        {"data\\levels\\stage1.ini", "0\r\n", "No levels in \"data\\levels\\stage1.ini\" file"},
        // An energy that is no number or negative loses the level on its first move.
        {"data\\levels\\stage2.ini", "1\r\nbrook_1\r\n5\r\nbrook\r\nnan\r\n",
         "Level \"brook_1\" in \"data\\levels\\stage2.ini\" file has an incorrect energy factor "
         "nan"},
        {"data\\levels\\stage2.ini", "1\r\nbrook_1\r\n5\r\nbrook\r\n-5\r\n",
         "Level \"brook_1\" in \"data\\levels\\stage2.ini\" file has an incorrect energy factor "
         "-5.000000"},
    };
    // Each case starts from the good catalogue and breaks a single file, so only that fault can
    // abort construction.
    for (const Case& c : cases) {
        Files files = ThreeStages();
        if (c.text) {
            files[c.file] = c.text;
        } else {
            files.erase(c.file);
        }
        VarnelEngine::MessageManager log("", "", "test", false, false);
        try {
            LevelManager levels(&log, FromMap(files));
            // Reaching this line means the constructor accepted a broken catalogue.
            ADD_FAILURE() << c.file;
        } catch (const VarnelEngine::FatalError&) {
            // The abort reason is the last message logged in the frame, prefixed with PROGRAM
            // ABORTING.
            EXPECT_EQ(log.GetFrameMessages().back().text,
                      std::string("PROGRAM ABORTING: ") + c.message + "\n");
        }
    }
}

TEST(LevelManager, ReadsThroughTheFileManager) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / "dewdrop_levels_test";
    // Clearing first keeps files left over from an earlier run from being read.
    fs::remove_all(root);
    fs::create_directories(root / "Data" / "levels");
    fs::create_directories(root / "Data" / "boards");
    auto write = [&root](const std::string& name, const std::string& text) {
        std::ofstream(root / "Data" / name, std::ios::binary) << text;
    };
    write("levels/stages_info.ini",
          "\xEF\xBB\xBF"
          "1");
    // Neither this file nor the board file ends in a line break, so the last value must be read up
    // to the end of input.
    write("levels/stage0.ini", "1\r\n\r\nfern\r\n4\r\nglade // scenery\r\n1.25");
    write("boards/fern.ini", "7");
    VarnelEngine::FileManager files("Data", nullptr, root.string());
    LevelManager levels(nullptr, LevelManager::FromFiles(files));
    ASSERT_EQ(levels.GetTotalLevelCount(), 1u);
    EXPECT_EQ(levels.GetLevelRecord(0, 0)->name, "fern");
    EXPECT_FLOAT_EQ(levels.GetLevelRecord(0, 0)->energyFactor, 1.25f);
    EXPECT_EQ(levels.GetLevelRecord(0, 0)->progressWeight, 7);
    fs::remove_all(root);
}
