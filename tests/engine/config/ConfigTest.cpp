/*
 * Checks the engine's configuration store: the variables and commands it registers, how Execute
 * parses a console-style line, how numbers are clamped or kept as text, and how Load, Save,
 * Unregister, reset_config and per-frame change flags behave. Each test builds a Config through
 * the fixture, which points it at a fresh temporary folder, so Load and Save read and write
 * Game.ini there. Values are observed through the Config's text and typed getters, or through
 * plain variables the test registers by address, which Config writes into and reads back from.
 * Frame-based behaviour is driven by calling Update and EndFrame in the order a game loop would.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "../files/TempFolder.h"
#include "engine/config/Config.h"
#include "engine/files/FileManager.h"
#include "engine/kernel/MessageManager.h"

using namespace VarnelEngine;

namespace {
// Members are built in declaration order, so dir exists with its path set before files is given
// that path. Moving dir below files would use it before it is constructed.
class ConfigTest : public ::testing::Test {
protected:
    // Make passes the video mode and the reset flag through and fixes the base name "Game", which
    // is why the saved file is Game.ini in the temporary folder.
    std::unique_ptr<Config> Make(const std::string& mode = "1024x768x32", bool resetMode = false) {
        return std::make_unique<Config>(mode, "Game", &log, &files, dir.path, resetMode, false,
                                        true);
    }
    std::string SavedText() { return dir.Read("Game.ini"); }

    TempFolder dir;
    MessageManager log{"", "", "test", false, false};
    FileManager files{"Data", &log, dir.path};
};
}  // namespace

TEST_F(ConfigTest, EngineVariablesStartAtTheirDefaults) {
    auto config = Make();
    EXPECT_EQ(config->GetValueText("v_mode"), "1024x768x32");
    EXPECT_EQ(config->GetValueText("v_fullscreen"), "1");
    EXPECT_EQ(config->GetValueText("v_gamma"), "1.000000");
    EXPECT_EQ(config->GetValueText("r_texture_anisotropy"), "1");
    EXPECT_EQ(config->GetValueText("v_max_render_height"), "2160");
    EXPECT_EQ(config->GetValueText("exit"), "");
    EXPECT_TRUE(config->IsReady("exit"));
    EXPECT_FALSE(config->IsReady("no_such_command"));  // unregistered looks fired
    EXPECT_EQ(config->GetPath(), dir.path + "\\Game.ini");
    std::vector<std::string> names;
    config->ListNames(names);
    // 23 counts the names the engine registers, variables and commands together, so registering
    // another engine name changes this number.
    EXPECT_EQ(names.size(), 23u);
    // An empty mode falls back to 800x600x32 rather than keeping the empty text.
    EXPECT_EQ(Make("")->GetValueText("v_mode"), "800x600x32");
}

TEST_F(ConfigTest, ExecuteHandlesNamesValuesAndCommands) {
    auto config = Make();
    struct Case {
        const char* line;
        int result;
        const char* name;
    };
    // Names match without regard to case and a leading backslash is dropped. A name with no value
    // returns NoValue and leaves the value alone. Text after a double backslash is ignored, so the
    // gamma line stores 0.5.
    const Case cases[] = {
        {"V_FullScreen 0", ConfigResult::Done, "v_fullscreen"},
        {"v_mode", ConfigResult::NoValue, "v_mode"},
        {"   ", ConfigResult::EmptyLine, ""},
        {"\\exit", ConfigResult::Done, "exit"},
        {"nothing 1", ConfigResult::Unregistered, "nothing"},
        {"v_gamma   0.5 \\\\ a comment", ConfigResult::Done, "v_gamma"},
        {"v_vsync yes", ConfigResult::Done, "v_vsync"},
    };
    for (const Case& c : cases) {
        // name starts as "?" so each case proves that Execute wrote it, including the empty name
        // for a blank line.
        std::string name = "?";
        EXPECT_EQ(config->Execute(c.line, &name), c.result) << c.line;
        EXPECT_EQ(name, c.name) << c.line;
    }
    EXPECT_FALSE(config->GetBool("v_fullscreen"));
    EXPECT_EQ(config->GetValueText("v_mode"), "1024x768x32");
    EXPECT_FALSE(config->IsReady("exit"));
    EXPECT_FLOAT_EQ(config->GetFloat("v_gamma"), 0.5f);
    // The text yes does not count as true.
    EXPECT_FALSE(config->GetBool("v_vsync"));

    // Executing a command clears its ready flag, even with trailing spaces after the name.
    // SetReady puts the flag back so the second Execute can be checked.
    config->SetReady("exit", true);
    EXPECT_EQ(config->Execute("exit   "), ConfigResult::Done);
    EXPECT_FALSE(config->IsReady("exit"));
}

TEST_F(ConfigTest, NumbersSaturateAndNonFiniteFloatsActAsTheDefault) {
    auto config = Make();
    int value = 0;
    float volume = 0;
    config->Register("t_int", ConfigType::Integer, "5", true, &value);
    config->Register("g_music_volume", ConfigType::Float, "0.370000", true, &volume);
    config->SetValue("t_int", "99999999999999");
    // 99999999999999 does not fit an int, so the bound variable saturates at 2147483647 instead of
    // wrapping.
    EXPECT_EQ(value, 2147483647);
    config->SetValue("g_music_volume", "0.37");
    // Float text is reformatted with six decimals, so 0.37 reads back as 0.370000.
    EXPECT_EQ(config->GetValueText("g_music_volume"), "0.370000");
    // 1e300 overflows a float just as inf does. In every case the bound value stays at the default
    // 0.37, while the raw text is kept for display.
    for (const char* text : {"nan", "inf", "-inf", "1e300"}) {
        config->SetValue("g_music_volume", text);
        EXPECT_FLOAT_EQ(volume, 0.37f) << text;
        EXPECT_EQ(config->GetValueText("g_music_volume"), text);
    }
    volume = 0.5f;  // the owner changes it: the kept text no longer applies
    EXPECT_EQ(config->GetValueText("g_music_volume"), "0.500000");
}

TEST_F(ConfigTest, LoadAppliesTheFileAndKeepsLinesForLaterRegistrations) {
    dir.Write("Game.ini",
              "V_FullScreen 0\r\nv_mode 800x600x16\r\ng_camera_type 2\r\ng_camera_type 3\r\n"
              "v_brightness 0.25\r\n");
    // Load matches names without regard to case and accepts CRLF line ends.
    auto config = Make();
    config->Load();
    EXPECT_EQ(config->GetValueText("v_fullscreen"), "0");
    EXPECT_EQ(config->GetValueText("v_brightness"), "0.250000");
    int width = 0, height = 0;
    config->GetVideoModeSize(width, height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    // g_camera_type is not registered yet, so its two lines wait as one pending entry keyed by
    // name. Registering the name consumes that entry.
    ASSERT_EQ(config->GetPendingLines().count("g_camera_type"), 1u);
    int cameraType = 0;
    config->Register("g_camera_type", ConfigType::Integer, "1", true, &cameraType);
    EXPECT_EQ(cameraType, 2);  // the first line for a name wins
    EXPECT_TRUE(config->GetPendingLines().empty());

    // With resetMode set, Load leaves v_mode at the mode given to the constructor, even though the
    // file still says 800x600x16.
    auto reset = Make("1024x768x32", true);
    reset->Load();
    EXPECT_EQ(reset->GetValueText("v_mode"), "1024x768x32");
}

// Only variables registered with the save flag set are written, sorted by name, as one "name
// value" line with CRLF each. Commands such as exit and the unsaved zz_unsaved are left out.
TEST_F(ConfigTest, SaveWritesSavedVariablesInNameOrderWithCrLf) {
    auto config = Make();
    float volume = 0;
    config->Register("g_music_volume", ConfigType::Float, "0.370000", true, &volume);
    config->Register("zz_unsaved", ConfigType::Integer, "4", false, nullptr);
    config->Save();
    EXPECT_EQ(SavedText(),
              "c_invert_mouse 0\r\ng_music_volume 0.370000\r\nr_show_faces_edges 0\r\n"
              "r_show_faces_normals 0\r\nr_show_mip_maps 0\r\nr_show_octree_nodes 0\r\n"
              "r_texture_anisotropy 1\r\nr_use_mip_mapping 1\r\nsc_take_screenshot_format 0\r\n"
              "v_brightness 1.000000\r\nv_contrast 1.000000\r\nv_fullscreen 1\r\n"
              "v_gamma 1.000000\r\nv_max_render_height 2160\r\nv_mode 1024x768x32\r\n"
              "v_vsync 1\r\n");
}

TEST_F(ConfigTest, DetachedVariablesKeepTheirLastValue) {
    auto config = Make();
    {
        float volume = 0;
        config->Register("g_sound_volume", ConfigType::Float, "0.480000", true, &volume);
        // Unregister reads the owner's current value, so 0.9 rather than the default 0.48 is kept
        // as text.
        volume = 0.9f;
        config->Unregister("g_sound_volume");
    }                                           // the owner is gone
    config->SetValue("g_sound_volume", "0.1");  // ignored while detached
    EXPECT_EQ(config->Execute("g_sound_volume 0.2"), ConfigResult::Unregistered);
    config->Save();
    EXPECT_NE(SavedText().find("g_sound_volume 0.900000\r\n"), std::string::npos);
    std::vector<std::string> names;
    config->ListNames(names);
    // A detached name still reaches the saved file but is left out of ListNames.
    EXPECT_EQ(std::count(names.begin(), names.end(), "g_sound_volume"), 0);

    float again = 0;
    // Registering again hands the kept 0.9 to the new variable instead of the default.
    config->Register("g_sound_volume", ConfigType::Float, "0.480000", true, &again);
    EXPECT_FLOAT_EQ(again, 0.9f);
}

TEST_F(ConfigTest, ResetConfigRestoresDefaultsInTheNextUpdate) {
    auto config = Make();
    config->Execute("v_mode 640x480x16");
    config->Execute("v_gamma 2");
    config->Execute("exit");
    // reset_config takes effect only in Update. Until then the values set above stay. Afterwards
    // the defaults are back, and commands already run, such as exit, are ready again.
    config->Execute("reset_config");
    EXPECT_EQ(config->GetValueText("v_mode"), "640x480x16");
    config->Update();
    EXPECT_EQ(config->GetValueText("v_mode"), "1024x768x32");
    EXPECT_EQ(config->GetValueText("v_gamma"), "1.000000");
    EXPECT_TRUE(config->IsReady("reset_config"));
    EXPECT_TRUE(config->IsReady("exit"));
}

TEST_F(ConfigTest, ChangeDetectionMarksOneFrame) {
    auto config = Make();
    bool cursor = true;
    // The final argument turns on change tracking, and a newly tracked variable starts marked as
    // changed.
    config->Register("ui_custom_cursor", ConfigType::Bool, "1", true, &cursor, true);
    EXPECT_TRUE(config->IsChanged("ui_custom_cursor"));  // starts marked
    // A mark lasts from the Update that notices the change until EndFrame, so the second Update
    // after EndFrame finds nothing new.
    config->Update();
    config->EndFrame();
    config->Update();
    EXPECT_FALSE(config->IsChanged("ui_custom_cursor"));
    config->Execute("ui_custom_cursor 0");
    config->Update();
    EXPECT_TRUE(config->IsChanged("ui_custom_cursor"));
    config->EndFrame();
    EXPECT_FALSE(config->IsChanged("ui_custom_cursor"));
}

// The test expects Save to write Game.ini.tmp and only then put it in place of Game.ini. Blocking
// the temporary path must therefore leave the old file and its contents where they were.
TEST_F(ConfigTest, AFailedSaveIsLoggedAndKeepsTheOldFile) {
    // The temporary file cannot be opened (a directory has its name), or it opens on a full
    // disk and only the flush at close fails.
    for (bool failsAtClose : {false, true}) {
        SCOPED_TRACE(failsAtClose ? "flush at close" : "open");
        // Each pass starts by removing whatever the previous pass left at the temporary path.
        std::filesystem::remove_all(dir / "Game.ini.tmp");
        dir.Write("Game.ini", "v_mode 800x600x32\r\n");
        auto config = Make();
        config->Load();
        config->Execute("v_mode 1280x960x32");
        if (failsAtClose) {
            std::filesystem::create_symlink("/dev/full", dir / "Game.ini.tmp");
        } else {
            std::filesystem::create_directories(dir / "Game.ini.tmp/blocker");
        }
        // Clearing first makes the last frame message the one Save logs.
        log.ClearFrameMessages();
        config->Save();
        // A save that took the temporary file for good would leave the device in its place.
        ASSERT_TRUE(
            std::filesystem::is_regular_file(std::filesystem::symlink_status(dir / "Game.ini")));
        EXPECT_EQ(dir.Read("Game.ini"), "v_mode 800x600x32\r\n");
        ASSERT_FALSE(log.GetFrameMessages().empty());
        EXPECT_EQ(log.GetFrameMessages().back().kind, MessageKind::Error);
        EXPECT_NE(log.GetFrameMessages().back().text.find("Game.ini"), std::string::npos);
    }
}

TEST(ConfigVideoMode, ParsesWidthHeightAndDepth) {
    struct Case {
        const char* text;
        bool ok;
        int width, height, bits;
    };
    const Case cases[] = {
        {"1024x768x32", true, 1024, 768, 32},
        {"1024x768", false, 640, 480, 16},
        {"", false, 640, 480, 16},
        {"abcxdefx32", false, 640, 480, 16},
        {"800x600x16", true, 800, 600, 16},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0, b = 0;
        // Text without three numeric fields fails, and a failed parse still sets the outputs to
        // 640x480x16.
        EXPECT_EQ(Config::ParseVideoMode(c.text, w, h, b), c.ok) << c.text;
        EXPECT_EQ(w, c.width) << c.text;
        EXPECT_EQ(h, c.height) << c.text;
        EXPECT_EQ(b, c.bits) << c.text;
    }
}
