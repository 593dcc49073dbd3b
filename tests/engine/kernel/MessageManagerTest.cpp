/*
 * Checks the HTML log writer through the file it writes: the banners, colours and line breaks for
 * each kind of message, the throw from Fatal, a disabled log, reopen-per-message mode, folder
 * creation, and the static colour, date and path helpers. Each test gets a temporary folder named
 * from gtest's random seed and the test name, removed before and after. Read loads Test.html, and
 * Body cuts out the part between the two banners. The constructor takes the folder, the log name,
 * the application name, whether to write a file and whether to reopen it for each message.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"

using namespace VarnelEngine;
namespace fs = std::filesystem;

namespace {

class MessageManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder =
            fs::temp_directory_path() /
            ("dewdrop_log_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string Read() const {
        std::ifstream in(folder / "Test.html", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The file minus the two banners, whose dates vary.
    std::string Body() const {
        std::string all = Read();
        const std::string headEnd = " ========<BR><BR></FONT>";
        std::size_t start = all.find(headEnd);
        std::size_t end = all.find("<FONT color=\"#FFFFFF\"><BR>======== </FONT>");
        // Returning "<malformed>" when either banner is absent makes the comparison fail with a
        // readable value instead of slicing at npos.
        if (start == std::string::npos || end == std::string::npos) {
            return "<malformed>";
        }
        start += headEnd.size();
        return all.substr(start, end - start);
    }

    fs::path folder;
};

TEST_F(MessageManagerTest, WritesHeaderAndFooterAsOneLineOfHtml) {
    { MessageManager log(folder.string(), "Test", "Dewdrop", true, false); }
    std::string text = Read();
    EXPECT_EQ(text.rfind("<HTML><HEAD><TITLE>Dewdrop Log</TITLE></HEAD><BODY bgcolor=\"#000000\">"
                         "<FONT color=\"#FFFFFF\"><FONT color=\"#FFFFFF\">======== </FONT>"
                         "<FONT color=\"#00FF00\">Dewdrop Log: ",
                         0),
              0u);
    EXPECT_NE(text.find("</FONT><FONT color=\"#FFFFFF\"> ========<BR><BR></FONT>"
                        "<FONT color=\"#FFFFFF\"><BR>======== </FONT><FONT color=\"#00FF00\">"
                        "Dewdrop Log end: "),
              std::string::npos);
    EXPECT_TRUE(
        text.ends_with("</FONT><FONT color=\"#FFFFFF\"> ========<BR></FONT></FONT>"
                       "</BODY></HTML>"));
    // The whole log is a single line: newlines in messages become <BR> tags.
    EXPECT_EQ(text.find('\n'), std::string::npos);
}

TEST_F(MessageManagerTest, KindsGetTheirColoursAndLineBreaks) {
    {
        MessageManager log(folder.string(), "Test", "Dewdrop", true, false);
        log.Message("...Creating window");
        // Each newline turns into <BR> and separate-lines mode adds one at the end, so "a\n\nb" is
        // written a<BR><BR>b<BR>.
        log.Message("a\n\nb");
        log.Warning("Failed to set the buffered mode, switching to the immediate mode");
        log.Error("Bad file");
        // Without separate lines a message gets no trailing break and a warning loses its leading
        // and extra trailing breaks, as the x and Warning: w!<BR> at the end of Body show.
        log.SetSeparateLines(false);
        log.Message("x");
        log.Warning("w");
        // All six calls reach the frame list in order, each with its text decorated for its kind.
        ASSERT_EQ(log.GetFrameMessages().size(), 6u);
        EXPECT_EQ(log.GetFrameMessages()[2].kind, MessageKind::Warning);
        EXPECT_EQ(log.GetFrameMessages()[2].text,
                  "\nWarning: Failed to set the buffered mode, switching to the immediate "
                  "mode!\n\n");
    }
    EXPECT_EQ(Body(),
              "...Creating window<BR>"
              "a<BR><BR>b<BR>"
              "<FONT color=\"#7F7F7F\"><BR>Warning: Failed to set the buffered mode, switching "
              "to the immediate mode!<BR><BR></FONT>"
              "<FONT color=\"#FF0000\"><BR>Error: Bad file!<BR><BR></FONT>"
              "x"
              "<FONT color=\"#7F7F7F\">Warning: w!<BR></FONT>");
}

TEST_F(MessageManagerTest, FatalLogsThenThrowsTheBareText) {
    MessageManager log(folder.string(), "Test", "Dewdrop", true, false);
    try {
        // Fatal prefixes the logged copy with PROGRAM ABORTING: and ends it with a newline, but
        // throws only the text it was given.
        log.Fatal("Failed to create window");
        FAIL() << "Fatal returned";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.text, "Failed to create window");
    }
    ASSERT_EQ(log.GetFrameMessages().size(), 1u);
    EXPECT_EQ(log.GetFrameMessages()[0].kind, MessageKind::Fatal);
    EXPECT_EQ(log.GetFrameMessages()[0].text, "PROGRAM ABORTING: Failed to create window\n");
}

TEST_F(MessageManagerTest, DisabledLogWritesNothingButKeepsFrameMessages) {
    // With writing off no file is created, yet the frame list still collects messages and Fatal
    // still throws.
    MessageManager log(folder.string(), "Test", "Dewdrop", false, false);
    log.Message("m");
    log.Error("e");
    EXPECT_EQ(log.GetFrameMessages().size(), 2u);
    EXPECT_THROW(log.Fatal("f"), FatalError);
    EXPECT_FALSE(fs::exists(folder / "Test.html"));
    log.ClearFrameMessages();
    EXPECT_TRUE(log.GetFrameMessages().empty());
}

TEST_F(MessageManagerTest, ReopenModeLeavesEveryMessageOnDisk) {
    // Reopen mode closes the file after each message, so Read sees every line while the manager is
    // still alive.
    MessageManager log(folder.string(), "Test", "Dewdrop", true, true);
    log.Message("first");
    EXPECT_FALSE(log.IsFileOpen());
    EXPECT_NE(Read().find("first<BR>"), std::string::npos);
    log.Warning("second");
    EXPECT_NE(Read().find("Warning: second!"), std::string::npos);
}

TEST_F(MessageManagerTest, CreatesTheMissingLogFolder) {
    fs::path nested = folder / "a" / "b";
    { MessageManager log(nested.string(), "", "Named", true, false); }
    EXPECT_TRUE(fs::exists(nested / "Named.html"));
}

TEST(MessageManagerStatic, ColoursDatesAndPaths) {
    EXPECT_EQ(MessageManager::ColorToHtml({1, 1, 1}), "#FFFFFF");
    // Components run from 0 to 1, are scaled by 255 and are truncated: 0.5 gives 127.5, written
    // 7F.
    EXPECT_EQ(MessageManager::ColorToHtml({0.5f, 0.5f, 0.5f}), "#7F7F7F");
    EXPECT_EQ(MessageManager::ColorToHtml({1, 0, 0}), "#FF0000");

    std::tm t{};
    t.tm_wday = 2;
    t.tm_mon = 11;
    t.tm_mday = 9;
    t.tm_hour = 1;
    t.tm_min = 14;
    t.tm_sec = 0;
    // std::tm counts years from 1900 and months from 0, so 108 and 11 are 2008 and December; the
    // day is padded to two digits.
    t.tm_year = 108;
    EXPECT_EQ(MessageManager::DateText(t), "Tue Dec 09 01:14:00 2008");

    // The folder and the file name are joined with a backslash, even after a forward-slash folder.
    EXPECT_EQ(MessageManager::LogPath("/var/logs", "Game", "App"), "/var/logs\\Game.html");
    EXPECT_EQ(MessageManager::LogPath("C:\\Logs", "", "App"), "C:\\Logs\\App.html");
    // A relative folder gets a prefix put before it, while an empty folder adds no logs component.
    EXPECT_TRUE(MessageManager::LogPath("logs", "Game", "App").ends_with("\\logs\\Game.html"));
    EXPECT_EQ(MessageManager::LogPath("", "Game", "App").find("logs"), std::string::npos);
}

}  // namespace
