// The board world's content: what the game's code relies on in the generated files
// (frame counts, seamless loops, shared heights, closed borders, clear sight lines).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>

#include "engine/kernel/MessageManager.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleSystem.h"
#include "game/ButterflyAtlas.h"
#include "tests/engine/render/ModelTestSupport.h"
#include "tests/tools/ByteReader.h"
#include "tools/contentlib/ContentRegistry.h"

// The generators themselves, built into this test.
#include "content/world/Bonuses.cpp"
#include "content/world/Borders.cpp"
#include "content/world/Butterflies.cpp"
#include "content/world/Cells.cpp"
#include "content/world/Environments.cpp"
#include "content/world/Particles.cpp"

using namespace ContentTools;
using namespace World;

namespace {

// One model as read from a generated file: flags, frame count and rate, the indices, and a vertex
// array and a box per stored frame; frameCount stays 1 when no animation fields are present.
struct ReadModel {
    uint32_t flags = 0, frameCount = 1;
    float fps = 0;
    std::vector<uint32_t> indices;
    std::vector<std::vector<Vertex>> frames;
    std::vector<Box> boxes;
};

// Static and frame-animated layouts, read field by field.
ReadModel Read(const std::vector<uint8_t>& bytes) {
    ByteReader r(bytes);
    r.Header("VEMLF", 201);
    ReadModel m;
    m.flags = r.U32();
    // Bit 0x4 must be clear in every generated model, so bit 0x2 alone decides below whether
    // vertices and boxes are stored per frame.
    EXPECT_EQ(m.flags & 0x4u, 0u);
    // Either bit brings a frame count and a rate right after the flags.
    if (m.flags & 0x6) {
        m.frameCount = r.U32();
        m.fps = r.F32();
    }
    const uint32_t indexCount = r.U32(), vertexCount = r.U32();
    for (uint32_t i = 0; i < indexCount; ++i) {
        // Indices are 16-bit unless there are 65536 or more of them; the width follows the index
        // count, not the vertex count.
        m.indices.push_back(indexCount >= 65536 ? r.U32() : r.U16());
    }
    // Without bit 0x2 one vertex set and one box follow, whatever frameCount holds.
    const uint32_t frames = (m.flags & 0x2) ? m.frameCount : 1;
    for (uint32_t f = 0; f < frames; ++f) {
        std::vector<Vertex> vs(vertexCount);
        // Each vertex is stored as u, v, normal, then position, all 32-bit floats.
        for (auto& v : vs) {
            v.u = r.F32();
            v.v = r.F32();
            v.normal = {r.F32(), r.F32(), r.F32()};
            v.position = {r.F32(), r.F32(), r.F32()};
        }
        m.frames.push_back(vs);
    }
    // The boxes follow all vertex frames, one per frame, min corner then max corner.
    for (uint32_t f = 0; f < frames; ++f) {
        Box b;
        b.min = {r.F32(), r.F32(), r.F32()};
        b.max = {r.F32(), r.F32(), r.F32()};
        m.boxes.push_back(b);
    }
    return m;
}

// Largest distance between matching vertex positions; b needs at least a.size() vertices, which
// frames of one model have.
float MaxDistance(const std::vector<Vertex>& a, const std::vector<Vertex>& b) {
    float d = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        d = std::max(d, (a[i].position - b[i].position).Length());
    }
    return d;
}

// Runs every registered generator whose name starts with world_ once for the whole suite, into one
// tree that each test only reads.
class WorldContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        tree = new ContentTree;
        ContentContext ctx{*tree, {}, {}};
        for (const auto& [name, generator] : ContentRegistry::All()) {
            // rfind starting at position 0 is a prefix test: world_ must open the name.
            if (name.rfind("world_", 0) == 0) {
                generator(ctx);
            }
        }
    }
    static void TearDownTestSuite() {
        delete tree;
        tree = nullptr;
    }
    // A missing file fails the current test but returns an empty vector instead of dereferencing
    // end(), so the test carries on.
    static const std::vector<uint8_t>& File(const std::string& name) {
        static const std::vector<uint8_t> none;
        const auto it = tree->Files().find(name);
        EXPECT_NE(it, tree->Files().end()) << name;
        return it == tree->Files().end() ? none : it->second;
    }
    static ReadModel Model(const std::string& name) { return Read(File(name)); }

    static ContentTree* tree;
};
// Set only between SetUpTestSuite and TearDownTestSuite.
ContentTree* WorldContent::tree = nullptr;

