/*
 * Tests how the text manager reads key files. A bracketed key line is followed by one text line;
 * comments, blank lines, duplicate keys and orphan lines are handled as checked below. Files
 * loaded later override earlier keys, and unknown keys read as UNKNOWN.
 */
#include <gtest/gtest.h>

#include "tests/engine/gui/GUITestSupport.h"

using namespace GUITest;

namespace {

class GUITextManagerTest : public ::testing::Test, public GUIFixture {};

TEST_F(GUITextManagerTest, KeyLineRules) {
    Put("data/ui/texts/en/common.ini",
        "// header comment\n"
        "   [MAIN_MENU_START]   \n"
        "\n"
        "// only a comment\n"
        "  Start game  \n"
        "[]\n"
        "empty key\n"
        "[\n"
        "not a key\n"
        "[FIRST]\n"
        "[SECOND]\n"
        "text of second\n"
        "[WITH COMMENT]\n"
        "Hello // cut\n"
        "[DUP]\n"
        "one\n"
        "[DUP]\n"
        "two\n"
        "[LAST]\n");
    texts.LoadFile("data\\ui\\texts\\en\\common.ini");
    // The key line is trimmed but the text keeps its outer spaces, and the blank and comment lines
    // in between are skipped.
    EXPECT_EQ(texts.GetText("MAIN_MENU_START"), u"  Start game  ");
    EXPECT_EQ(texts.GetText(""), u"empty key");
    // The line after a key is taken as its text even when it looks like a key, so SECOND never
    // becomes a key and "text of second" is left over.
    EXPECT_EQ(texts.GetText("FIRST"), u"[SECOND]");
    EXPECT_FALSE(texts.HasText("SECOND"));
    EXPECT_EQ(texts.GetText("WITH COMMENT"), u"Hello ");
    EXPECT_EQ(texts.GetText("DUP"), u"two");
    EXPECT_FALSE(texts.HasText("LAST"));
    // Five keys: MAIN_MENU_START, the empty key, FIRST, WITH COMMENT and DUP; "[" and "not a key"
    // add none, and LAST has no text line.
    EXPECT_EQ(texts.GetCount(), 5u);
}

TEST_F(GUITextManagerTest, IndexedLookupUnknownAndLaterFilesOverride) {
    Put("data/a.ini", "[DELETE_PROFILE_TEXT_2]\nSure?\n[CANCEL]\nCancel\n");
    Put("data/b.ini", "\xEF\xBB\xBF[CANCEL]\nAbbrechen \xC3\xBC\n");
    texts.LoadFile("data\\a.ini");
    texts.LoadFile("data\\b.ini");
    // The index is appended to the key, DELETE_PROFILE_TEXT_ plus 2; −1 uses the key as it is, and
    // the later file's CANCEL wins.
    EXPECT_EQ(texts.GetText("DELETE_PROFILE_TEXT_", 2), u"Sure?");
    EXPECT_EQ(texts.GetText("CANCEL", -1), u"Abbrechen \u00FC");
    EXPECT_EQ(texts.GetText("NOPE"), u"UNKNOWN");
    // Keys are case-sensitive.
    EXPECT_EQ(texts.GetText("cancel"), u"UNKNOWN");
}

TEST_F(GUITextManagerTest, MissingFileIsLoggedAndAddsNothing) {
    texts.LoadFile("data\\ui\\texts\\en\\missing.ini");
    EXPECT_EQ(texts.GetCount(), 0u);
    EXPECT_FALSE(log.GetFrameMessages().empty());
}

}  // namespace
