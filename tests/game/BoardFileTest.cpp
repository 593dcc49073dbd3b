/*
 * Tests the board file format. Write and Parse must round-trip every cell field. Parse must reject
 * damaged bytes with a FileError whose text names the file, and must clamp unknown cell types
 * while logging a warning. Validate must refuse boards that cannot be shown or played. ParseError
 * turns a thrown FileError into its text so that each case can compare messages.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"
#include "game/BoardFile.h"

using namespace Dewdrop;
using VarnelEngine::FileError;

namespace {

// Two records: a closed type-2 cell with every vector set, and a blocked type-1 cell left at its
// defaults, so that both flags and all fields travel through the file.
BoardLayout TwoCells() {
    BoardLayout layout;
    layout.width = 3;
    layout.height = 4;
    CellRecord a;
    a.type = 2;
    a.closed = true;
    a.x = 1;
    a.y = 3;
    a.position = {1.5f, -2.0f, 0.25f};
    a.rotation = {0.0f, 0.0f, 0.0f, 1.0f};
    a.offset = {0.0f, 0.0f, 4.0f};
    CellRecord b;
    b.type = 1;
    b.blocked = true;
    layout.cells = {a, b};
    return layout;
}

// Returns the FileError text, or an empty string when Parse accepts the bytes; any other exception
// escapes to the test.
std::string ParseError(const std::vector<std::uint8_t>& bytes) {
    try {
        BoardFile::Parse(bytes, "data\\boards\\x.blf", nullptr);
    } catch (const FileError& e) {
        return e.text;
    }
    return "";
}

}  // namespace

TEST(BoardFile, RoundTripKeepsEveryField) {
    std::vector<std::uint8_t> bytes = BoardFile::Write(TwoCells());
    // A 25-byte header plus 66 bytes for each cell record.
    ASSERT_EQ(bytes.size(), 25u + 2 * 66u);
    BoardLayout read = BoardFile::Parse(bytes, "b.blf", nullptr);
    EXPECT_EQ(read.width, 3u);
    EXPECT_EQ(read.height, 4u);
    ASSERT_EQ(read.cells.size(), 2u);
    EXPECT_EQ(read.cells[0].type, 2);
    EXPECT_TRUE(read.cells[0].closed);
    EXPECT_FALSE(read.cells[0].blocked);
    EXPECT_EQ(read.cells[0].x, 1u);
    EXPECT_EQ(read.cells[0].y, 3u);
    EXPECT_EQ(read.cells[0].position, (std::array<float, 3>{1.5f, -2.0f, 0.25f}));
    EXPECT_EQ(read.cells[0].rotation[3], 1.0f);
    EXPECT_EQ(read.cells[0].offset[2], 4.0f);
    EXPECT_TRUE(read.cells[1].blocked);
}

TEST(BoardFile, RejectsDamagedFilesWithTheirMessages) {
    const std::string format = "Incorrect + \"data\\boards\\x.blf\" file format";
    std::vector<std::uint8_t> good = BoardFile::Write(TwoCells());

    auto badMagic = good;
    badMagic[4] = 'X';
    EXPECT_EQ(ParseError(badMagic), format);

    auto longer = good;
    longer.push_back(0);  // stored size no longer matches, even with the right magic
    EXPECT_EQ(ParseError(longer), format);

    auto version = good;
    // Byte 9 holds the format version; the message reports the stored 102 and the expected 103.
    version[9] = 102;
    EXPECT_EQ(ParseError(version),
              "Incorrect \"data\\boards\\x.blf\" format version (102), current is 103");

    // Three bytes are shorter than any header and get the same generic format message.
    EXPECT_EQ(ParseError({1, 2, 3}), format);

    // A record count far beyond the file is refused before anything is reserved.
    auto huge = good;
    // Bytes 21 to 24, the last four of the header, hold the record count; 0xFFFFFFFF records of 66
    // bytes each give the 283467841470 bytes in the message.
    huge[21] = huge[22] = huge[23] = huge[24] = 0xFF;
    EXPECT_EQ(ParseError(huge),
              "Failed to read 283467841470 bytes from \"data\\boards\\x.blf\" file");

    BoardLayout empty;
    // A default layout is written with zero records, and that is refused with a message of its
    // own.
    EXPECT_EQ(ParseError(BoardFile::Write(empty)), "Board \"data\\boards\\x.blf\" has no cells");
}

TEST(BoardFile, ClampsUnknownCellTypesWithAWarning) {
    BoardLayout layout = TwoCells();
    // 7 becomes 2 and -3 becomes 0: types outside 0..2 are clamped to the nearer end, with one
    // warning for each.
    layout.cells[0].type = 7;
    layout.cells[1].type = -3;
    VarnelEngine::MessageManager log("", "", "test", false, false);
    BoardLayout read = BoardFile::Parse(BoardFile::Write(layout), "b.blf", &log);
    EXPECT_EQ(read.cells[0].type, 2);
    EXPECT_EQ(read.cells[1].type, 0);
    ASSERT_EQ(log.GetFrameMessages().size(), 2u);
    EXPECT_EQ(log.GetFrameMessages()[0].kind, VarnelEngine::MessageKind::Warning);
}

TEST(BoardFile, ValidationRefusesBoardsTheGameCannotShowOrPlay) {
    // Two free neighbours (0,0) and (0,2), plus a closed and a webbed cell.
    auto playable = [] {
        BoardLayout layout;
        layout.width = 2;
        layout.height = 4;
        // Cells sit at (0,0), (0,2), (1,1) and (1,3) on a 2 by 4 board, placed 30 and 17 world
        // units per step.
        const std::uint32_t xs[] = {0, 0, 1, 1}, ys[] = {0, 2, 1, 3};
        for (int i = 0; i < 4; ++i) {
            CellRecord r;
            r.x = xs[i];
            r.y = ys[i];
            r.position = {xs[i] * 30.0f, ys[i] * 17.0f, 0.0f};
            r.closed = i == 2;
            r.blocked = i == 3;
            layout.cells.push_back(r);
        }
        return layout;
    };
    EXPECT_NO_THROW(BoardFile::Validate(playable(), "b.blf"));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::function<void(BoardLayout&)> damage;
        const char* message;
    };
    // Each case breaks one rule of the playable layout. A y equal to the height 4 already lies
    // outside, and identical positions are reported at the second cell. Closing cell 0 and webbing
    // cell 1 leaves no open, free pair.
    const Case cases[] = {
        {"no size", [](BoardLayout& l) { l.width = l.height = 0; }, "has an incorrect size 0 x 0"},
        {"huge", [](BoardLayout& l) { l.height = 1u << 30; }, "has an incorrect size"},
        {"outside", [](BoardLayout& l) { l.cells[1].y = 4; }, "cell 1 lies outside the board"},
        {"nan", [nan](BoardLayout& l) { l.cells[2].position[1] = nan; },
         "cell 2 has an incorrect position"},
        {"far", [](BoardLayout& l) { l.cells[0].offset[0] = 1e38f; },
         "cell 0 has an incorrect position"},
        {"one place",
         [](BoardLayout& l) {
             for (CellRecord& r : l.cells) {
                 r.position = {5, 5, 5};
             }
         },
         "cell 1 shares its position"},
        {"one grid place", [](BoardLayout& l) { l.cells[3].x = 0, l.cells[3].y = 0; },
         "cell 3 shares its position"},
        {"all sealed",
         [](BoardLayout& l) {
             l.cells[0].closed = true;
             l.cells[1].blocked = true;
         },
         "has no two neighbouring cells that are open and free of webs"},
    };
    for (const Case& c : cases) {
        BoardLayout layout = playable();
        c.damage(layout);
        try {
            BoardFile::Validate(layout, "data\\boards\\x.blf");
            ADD_FAILURE() << c.what;
        } catch (const FileError& e) {
            // rfind at position 0 checks that the text starts with the board prefix; the case
            // message only has to appear somewhere in the text.
            EXPECT_EQ(e.text.rfind("Board \"data\\boards\\x.blf\" ", 0), 0u) << e.text;
            EXPECT_NE(e.text.find(c.message), std::string::npos) << c.what << ": " << e.text;
        }
    }
}