// Each listed file must exist, and each model (.mlf) or particle system (.psf) must also have a
// file of the same name with extension srf.
TEST_F(WorldContent, EveryFileTheGameOpensIsThereWithItsDescriptor) {
    std::vector<std::string> names;
    for (const char* c :
         {"cell_empty", "cell_single", "cell_double", "cell_select", "cell_block", "cell_tip"}) {
        names.push_back(std::string("game_objects\\cell\\") + c + ".mlf");
    }
    for (const char* t : {"cell_1", "cell_1_closed", "cell_1_blocked", "cell_2", "cell_2_closed",
                          "cell_2_blocked"}) {
        names.push_back(std::string("game_objects\\cell\\textures\\") + t + ".jpg");
    }
    for (int i = 0; i < 6; ++i) {
        names.push_back("game_objects\\board_border\\border_" + std::to_string(i) + ".mlf");
    }
    names.push_back("game_objects\\butterfly\\butterfly.mlf");
    names.push_back("game_objects\\shadow\\shadow.mlf");
    names.push_back(Dewdrop::ButterflyAtlas::ColourName());
    names.push_back(Dewdrop::ButterflyAtlas::OpacityName());
    for (int i = 0; i < 5; ++i) {  // the menu scenery's
        const std::string n = std::to_string(i);
        names.push_back("game_objects\\butterfly\\textures\\butterfly_" + n + ".jpg");
        names.push_back("game_objects\\butterfly\\textures\\butterfly_" + n + "_alpha.jpg");
    }
    for (const char* b : {"item_destruction", "combination_destruction", "color_destruction"}) {
        names.push_back(std::string("game_objects\\bonuses\\") + b + ".mlf");
    }
    for (const char* p :
         {"butterfly_appear", "butterfly_disappear", "butterfly_swap", "mana_cell", "upgrade",
          "cursor_train", "cursor_click", "mana_to_progress", "mana_progress"}) {
        names.push_back(std::string("ui\\menus\\particles\\") + p + ".psf");
    }
    for (const auto& name : names) {
        EXPECT_TRUE(tree->Contains(name)) << name;
        // The last three characters are the extension; every name listed here has one.
        const std::string ext = name.substr(name.size() - 3);
        if (ext == "mlf" || ext == "psf") {
            EXPECT_TRUE(tree->Contains(ContentTree::WithExtension(name, "srf"))) << name;
        }
    }
}

TEST_F(WorldContent, ButterflyAndShadowShareFramesAndTheFlightLoopIsSeamless) {
    const ReadModel fly = Model("game_objects\\butterfly\\butterfly.mlf");
    const ReadModel shadow = Model("game_objects\\shadow\\shadow.mlf");
    // Equal frame counts let each shadow frame be compared with the wing frame of the same index
    // below.
    ASSERT_EQ(fly.frameCount, 76u);
    ASSERT_EQ(shadow.frameCount, 76u);
    EXPECT_EQ(fly.flags & 0x40000u, 0u);
    // Frame 10 must come back to the pose of frame 0 within 0.001 units, so a loop ending there
    // joins without a jump.
    EXPECT_LT(MaxDistance(fly.frames[10], fly.frames[0]), 1e-3f);
    // The shadow is coarser than the wings, but lies flat under the same outline every frame.
    for (uint32_t f = 0; f < 76; ++f) {
        for (const auto* m : {&fly, &shadow}) {
            for (const Vertex& v : m->frames[f]) {
                ASSERT_TRUE(v.u >= 0 && v.u <= 1 && v.v >= 0 && v.v <= 1);
            }
        }
        for (const Vertex& v : shadow.frames[f]) {
            // Exactly zero, not near it: every shadow vertex lies in the ground plane.
            ASSERT_EQ(v.position.z, 0.0f);
        }
        // Only x and y are compared; the flat shadow has no z extent to match.
        const Box &a = fly.boxes[f], &b = shadow.boxes[f];
        EXPECT_NEAR(a.min.x, b.min.x, 1e-3f) << f;
        EXPECT_NEAR(a.max.x, b.max.x, 1e-3f) << f;
        EXPECT_NEAR(a.min.y, b.min.y, 1e-3f) << f;
        EXPECT_NEAR(a.max.y, b.max.y, 1e-3f) << f;
    }
    // Head along +y; the resting pose (end of the idle clip) lies low and fits its cell.
    const Box& rest = fly.boxes[60];
    // Some of the body lies on the +y side, where the head points.
    EXPECT_GT(rest.max.y, 0.0f);
    EXPECT_LT(rest.max.z - rest.min.z, 10.0f);
    // Narrower than 80% of 2 * cellRadius, the cell's width across its corners.
    EXPECT_LT(rest.max.x - rest.min.x, 2 * cellRadius * 0.8f);
}

