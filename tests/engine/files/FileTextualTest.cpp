/*
 * Checks that FileTextual, fed bytes through a FileBinary, picks its encoding from a byte order
 * mark, splits words and lines, parses numbers with saturation, converts between narrow and wide
 * text, and writes lines ending in CR LF. TextFrom builds a reader over a byte string, Utf16
 * builds marked UTF-16 input, and Lines drains a file line by line. The narrow code page is set by
 * a static call, so the last value set stays in force after its test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TempFolder.h"
#include "engine/files/FileTextual.h"
#include "engine/kernel/Error.h"

using namespace VarnelEngine;

namespace {
std::unique_ptr<FileTextual> TextFrom(const std::string& bytes) {
    // Passes the string's data pointer and size to FileBinary, then moves that FileBinary into the
    // FileTextual, which owns it from then on.
    auto binary = std::make_unique<FileBinary>(bytes.data(), nullptr, "t.ini", false, false, true,
                                               static_cast<int>(bytes.size()));
    return std::make_unique<FileTextual>(nullptr, std::move(binary), false);
}

std::string Utf16(const std::u16string& text, bool bigEndian) {
    // Starts with the byte order mark for the chosen order, then writes each 16-bit unit as two
    // bytes; for example u'1' (0x0031) becomes 00 31 big-endian and 31 00 little-endian. Units are
    // copied as they are, so a lone surrogate can be written.
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t c : text) {
        char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
        out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    }
    return out;
}

std::vector<std::string> Lines(FileTextual& file) {
    std::vector<std::string> lines;
    std::string line;
    // With false, ReadString returns a whole line, and it returns false once no line is left,
    // which ends the loop.
    while (file.ReadString(line, false)) {
        lines.push_back(line);
    }
    return lines;
}
}  // namespace

TEST(FileTextual, ByteOrderMarksSelectTheEncoding) {
    struct Case {
        std::string bytes;
        int encoding;
    };
    const Case cases[] = {
        {"12 34", FileTextual::Narrow},
        {Utf16(u"12 34", true), FileTextual::Utf16BigEndian},
        {Utf16(u"12 34", false), FileTextual::Utf16LittleEndian},
        {"\xEF\xBB\xBF"
         "12 34",
         FileTextual::Utf8},
    };
    // Each encoding must yield the same two numbers; a third ReadInt past the last number yields
    // 0, and the file then reports that it is at its end.
    for (const Case& c : cases) {
        auto file = TextFrom(c.bytes);
        EXPECT_EQ(file->GetEncoding(), c.encoding);
        EXPECT_EQ(file->ReadInt(), 12);
        EXPECT_EQ(file->ReadInt(), 34);
        EXPECT_EQ(file->ReadInt(), 0);
        EXPECT_TRUE(file->IsAtEnd());
    }
    auto plain = TextFrom("ab cd");
    std::string word;
    ASSERT_TRUE(plain->ReadString(word, true));
    EXPECT_EQ(word, "ab");  // no mark: read from the first byte
}

TEST(FileTextual, LineEndingsCrLfAndCrLfReadAlike) {
    // Each ending, including the doubled one that makes an empty line, must give the same four
    // lines, so CR LF counts as a single break; the streamed size helps tell which ending failed.
    for (const char* ending : {"\r", "\n", "\r\n"}) {
        std::string e = ending;
        auto file = TextFrom("one" + e + "two" + e + e + "three");
        EXPECT_EQ(Lines(*file), (std::vector<std::string>{"one", "two", "", "three"})) << e.size();
    }
}

TEST(FileTextual, CommentsAndSeparatorsFollowTheWordRules) {
    // In word mode (true) a comment swallows the rest of its line and comes back as one empty
    // word; in line mode (false) the comment is cut off but the space before it stays. The final
    // CR LF ends the last line without giving an empty one.
    auto file = TextFrom("// heading words\nfirst  second // tail\nvalue // note\r\n");
    std::string word;
    ASSERT_TRUE(file->ReadString(word, true));
    EXPECT_EQ(word, "");  // the comment line is consumed as one empty word
    ASSERT_TRUE(file->ReadString(word, true));
    EXPECT_EQ(word, "first");
    ASSERT_TRUE(file->ReadString(word, true));
    EXPECT_EQ(word, "");  // the second space gives an empty word
    ASSERT_TRUE(file->ReadString(word, true));
    EXPECT_EQ(word, "second");
    ASSERT_TRUE(file->ReadString(word, true));
    EXPECT_EQ(word, "");  // "// tail"
    std::string line;
    ASSERT_TRUE(file->ReadString(line, false));
    EXPECT_EQ(line, "value ");  // a line keeps the space before its comment
    EXPECT_FALSE(file->ReadString(line, false));
    EXPECT_TRUE(file->IsAtEnd());
}

TEST(FileTextual, NumbersSkipEmptyWordsAndSaturate) {
    // The extra spaces and the tab must not yield zeros for ReadInt; 99999999999 clamps to the int
    // range at both ends, the word x1 reads as 0, and 1e400, beyond float range, reads as
    // infinity.
    auto file = TextFrom("  7   -3\t0.37 99999999999 -99999999999 x1 1e400");
    EXPECT_EQ(file->ReadInt(), 7);
    EXPECT_EQ(file->ReadInt(), -3);
    EXPECT_FLOAT_EQ(file->ReadFloat(), 0.37f);
    EXPECT_EQ(file->ReadInt(), 2147483647);
    // Written as a sum because 2147483648 does not fit in an int, so -2147483648 is not an int
    // literal.
    EXPECT_EQ(file->ReadInt(), -2147483647 - 1);
    EXPECT_EQ(file->ReadInt(), 0);
    EXPECT_TRUE(std::isinf(file->ReadFloat()));
}

TEST(FileTextual, WideAndNarrowTextConvert) {
    // UTF-16 text read narrow becomes UTF-8; UTF-8 text read wide becomes UTF-16.
    auto utf16 = TextFrom(Utf16(u"\u0410\u043D\u043D\u0430 \xD800x\r\n", false));
    std::string word;
    // Read narrow, the first UTF-16 word comes back as UTF-8, each of its four units taking two
    // bytes.
    ASSERT_TRUE(utf16->ReadString(word, true));
    EXPECT_EQ(word, "\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0");
    ASSERT_TRUE(utf16->ReadString(word, true));
    EXPECT_EQ(word, "?x");  // a lone surrogate cannot be expressed
    // The replacement with ? is recorded, so a caller can tell that the text lost a character.
    EXPECT_TRUE(utf16->HasLostCharacters());

    auto utf8 = TextFrom("\xEF\xBB\xBF\xD0\x90\xE2\x82\xAC\r\n");
    std::u16string wide;
    // The UTF-8 mark is dropped and each multi-byte sequence becomes one UTF-16 unit.
    ASSERT_TRUE(utf8->ReadWideString(wide));
    EXPECT_EQ(wide, u"\u0410\u20AC");

    // 8-bit text that is not UTF-8 is read in the language's code page.
    FileTextual::SetNarrowCodePage(1251);
    // Without a mark, these bytes are decoded through the code page set just before.
    auto cp1251 = TextFrom("\xC0\xED\xED\xE0");
    ASSERT_TRUE(cp1251->ReadWideString(wide));
    EXPECT_EQ(wide, u"\u0410\u043D\u043D\u0430");
    // SetNarrowCodePage is static, so this second value stays set after the test.
    FileTextual::SetNarrowCodePage(1252);
    auto cp1252 = TextFrom("caf\xE9 \x80");
    ASSERT_TRUE(cp1252->ReadWideString(wide));
    EXPECT_EQ(wide, u"caf\u00E9 \u20AC");
}

TEST(FileTextual, WritesBytesWithCrLf) {
    TempFolder dir;
    {
        // Created with a path and no data, it receives what FileTextual writes; the inner scope
        // ends the writer before the file is read back.
        auto binary =
            std::make_unique<FileBinary>(nullptr, nullptr, dir / "x.txt", true, false, false, 0);
        FileTextual file(nullptr, std::move(binary), true);
        file.WriteString("x");
        file.WriteNewLine();
    }  // committed by the destructor
    // WriteNewLine adds CR then LF after the text.
    EXPECT_EQ(dir.Read("x.txt"), "x\r\n");

    // Longer than the buffer.
    std::string line(3000, 'k');
    {
        auto binary =
            std::make_unique<FileBinary>(nullptr, nullptr, dir / "y.txt", true, false, false, 0);
        FileTextual file(nullptr, std::move(binary), true);
        file.WriteString(line);
        file.WriteNewLine();
        // Close is called explicitly here, and the result must match the destructor-only path
        // above.
        file.Close();
    }
    EXPECT_EQ(dir.Read("y.txt"), line + "\r\n");
}
