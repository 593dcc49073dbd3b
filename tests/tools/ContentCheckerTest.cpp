/*
 * Tests ContentChecker::Check on an in-memory ContentTree whose files all refer to each other
 * correctly, built by Consistent. The first test requires that set to give no problems at all, and
 * the second damages it one way per case, through a spoil function, and expects exactly one
 * problem naming the fault. Damage is applied to a name-to-bytes map before the tree is built, so
 * a case can erase a file or overwrite its bytes. Consistent must stay free of problems for the
 * single-problem assertion to mean anything.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tools/contentlib/BoardWriter.h"
#include "tools/contentlib/ContentChecker.h"
#include "tools/contentlib/FontWriter.h"
#include "tools/contentlib/MapWriter.h"
#include "tools/contentlib/Mesh.h"
#include "tools/contentlib/TextFileWriter.h"

using namespace ContentTools;

namespace {

// Copies the characters as raw bytes with no terminator; the literals passed in carry their own
// CRLF line ends.
std::vector<uint8_t> Text(const std::string& s) {
    return {s.begin(), s.end()};
}

// A small consistent set: one stage of two levels, a board, scenery, a map, a font.
ContentTree Consistent(
    const std::function<void(std::map<std::string, std::vector<uint8_t>>&)>& spoil = {}) {
    // The files are collected in a map keyed by backslash name first, so spoil can erase or
    // replace any entry by name before anything reaches the tree.
    std::map<std::string, std::vector<uint8_t>> f;
    BoardData board;
    board.width = board.height = 1;
    board.cells.resize(1);
    f["boards\\a.blf"] = BoardWriter::Write(board);
    f["boards\\a.ini"] = Text("1\r\n");
    f["boards\\a_camera.ini"] = Text("1\r\n0\r\n1\r\n0\r\n1\r\n");
    f["levels\\stages_info.ini"] = Text("1\r\n");
    // Two levels, each given as board name, colour count, environment and energy factor, with a
    // blank line between them; the cases below overwrite the colour count with 7 or the energy
    // factor with 0 to get those two reports.
    f["levels\\stage0.ini"] = Text("2\r\na\r\n4\r\nglade\r\n1\r\n\r\na\r\n3\r\nglade\r\n0.5\r\n");
    f["environments\\glade\\environment.ini"] = Text("1\r\nsky\r\n0\r\n1\r\n0\r\n");
    f["environments\\glade\\models\\sky.mlf"] =
        ModelWriter::Write(Mesh::Quad(0, 0, 1, 1).ToStatic());
    f["environments\\glade\\models\\sky.srf"] = ShaderWriter::Write(ShaderData::Texture("sky.jpg"));
    f["environments\\glade\\models\\sky.jpg"] = {};
    // One stage of 2 levels with one map mark per level; the case that writes four marks for the
    // same stage is reported as "4 marks for 2 levels".
    f["ui\\menus\\map\\map.gmf"] = MapWriter::Write(MapWriter::ForStages({2}, {{0, 0}, {1, 1}}));
    ShaderData flame = ShaderData::Texture("fx\\flame10.jpg", "fx\\flame_alpha10.jpg");
    // A frame count of 12 on the flame shader's first stage makes the checker expect a numbered
    // colour and opacity texture for each frame, which the loop below supplies as 00 to 11;
    // erasing flame_alpha11 is then reported.
    flame.stages[0].kind = 4;
    flame.stages[0].frameCount = 12;
    f["fx\\fire.psf"] = ParticleSystemWriter::Write({});
    f["fx\\fire.srf"] = ShaderWriter::Write(flame);
    for (int i = 0; i < 12; ++i) {
        // Sequence numbers end the name, also in the opacity names.
        std::string n = std::to_string(i);
        // Left-pads to two digits: i = 3 gives "03", while i = 11 stays "11".
        n.insert(0, 2 - n.size(), '0');
        f["fx\\flame" + n + ".jpg"] = {};
        f["fx\\flame_alpha" + n + ".jpg"] = {};
    }
    // The font table points at a.fnt and a.tga, and both files are added below, so the table
    // resolves.
    FontTableEntry e{"ui\\fonts\\a.fnt", "ui\\fonts\\a.tga", "32bit"};
    f["ui\\fonts\\en.ini"] = FontTableWriter::Write({e}, 0);
    f["ui\\fonts\\a.fnt"] = FontWriter::Write({});
    f["ui\\fonts\\a.tga"] = {};
    // spoil runs after the whole set exists, so it can erase or overwrite anything; the default
    // empty function leaves the set as built.
    if (spoil) {
        spoil(f);
    }
    ContentTree tree;
    for (auto& [name, bytes] : f) {
        tree.Add(name, bytes);
    }
    return tree;
}

}  // namespace

TEST(ContentChecker, AcceptsConsistentContent) {
    // The baseline every case below depends on: the undamaged set yields an empty problem list.
    EXPECT_EQ(ContentChecker::Check(Consistent()), std::vector<std::string>{});
}

TEST(ContentChecker, NamesEachBrokenReference) {
    using Files = std::map<std::string, std::vector<uint8_t>>;
    struct Case {
        std::function<void(Files&)> spoil;
        std::string expected;
    };
    // Each case pairs one kind of damage with a fragment that the single reported problem must
    // contain; the last two corrupt bytes rather than references, one by appending a byte to the
    // board file and one by setting byte 9 of the font file to 200.
    const Case cases[] = {
        {[](Files& f) { f.erase("environments\\glade\\models\\sky.srf"); }, "descriptor"},
        {[](Files& f) { f.erase("environments\\glade\\models\\sky.jpg"); },
         "texture \"environments\\glade\\models\\sky.jpg\" is missing"},
        {[](Files& f) { f.erase("fx\\flame_alpha11.jpg"); }, "fx\\flame_alpha11.jpg"},
        {[](Files& f) { f.erase("boards\\a_camera.ini"); }, "camera"},
        {[](Files& f) { f.erase("boards\\a.blf"); }, "board \"boards\\a.blf\""},
        {[](Files& f) { f["boards\\a.ini"] = Text("0\r\n"); }, "progress weight"},
        {[](Files& f) { f["levels\\stage0.ini"] = Text("1\r\na\r\n7\r\nglade\r\n1\r\n"); },
         "colour count 7"},
        {[](Files& f) { f["levels\\stage0.ini"] = Text("1\r\na\r\n4\r\nglade\r\n0\r\n"); },
         "energy factor"},
        {[](Files& f) { f.erase("environments\\glade\\models\\sky.mlf"); }, "model"},
        {[](Files& f) {
             f["ui\\menus\\map\\map.gmf"] =
                 MapWriter::Write(MapWriter::ForStages({4}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
         },
         "4 marks for 2 levels"},
        {[](Files& f) { f.erase("ui\\fonts\\a.fnt"); }, "font \"ui\\fonts\\a.fnt\""},
        {[](Files& f) { f["ui\\fonts\\en.ini"] = Text("2\r\n0\r\n"); }, "entries of 8 words"},
        {[](Files& f) { f["boards\\a.blf"].push_back(0); }, "bad header"},
        {[](Files& f) { f["ui\\fonts\\a.fnt"][9] = 200; }, "format version 200"},
    };
    for (const auto& c : cases) {
        const auto problems = ContentChecker::Check(Consistent(c.spoil));
        // Exactly one problem is required, so damage that also set off follow-on reports elsewhere
        // would fail here, not just damage that went unreported.
        ASSERT_EQ(problems.size(), 1u) << c.expected;
        EXPECT_NE(problems[0].find(c.expected), std::string::npos) << problems[0];
    }
}