TEST_F(WorldContent, TheAtlasHoldsEachColoursWingsAndShadowWhereTheGameLooks) {
    using Dewdrop::ButterflyAtlas;
    VarnelEngine::MessageManager log{"", "", "test", false, false};
    // Merges a colour image with its separate opacity image from the generated files, giving one
    // image with alpha.
    auto picture = [&](const std::string& colour, const std::string& opacity) {
        VarnelEngine::Image image(&log), alpha(&log);
        const auto& c = File(colour);
        const auto& a = File(opacity);
        EXPECT_TRUE(image.LoadFromMemory(c.data(), c.size(), colour, &log)) << colour;
        EXPECT_TRUE(alpha.LoadFromMemory(a.data(), a.size(), opacity, &log)) << opacity;
        image.ApplyOpacity(alpha);
        return image;
    };
    const VarnelEngine::Image atlas =
        picture(ButterflyAtlas::ColourName(), ButterflyAtlas::OpacityName());
    // The combined atlas must have the sizes ButterflyAtlas declares, or its places would point at
    // the wrong pixels.
    ASSERT_EQ(atlas.GetWidth(), ButterflyAtlas::kWidth);
    ASSERT_EQ(atlas.GetHeight(), ButterflyAtlas::kHeight);
    std::vector<VarnelEngine::Image> sheets;
    for (int k = 0; k < ButterflyAtlas::kColours; ++k) {
        const std::string stem =
            "game_objects\\butterfly\\textures\\butterfly_" + std::to_string(k);
        sheets.push_back(picture(stem + ".jpg", stem + "_alpha.jpg"));
        // Every sheet must be kWingSize wide, the full-size picture the atlas places are sampled
        // against.
        ASSERT_EQ(sheets.back().GetWidth(), ButterflyAtlas::kWingSize);
    }
    // Mean difference per channel between a place of the atlas and a sheet, the sheet
    // sampled at the place's scale.
    auto difference = [&](const ButterflyAtlas::Place& place, const VarnelEngine::Image& sheet,
                          bool shadow) {
        // Integer down-sampling factor: e.g. a 256-wide sheet and a 64-pixel place give step 4, so
        // atlas pixel (x, y) meets sheet pixel (4x, 4y).
        const unsigned step = sheet.GetWidth() / place.size;
        double sum = 0;
        for (unsigned y = 0; y < place.size; ++y) {
            for (unsigned x = 0; x < place.size; ++x) {
                const std::uint8_t* a = atlas.PixelAt(place.x + x, place.y + y);
                const std::uint8_t* b = sheet.PixelAt(x * step, y * step);
                if (shadow) {  // only the outline: a blurred, fainter silhouette
                    // A pixel counts only when coverage disagrees, atlas alpha above 40 against
                    // sheet alpha above 128; each mismatch adds 255, so the mean is 255 times the
                    // mismatching fraction.
                    sum += std::abs((a[3] > 40) - (b[3] > 128)) * 255.0;
                } else {
                    for (int c = 0; c < 4; ++c) {
                        // Averaging the four channels keeps each pixel's difference within 0 to
                        // 255.
                        sum += std::abs(int(a[c]) - int(b[c])) / 4.0;
                    }
                }
            }
        }
        return sum / (place.size * place.size);
    };
    for (int k = 0; k < ButterflyAtlas::kColours; ++k) {
        for (int j = 0; j < ButterflyAtlas::kColours; ++j) {
            const double wings = difference(ButterflyAtlas::Wings(k), sheets[size_t(j)], false);
            const double shadow = difference(ButterflyAtlas::Shadow(k), sheets[size_t(j)], true);
            // A colour's own places must match its own sheet (mean under 4, shadow mismatch under
            // 6%), while its wings must differ from every other sheet by over 8, so a place
            // holding the wrong colour is caught.
            if (j == k) {
                EXPECT_LT(wings, 4.0) << k;
                EXPECT_LT(shadow, 0.06 * 255) << k;
            } else {
                EXPECT_GT(wings, 8.0) << k << " against " << j;
            }
        }
    }
}

