/*
 * Checks FileBinary reading and writing through three helpers that open a file for reading, open
 * one for writing, or read bytes held in a string. The reading tests cover when a file is loaded
 * whole into memory, short reads, clamped seeks and the length-prefixed narrow and wide string
 * layout. The writing tests cover the commit step: the old file stays untouched until Close or a
 * normal destruction commits, an exception or a disk error keeps the old contents, and no
 * save.dat.tmp is left behind. Every path comes from a TempFolder, so each test works in its own
 * folder.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <stdexcept>

#include "TempFolder.h"
#include "engine/files/FileBinary.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"

using namespace VarnelEngine;

namespace {
// loadWhole forces the whole file into memory whatever its size.
std::unique_ptr<FileBinary> OpenRead(const std::string& path, bool loadWhole = false) {
    return std::make_unique<FileBinary>(nullptr, nullptr, path, false, loadWhole, false, 0);
}
std::unique_ptr<FileBinary> OpenWrite(const std::string& path) {
    return std::make_unique<FileBinary>(nullptr, nullptr, path, true, false, false, 0);
}
// The sixth argument makes the file read the string's bytes, their count taken from the string;
// mem is the name used in error texts.
std::unique_ptr<FileBinary> FromMemory(const std::string& bytes) {
    return std::make_unique<FileBinary>(bytes.data(), nullptr, "mem", false, false, true,
                                        static_cast<int>(bytes.size()));
}
}  // namespace

TEST(FileBinary, FilesUpTo8MiBAreReadIntoMemoryLargerOnesAndOnDemandOnesStayOnDisk) {
    TempFolder dir;
    // A file of exactly kWholeLoadLimit bytes is still loaded, while one byte more keeps it on
    // disk; the last byte is z so tail reads can show the position.
    std::string exact(FileBinary::kWholeLoadLimit, 'a');
    exact.back() = 'z';
    dir.Write("exact.bin", exact);
    dir.Write("larger.bin", exact + "!");
    auto small = OpenRead(dir / "exact.bin");
    auto large = OpenRead(dir / "larger.bin");
    auto forced = OpenRead(dir / "larger.bin", true);
    // The extra true argument asks for on-demand reading, which keeps even a file within the limit
    // on disk.
    auto onDemand = std::make_unique<FileBinary>(nullptr, nullptr, dir / "exact.bin", false, false,
                                                 false, 0, true);
    EXPECT_TRUE(small->IsInMemory());
    EXPECT_FALSE(large->IsInMemory());
    EXPECT_TRUE(forced->IsInMemory());
    EXPECT_FALSE(onDemand->IsInMemory());
    // Origin 1 counts back from the end, so offset 1 is position size - 1, the last byte.
    ASSERT_TRUE(onDemand->Seek(1, 1));
    EXPECT_EQ(onDemand->ReadValue<char>(), 'z');
    // The disk-backed stream reads at the logical position.
    ASSERT_TRUE(large->Seek(2, 1));
    char tail[2];
    large->Read(2, tail);
    EXPECT_EQ(std::string(tail, 2), "z!");
}

TEST(FileBinary, ShortReadsReportOrRaiseAfterCopying) {
    auto file = FromMemory("0123456789");
    char out[4] = {'-', '-', '-', '-'};
    // With an out count the read stops at the end: 2 of 4 bytes are copied from position 8, and
    // the rest of out is untouched.
    int got = -1;
    file->Seek(8, 0);
    file->Read(4, out, &got);
    EXPECT_EQ(got, 2);
    EXPECT_EQ(std::string(out, 4), "89--");

    file->Seek(8, 0);
    char again[4] = {'-', '-', '-', '-'};
    try {
        // Without the count, the same short read still copies its two bytes and then throws,
        // leaving the position at the end, 10.
        file->Read(4, again);
        FAIL() << "a short read without the out value must raise";
    } catch (const FileError& error) {
        EXPECT_EQ(error.text, "Failed to read 4 bytes from \"mem\" file");
    }
    EXPECT_EQ(std::string(again, 4), "89--");
    EXPECT_EQ(file->GetPosition(), 10);
}

TEST(FileBinary, SeekFollowsItsOriginsAndNeverLeavesTheFile) {
    struct Case {
        int size, start, offset, origin, position;
        bool ok;
    };
    // Origin 0 counts from the start, 1 back from the end (position = size - offset) and 2 from
    // the current position; a target outside 0..size-1 is clamped into that range and Seek returns
    // false.
    const Case cases[] = {
        {100, 0, 0, 1, 99, false},    // from the end with 0: clamped to the last byte
        {100, 0, 10, 1, 90, true},    // from the end
        {100, 0, 101, 1, 0, false},   // beyond the start from the end
        {100, 0, 50, 0, 50, true},    // from the start
        {100, 50, 10, 2, 60, true},   // from the current position
        {100, 50, -60, 2, 0, false},  // never before the first byte
        {100, 0, -5, 0, 0, false},   {100, 0, 100, 0, 99, false},
        {0, 0, 0, 0, 0, false},  // an empty file stays at 0
        {0, 0, 0, 1, 0, false},
    };
    for (const Case& c : cases) {
        auto file = FromMemory(std::string(c.size, 'x'));
        // Each case first moves to its own start position, counted from the beginning.
        file->Seek(c.start, 0);
        EXPECT_EQ(file->Seek(c.offset, c.origin), c.ok)
            << c.size << " " << c.offset << " " << c.origin;
        EXPECT_EQ(file->GetPosition(), c.position) << c.size << " " << c.offset << " " << c.origin;
    }
}

TEST(FileBinary, StringsRoundTripInTheirBinaryLayout) {
    TempFolder dir;
    {
        auto file = OpenWrite(dir / "s.bin");
        // A narrow string is one count byte, which includes the terminator, then the bytes and a
        // zero: abc takes 1 + 3 + 1 = 5 bytes.
        file->WriteString("abc");
        // A wide string has the same kind of count in units, then 16-bit little-endian units
        // ending in a zero unit: 1 + 2 * 3 = 7 bytes.
        file->WriteWideString(u"\u0416z");
        file->WriteValue<std::int32_t>(-2);
        // Three hundred characters do not fit one count byte, and 254 come back, since a count
        // byte holds at most 255 including the terminator.
        file->WriteString(std::string(300, 'q'));
        file->Close();
    }
    std::string raw = dir.Read("s.bin");
    EXPECT_EQ(raw.substr(0, 5), std::string("\x04"
                                            "abc\0",
                                            5));
    EXPECT_EQ(raw.substr(5, 7), std::string("\x03\x16\x04z\0\0\0", 7));
    auto file = OpenRead(dir / "s.bin");
    std::string narrow;
    std::u16string wide;
    file->ReadString(narrow);
    file->ReadWideString(wide);
    EXPECT_EQ(narrow, "abc");
    EXPECT_EQ(wide, u"\u0416z");
    EXPECT_EQ(file->ReadValue<std::int32_t>(), -2);
    file->ReadString(narrow);
    EXPECT_EQ(narrow, std::string(254, 'q'));
}

TEST(FileBinary, ReadStringStopsAtTheFirstZeroAndFailsPastTheEnd) {
    // Count 4 covers a, b, zero and c, and the string ends at the zero; the last byte is read as a
    // count of 9 with no bytes left after it.
    auto file =
        FromMemory(std::string("\x04"
                               "ab\0c"
                               "\x09",
                               6));
    std::string text;
    file->ReadString(text);
    EXPECT_EQ(text, "ab");
    EXPECT_THROW(file->ReadString(text), FileError);
}

TEST(FileBinary, MissingFileRaisesTheOpenError) {
    TempFolder dir;
    try {
        // The error text quotes the full path.
        OpenRead(dir / "none.bin");
        FAIL();
    } catch (const FileError& error) {
        EXPECT_EQ(error.text, "Failed to open \"" + (dir / "none.bin") + "\" file");
    }
    EXPECT_THROW(OpenRead(dir.path), FileError);  // a folder is not a file
}

TEST(FileBinary, WritingReplacesTheOldFileOnlyWhenCommitted) {
    TempFolder dir;
    dir.Write("save.dat", "old");
    {
        // save.dat keeps its old contents while the new bytes are written.
        auto file = OpenWrite(dir / "save.dat");
        file->Write("new!", 4);
        EXPECT_EQ(dir.Read("save.dat"), "old");  // untouched until the commit
        file->Close();
    }
    EXPECT_EQ(dir.Read("save.dat"), "new!");
    EXPECT_FALSE(dir.Has("save.dat.tmp"));

    {
        auto file = OpenWrite(dir / "save.dat");
        file->Write("dest", 4);
    }  // a normal destruction commits too
    EXPECT_EQ(dir.Read("save.dat"), "dest");
}

TEST(FileBinary, AnExceptionDuringWritingKeepsTheOldFile) {
    TempFolder dir;
    dir.Write("save.dat", "old");
    // The exception unwinds through the writer's destructor, and that path leaves the old contents
    // and no temporary file.
    try {
        auto file = OpenWrite(dir / "save.dat");
        file->Write("half", 4);
        throw std::runtime_error("writer failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(dir.Read("save.dat"), "old");
    EXPECT_FALSE(dir.Has("save.dat.tmp"));
}

TEST(FileBinary, AFailedWriteKeepsTheOldFile) {
    TempFolder dir;
    dir.Write("save.dat", std::string(10, 'o'));
    // A file size limit makes the disk refuse bytes in the middle of the save.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // SIGXFSZ would end the process once the limit is passed; with it ignored, the write fails
    // with an error instead.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old;
    // 4096 bytes allow four of the ten 1000-byte chunks, so the fifth is refused partway through
    // the save.
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    bool raised = false;
    try {
        auto file = OpenWrite(dir / "save.dat");
        std::string chunk(1000, 'n');
        for (int i = 0; i < 10; ++i) {
            file->Write(chunk.data(), static_cast<int>(chunk.size()));
        }
        file->Close();
    } catch (const FileError&) {
        raised = true;
    }
    // The limit and the handler are restored before any check so that later writes run without the
    // limit.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_TRUE(raised);
    EXPECT_EQ(dir.Read("save.dat"), std::string(10, 'o'));
    EXPECT_FALSE(dir.Has("save.dat.tmp"));
}

TEST(FileBinary, WritingCanSeekBackAndReturnToTheEnd) {
    TempFolder dir;
    {
        auto file = OpenWrite(dir / "w.bin");
        file->Write("abcd", 4);
        // In write mode, Seek(1, 0) moves back to overwrite b with X.
        EXPECT_TRUE(file->Seek(1, 0));
        file->Write("X", 1);
        // Unlike reading, offset 0 from the end lands after the last byte here and returns true.
        EXPECT_TRUE(file->Seek(0, 1));  // back to the end
        file->Write("e", 1);
        EXPECT_EQ(file->GetSize(), 5);
        // A zero-length write changes nothing; the file stays 5 bytes.
        file->Write("", 0);
        file->Close();
    }
    EXPECT_EQ(dir.Read("w.bin"), "aXcde");
}
