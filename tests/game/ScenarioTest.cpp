/*
 * Replays one game on the board from scenario.blf with a fixed seed and compares a per-move text
 * record against kGolden. Each move swaps the board's first two tips. Harness advances the board
 * frame by frame, Quiet decides when a move has settled, and Describe turns the board into one
 * line. Any change to board rules, random draws or scoring changes that record. On a mismatch the
 * produced lines are printed in the array's own quoted form before the comparison fails.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "BoardTestSupport.h"

using namespace DewdropTest;

namespace {

// Reads the whole file as raw bytes. If the file cannot be opened the stream is failed, both
// iterators compare equal at once, and the result is empty.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Layout of the line: score, mana collected/needed, energy left/max, one character per cell in
// GetCells order, then "layers" and each cell's type. Because the cells line up by position, a
// changed value in any single cell shows in the record.
std::string Describe(const Harness& h) {
    std::ostringstream out;
    const Board& b = *h.board;
    out << "score " << h.score.GetScore() << " mana " << b.GetManaCollected() << "/"
        << b.GetManaNeeded() << " energy " << b.GetEnergyLeft() << "/" << b.GetEnergyMax() << " ";
    for (const auto& cell : b.GetCells()) {
        Item* item = b.GetItem(cell.get());
        // An item of colour 3 prints '3' and an empty cell prints '.'. Only colours 0 to 9 stay a
        // single character, so larger colours would shift every later cell in the line.
        out << (item ? char('0' + item->GetColor()) : '.');
        // A bonus adds "*" and its kind right after the colour digit, so such a cell takes more
        // than one character.
        if (item && item->GetBonus())
            out << "*" << item->GetBonus()->GetKind();
    }
    out << " layers ";
    for (const auto& cell : b.GetCells())
        out << cell->GetType();
    return out.str();
}

// A board is quiet when no combinations are pending and every present item reports itself settled.
// Null entries in GetItems are empty cells and are skipped.
bool Quiet(const Harness& h) {
    if (!h.board->GetCombinations().empty())
        return false;
    for (Item* item : h.board->GetItems()) {
        if (item && !item->IsSettled())
            return false;
    }
    return true;
}

// The golden transcript: a fixed seed and a scripted game of "take the first tip".
const char* const kGolden[] = {
    "start score 0 mana 0/28 energy 25/25 13303202233313010103.1232 layers "
    "1111111211112211111111111",
    "swap 3,5 4,4 score 540 mana 3/28 energy 24/25 1330320223331301020330132 layers "
    "1111111211112210111110011",
    "swap 1,1 1,3 score 870 mana 6/28 energy 23/25 1330300123331301020330132 layers "
    "1111110101112210111110011",
    "swap 4,0 3,1 score 1100 mana 8/28 energy 22/25 1330300123121302020310132 layers "
    "1111110101002210111110011",
    "swap 3,5 3,3 score 1560 mana 12/28 energy 21/25 1330300123131310301310132 layers "
    "1111110101002200000110011",
    "swap 2,0 2,2 score 1790 mana 14/28 energy 20/25 1330300123312310301310132 layers "
    "1111110001001200000110011",
    "swap 0,4 0,6 score 2400 mana 19/28 energy 19/25 1321223123312310301310132 layers "
    "1100100000001200000110011",
    "swap 0,4 0,6 score 2530 mana 20/28 energy 18/25 1313123123312310301310132 layers "
    "1100000000001200000110011",
    "swap 3,5 3,3 score 2790 mana 22/28 energy 17/25 1313123123312012021312102 layers "
    "1100000000001100000110001",
};

}  // namespace

TEST(Scenario, FixedSeedAndScriptGiveTheGoldenTranscript) {
    BoardLayout layout =
        BoardFile::Parse(ReadBytes(std::string(DEWDROP_TEST_DATA) + "/boards/scenario.blf"),
                         "scenario.blf", nullptr);
    // The last argument is the fixed seed. Every argument here feeds the random draws and the
    // rules, so changing any of them changes the expected transcript.
    Harness h(layout, 4, false, 1.2f, 20261212u);
    std::vector<std::string> transcript{"start " + Describe(h)};
    // There are at most eight moves, plus the "start" line, which gives the nine entries of
    // kGolden. The loop stops early once the level is complete or failed.
    for (int step = 0; step < 8 && !h.board->IsLevelComplete() && !h.board->IsLevelFailed();
         ++step) {
        // Waits up to 600 frames for falls and combinations to finish, so the tips are read from a
        // settled board.
        for (int i = 0; i < 600 && !Quiet(h); ++i)
            h.Frame();
        const auto& tips = h.board->GetTips();
        // With fewer than two tips there is no pair to swap. One frame passes, the step is spent
        // and no line is added, so the transcript gets shorter.
        if (tips.size() < 2) {
            h.Frame();
            continue;
        }
        Cell* a = tips[0];
        Cell* e = tips[1];
        std::ostringstream line;
        line << "swap " << a->GetX() << "," << a->GetY() << " " << e->GetX() << "," << e->GetY();
        h.Exchange(a, e);
        // After the swap, waits up to 1200 frames for the board to settle. If it never settles,
        // the state is still recorded and the comparison below fails.
        for (int i = 0; i < 1200 && !Quiet(h); ++i)
            h.Frame();
        transcript.push_back(line.str() + " " + Describe(h));
    }
    std::vector<std::string> golden(std::begin(kGolden), std::end(kGolden));
    if (transcript != golden) {
        for (const auto& line : transcript)
            std::cout << "    \"" << line << "\",\n";
    }
    EXPECT_EQ(transcript, golden);
}