TEST_F(WorldContent, CellsShareTheirTopAndTheSelectionHoldLoops) {
    for (const char* c : {"cell_empty", "cell_single", "cell_double"}) {
        const ReadModel m = Model(std::string("game_objects\\cell\\") + c + ".mlf");
        ASSERT_EQ(m.boxes.size(), 1u) << c;
        // All three cells share a top at z = 0, the highest point of each box.
        EXPECT_FLOAT_EQ(m.boxes[0].max.z, 0.0f) << c;
        // min + max near zero on x and y means the box is centred on the cell's origin.
        EXPECT_NEAR(m.boxes[0].min.x + m.boxes[0].max.x, 0.0f, 1e-3f) << c;
        EXPECT_NEAR(m.boxes[0].min.y + m.boxes[0].max.y, 0.0f, 1e-3f) << c;
        for (const auto& v : m.frames[0]) {
            ASSERT_TRUE(v.u >= 0 && v.u <= 1 && v.v >= 0 && v.v <= 1) << c;
        }
    }
    const ReadModel select = Model("game_objects\\cell\\cell_select.mlf");
    // At least 51 frames, so frame 40 exists; the held pose must repeat, frame 40 matching frame
    // 10.
    ASSERT_GE(select.frameCount, 51u);
    EXPECT_LT(MaxDistance(select.frames[40], select.frames[10]), 1e-3f);
}

// Models drawn with back faces culled must be wound outwards throughout, or a face that
// shows disappears; the ground must still cover its whole disc, each part once.
TEST_F(WorldContent, CulledSlabsFaceOutwardAndTheGroundCoversItsDisc) {
    // Cross product of edges b - a and c - a; it points to the side from which a, b, c run
    // counter-clockwise in right-handed axes, so it shows the winding.
    auto faceNormal = [](const ReadModel& m, size_t i) {
        const Vec3 &a = m.frames[0][m.indices[i]].position,
                   &b = m.frames[0][m.indices[i + 1]].position,
                   &c = m.frames[0][m.indices[i + 2]].position;
        const Vec3 e = b - a, f = c - a;
        return Vec3{e.y * f.z - e.z * f.y, e.z * f.x - e.x * f.z, e.x * f.y - e.y * f.x};
    };
    std::vector<std::string> culled = {"cell\\cell_single", "cell\\cell_double"};
    for (int d = 0; d < 6; ++d) {
        culled.push_back("board_border\\border_" + std::to_string(d));
    }
    for (const std::string& c : culled) {
        const ReadModel m = Model(std::string("game_objects\\") + c + ".mlf");
        EXPECT_NE(m.flags & 0x2000u, 0u) << c;
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            const Vec3 n = faceNormal(m, i);
            const Vec3& stored = m.frames[0][m.indices[i]].normal;
            // The winding normal must agree with the stored normal of the triangle's first vertex
            // (positive dot product); a face wound the other way would be culled while it should
            // show.
            EXPECT_GT(n.x * stored.x + n.y * stored.y + n.z * stored.z, 0.0f) << c << " " << i;
        }
    }
    const ReadModel ground = Model("environments\\meadow\\models\\ground.mlf");
    float area = 0, radius = 0;
    for (size_t i = 0; i + 2 < ground.indices.size(); i += 3) {
        const float z = faceNormal(ground, i).z;
        EXPECT_GT(z, 0.0f) << i;  // facing up, none folded over another
        // For a triangle in the xy plane, half the z of that cross product is its area; with every
        // z positive, overlapping parts add up instead of cancelling.
        area += z / 2;
    }
    for (const Vertex& v : ground.frames[0]) {
        radius = std::max(radius, std::hypot(v.position.x, v.position.y));
        // u must equal x / 260, e.g. x = 130 needs u = 0.5: the texture is laid on by position.
        EXPECT_NEAR(v.u * 260, v.position.x, 1e-2f);
    }
    const float n = 48;
    // Area of a regular 48-gon with circumradius r is n/2 · r² · sin(2π/n), about 31326 for r =
    // 100; the 0.01% tolerance catches a gap or a part covered twice.
    EXPECT_NEAR(area, n / 2 * radius * radius * std::sin(2 * pi / n), area * 1e-4f);
}

TEST_F(WorldContent, WholeModelLoopsEndOnTheirFirstPose) {
    std::vector<std::string> loops = {"game_objects\\bonuses\\item_destruction.mlf",
                                      "game_objects\\bonuses\\combination_destruction.mlf",
                                      "game_objects\\bonuses\\color_destruction.mlf",
                                      "game_objects\\cell\\cell_tip.mlf"};
    for (const char* e : {"meadow", "pond", "hollow", "cave", "grove"}) {
        loops.push_back(std::string("environments\\") + e + "\\models\\sway.mlf");
    }
    for (const auto& name : loops) {
        const ReadModel m = Model(name);
        // A single-frame model has no loop to check, and the rate must be positive.
        ASSERT_GE(m.frameCount, 2u) << name;
        EXPECT_GT(m.fps, 0.0f) << name;
        // The last frame must come back within 0.01 units of the first, so the jump from last to
        // first is invisible.
        EXPECT_LT(MaxDistance(m.frames.back(), m.frames.front()), 0.01f) << name;
    }
}

// The pieces of a cell form a closed ring: piece d starts on the hexagon corner where
// piece d - 1 (in turning order) ends, on the cell's circumradius.
TEST_F(WorldContent, BorderPiecesCoverTheirEdgeAndCloseAroundACell) {
    // Direction from the cell centre to the middle of each piece's edge, in degrees, indexed by
    // piece.
    const float degrees[6] = {90, 30, -30, 270, 210, 150};
    for (int d = 0; d < 6; ++d) {
        const ReadModel m =
            Model("game_objects\\board_border\\border_" + std::to_string(d) + ".mlf");
        const float t = degrees[d] * pi / 180;
        for (float corner : {t - pi / 6, t + pi / 6}) {
            // The edge facing direction t spans the hexagon corners 30 degrees either side, e.g.
            // piece 0 at 90 degrees needs vertices at 60 and 120 degrees, cellRadius from the
            // centre.
            const Vec3 c{cellRadius * std::cos(corner), cellRadius * std::sin(corner), 0};
            bool found = false;
            for (const auto& v : m.frames[0]) {
                // A corner counts as reached when any vertex lies within 0.001 of it in the xy
                // plane.
                found |= std::hypot(v.position.x - c.x, v.position.y - c.y) < 1e-3f;
            }
            EXPECT_TRUE(found) << "border " << d << " misses a corner of its edge";
        }
        // Nothing of the piece reaches into its own cell.
        const Vec3 normal{std::cos(t), std::sin(t), 0};
        for (const auto& v : m.frames[0]) {
            // 0.866 is cos 30°, the edge's distance from the centre as a fraction of cellRadius;
            // every vertex must lie on or beyond that edge along direction t.
            EXPECT_GE(v.position.Dot(normal), cellRadius * 0.866f - 1e-3f) << d;
        }
    }
}

// Splits file bytes into lines, dropping a trailing carriage return and skipping empty lines, so
// blank lines and CRLF endings don't change the counts below.
std::vector<std::string> Lines(const std::vector<uint8_t>& bytes) {
    std::vector<std::string> out;
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty()) {
            out.push_back(line);
        }
    }
    return out;
}

// Decor stands outside the board's area and below the slanted camera's sight lines to
// it (a board of up to ~210 units radius seen from up to 525 units away); only
// backdrops (drawn first, covered by everything) may rise anywhere.
TEST_F(WorldContent, EnvironmentsListTheirModelsAndKeepTheBoardInSight) {
    for (const char* e : {"meadow", "pond", "hollow", "cave", "grove"}) {
        const std::string base = std::string("environments\\") + e + "\\";
        const auto lines = Lines(File(base + "environment.ini"));
        ASSERT_FALSE(lines.empty());
        // The first line holds the model count; each model then takes four lines: its name, a line
        // not read here, the backdrop line, and a line that must be non-zero for a multi-frame
        // model to count as animated.
        const int count = std::stoi(lines[0]);
        // e.g. a count of 3 needs exactly 13 lines.
        ASSERT_EQ(lines.size(), size_t(1 + 4 * count)) << e;
        bool backdrop = false, animated = false;
        for (int j = 0; j < count; ++j) {
            const std::string& name = lines[size_t(1 + 4 * j)];
            EXPECT_EQ(name.find(' '), std::string::npos);
            const ReadModel m = Model(base + "models\\" + name + ".mlf");
            // Any text other than 0 marks a backdrop.
            const bool isBackdrop = lines[size_t(3 + 4 * j)] != "0";
            backdrop |= isBackdrop;
            animated |= m.frameCount > 1 && lines[size_t(4 + 4 * j)] != "0";
            if (isBackdrop) {
                // Backdrops skip every placement check, including the far limit.
                continue;
            }
            for (const auto& frame : m.frames) {
                for (const auto& v : frame) {
                    const float r = std::hypot(v.position.x, v.position.y);
                    // Beyond the eye's farthest distance (1.25 d in the opening sweep)
                    // nothing can come between the eye and the board.
                    if (v.position.z > cellBottom && r < 560) {
                        // Within 560 units, a vertex above cellBottom must stand at least 240 from
                        // the centre and rise no more than 0.6 per unit beyond 220, e.g. up to 60
                        // at r = 320.
                        ASSERT_GE(r, 240.0f) << e << " " << name;
                        ASSERT_LE(v.position.z, 0.6f * (r - 220)) << e << " " << name;
                    }
                    // Within the far plane from any eye of the opening sweep.
                    ASSERT_LE(r, 1300.0f) << e << " " << name;
                }
            }
        }
        // Each environment needs at least one backdrop and at least one animated model.
        EXPECT_TRUE(backdrop) << e;
        EXPECT_TRUE(animated) << e;
    }
}

TEST_F(WorldContent, GuiParticleSystemsKeepGravityAndFloorOff) {
    for (const char* p :
         {"upgrade", "cursor_train", "cursor_click", "mana_to_progress", "mana_progress"}) {
        ByteReader r(File(std::string("ui\\menus\\particles\\") + p + ".psf"));
        r.Header("VEPSF", 204);
        // A 32-bit value and a float precede the gravity byte, and one more float the floor byte;
        // those values aren't checked.
        r.U32();
        r.F32();
        EXPECT_EQ(r.U8(), 0) << p << ": gravity";
        r.F32();
        EXPECT_EQ(r.U8(), 0) << p << ": floor";
    }
}

// Read back by the engine: every world model and particle system loads from the data
// folder without a logged error (so without the fallback box, default descriptor,
// checkerboard or default particle system), with the frames and boxes written.
TEST_F(WorldContent, TheEngineLoadsEveryWorldFileWithoutFallingBack) {
    // Writes every generated file into a test data folder, so each file is loaded through the
    // engine's own loaders.
    VarnelEngine::Testing::ModelWorld w;
    for (const auto& [name, bytes] : tree->Files()) {
        w.WriteData(name, bytes);
    }
    size_t models = 0, systems = 0;
    for (const auto& [name, bytes] : tree->Files()) {
        const std::string ext = name.substr(name.size() - 3);
        if (ext == "mlf") {
            std::unique_ptr<VarnelEngine::Model> m(w.models.LoadUnlisted(name, 0x20));
            ASSERT_NE(m, nullptr) << name;
            const ReadModel written = Read(bytes);
            // The engine's frame count and first-box z-max and x-min must equal what the file
            // holds.
            EXPECT_EQ(m->GetFrameCount(), written.frameCount) << name;
            EXPECT_FLOAT_EQ(m->box.localMax.z, written.boxes[0].max.z) << name;
            EXPECT_FLOAT_EQ(m->box.localMin.x, written.boxes[0].min.x) << name;
            ++models;
        } else if (ext == "psf") {
            // A template read from the file belongs to the caller.
            std::unique_ptr<VarnelEngine::ParticleSystem> p(w.particles.Load(name, nullptr));
            EXPECT_NE(p, nullptr) << name;
            ++systems;
        }
    }
    // At least 30 models, and exactly the nine particle systems the first test lists.
    EXPECT_GE(models, 30u);
    EXPECT_EQ(systems, 9u);
    // Message kinds compare by numeric order: anything at Warning or beyond fails the test.
    for (const auto& record : w.parts.log->GetFrameMessages()) {
        EXPECT_LT(int(record.kind), int(VarnelEngine::MessageKind::Warning)) << record.text;
    }
}

}  // namespace
