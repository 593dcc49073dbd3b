// The menu content generators: what the screens rely on in their files, read back with the
// engine's own readers (file set, picture sizes, state and appear frames).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>
#include <sstream>
#include <utility>

#include "engine/files/FileBinary.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/ModelFile.h"
#include "engine/render/ShaderDescriptor.h"
#include "game/Board.h"
#include "game/BoardFile.h"
#include "game/CameraControl.h"
#include "game/GameData.h"
#include "game/MapFile.h"
#include "tools/contentlib/ContentRegistry.h"
#include "tools/contentlib/FontRasteriser.h"

using namespace ContentTools;

namespace {

// Barycentric weights of point (x, y) in the triangle (ax, ay), (bx, by), (cx, cy): the first
// two, or nothing for a degenerate triangle.
std::optional<std::pair<float, float>> Barycentric(float ax, float ay, float bx, float by, float cx,
                                                   float cy, float x, float y) {
    // d is zero when the three corners are collinear. For corners (0,0), (1,0), (0,1) and point
    // (0,0), d = 1 and the result is (1, 0); the third weight is 1 minus the two returned.
    const float d = (by - cy) * (ax - cx) + (cx - bx) * (ay - cy);
    if (d == 0) {
        return std::nullopt;
    }
    return std::pair{((by - cy) * (x - cx) + (cx - bx) * (y - cy)) / d,
                     ((cy - ay) * (x - cx) + (ax - cx) * (y - cy)) / d};
}

// Each code names a title table whose .ini holds its model count.
const char* const kLanguages[] = {"en", "ru", "ge", "fr", "it", "sp"};

// One content tree, built once for the whole suite, serves every test; the lookups hand out
// pointers into it, which stay valid until TearDownTestSuite deletes it.
class MenuContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        tree = new ContentTree;
        // The map's terrain is painted round the marks the levels generator places.
        ContentContext ctx{*tree, std::string(DEWDROP_TEST_DATA) + "/../../content",
                           FontRasteriser::DefaultFontFolder()};
        // The name test keeps "levels" and every generator whose name starts with "menus_".
        for (const auto& [name, generator] : ContentRegistry::All()) {
            if (name == "levels" || name.rfind("menus_", 0) == 0) {
                generator(ctx);
            }
        }
    }
    static void TearDownTestSuite() {
        delete tree;
        tree = nullptr;
    }
    // Gives null for a name the generators did not write.
    static const std::vector<uint8_t>* Find(const std::string& name) {
        const auto it = tree->Files().find(name);
        return it == tree->Files().end() ? nullptr : &it->second;
    }
    // A missing model is a non-fatal failure that returns an empty model, so the calling test goes
    // on and reports the rest.
    static VarnelEngine::ModelFile Model(const std::string& name) {
        const auto* bytes = Find(name);
        if (!bytes) {
            ADD_FAILURE() << name << " is missing";
            return {};
        }
        VarnelEngine::FileBinary file(bytes->data(), nullptr, name, false, false, true,
                                      int(bytes->size()));
        return VarnelEngine::ModelFile::Read(file, name);
    }
    // Same as Model: a missing descriptor records a failure and comes back default-constructed.
    static VarnelEngine::ShaderDescriptor Descriptor(const std::string& name) {
        VarnelEngine::ShaderDescriptor d;
        const auto* bytes = Find(name);
        if (!bytes) {
            ADD_FAILURE() << name << " is missing";
            return d;
        }
        VarnelEngine::FileBinary file(bytes->data(), nullptr, name, false, false, true,
                                      int(bytes->size()));
        d.Read(file, name, nullptr);
        return d;
    }
    // Swaps the text after the last dot for "srf", so "a\\b.mlf" gives "a\\b.srf"; a name with no
    // dot keeps its whole text and gains ".srf".
    static std::string Srf(const std::string& mlf) {
        return mlf.substr(0, mlf.rfind('.')) + ".srf";
    }

    static ContentTree* tree;
};

ContentTree* MenuContent::tree = nullptr;

}  // namespace

TEST_F(MenuContent, EveryFileTheMenusOpenIsThereWithItsDescriptor) {
    // A set, so a path named by more than one source is checked once.
    std::set<std::string> models;
    for (const auto& entry : Dewdrop::GameData::MenuModelList()) {
        models.insert("ui\\menus\\" + entry.name);
    }
    for (const char* name :
         {"frame", "logo_brightmoss", "mount_title", "mount_text", "text_appear", "text"}) {
        models.insert(std::string("ui\\menus\\models\\background\\") + name + ".mlf");
    }
    models.insert("ui\\menus\\character\\character.mlf");
    for (int n = 1; n <= 4; ++n) {
        models.insert("ui\\menus\\character\\text_size" + std::to_string(n) + ".mlf");
    }
    for (const char* code : kLanguages) {
        const std::string table = std::string("ui\\menus\\models\\background\\title_") + code;
        const auto* count = Find(table + ".ini");
        ASSERT_NE(count, nullptr) << table;
        // The table's .ini holds its model count as text; atoi gives 0 for anything not numeric,
        // which the next check rejects.
        const int m = std::atoi(std::string(count->begin(), count->end()).c_str());
        EXPECT_GE(m, 1) << table;
        for (int i = 0; i < m; ++i) {
            models.insert(table + "_" + std::to_string(i) + ".mlf");
        }
    }
    for (const auto& name : models) {
        EXPECT_NE(Find(name), nullptr) << name;
        EXPECT_NE(Find(Srf(name)), nullptr) << Srf(name);
    }
    for (const char* picture :
         {"ui\\cursors\\cursor.jpg", "ui\\cursors\\cursor_alpha.jpg",
          "ui\\cursors\\system_cursor.tga", "ui\\icon.tga",
          "ui\\menus\\textures\\character_color.jpg", "ui\\menus\\textures\\character_alpha.jpg",
          "ui\\menus\\background\\background.ini"}) {
        EXPECT_NE(Find(picture), nullptr) << picture;
    }
}

TEST_F(MenuContent, PicturesHavePowerOfTwoSizesAndTheCursorsTheirFixedOnes) {
    VarnelEngine::MessageManager log("", "", "test", false, false);
    unsigned pictures = 0;
    // Every tga and jpg in the tree is decoded.
    for (const auto& [name, bytes] : tree->Files()) {
        // A name with no dot yields the whole name, which matches neither extension and is
        // skipped.
        const std::string ext = name.substr(name.rfind('.') + 1);
        if (ext != "tga" && ext != "jpg") {
            continue;
        }
        VarnelEngine::Image image(&log);
        ASSERT_TRUE(image.LoadFromMemory(bytes.data(), bytes.size(), name, &log)) << name;
        const unsigned w = image.GetWidth(), h = image.GetHeight();
        // The renderer resizes other sizes with a warning and a blur.
        EXPECT_TRUE(w && h && (w & (w - 1)) == 0 && (h & (h - 1)) == 0)
            << name << " " << w << "x" << h;
        ++pictures;
    }
    // Keeps the size check from passing on a tree with no pictures in it.
    EXPECT_GT(pictures, 50u);
    struct Fixed {
        const char* name;
        unsigned size;
    };
    for (const Fixed& f :
         {Fixed{"ui\\cursors\\system_cursor.tga", 64}, Fixed{"ui\\cursors\\cursor.jpg", 64}}) {
        const auto* bytes = Find(f.name);
        ASSERT_NE(bytes, nullptr) << f.name;
        VarnelEngine::Image image(&log);
        ASSERT_TRUE(image.LoadFromMemory(bytes->data(), bytes->size(), f.name, &log));
        EXPECT_EQ(image.GetWidth(), f.size) << f.name;
        EXPECT_EQ(image.GetHeight(), f.size) << f.name;
    }
}

TEST_F(MenuContent, ControlsCarryTheStateFramesTheCodePicks) {
    // Controls keep one model frame (more would mean an appear animation) and show their
    // states through a sprite sheet of at least this many cells.
    struct Control {
        const char* name;
        unsigned states;
    };
    const Control controls[] = {
        {"controls\\button_big", 4},
        {"controls\\button_small", 4},
        {"controls\\button_main_menu", 4},
        {"controls\\button_arrow_up", 4},
        {"controls\\button_arrow_left", 4},
        {"controls\\button_game_logic_close", 4},
        {"controls\\button_game_logic_maximize", 8},
        {"controls\\check_box", 8},
        {"controls\\scroll_h", 3},
        {"controls\\scroll_v_toddler", 4},
    };
    for (const Control& c : controls) {
        const std::string name = std::string("ui\\menus\\models\\") + c.name + ".mlf";
        // A single model frame, with its states in a sprite sheet of at least the listed cell
        // count and a frame rate of 0.
        EXPECT_EQ(Model(name).frameCount, 1u) << name;
        const auto d = Descriptor(Srf(name));
        ASSERT_GE(d.stageCount, 1u) << name;
        EXPECT_EQ(d.stages[0].kind, VarnelEngine::ShaderDescriptor::kSpriteSheet) << name;
        EXPECT_GE(d.stages[0].frameCount, c.states) << name;
        EXPECT_EQ(d.stages[0].framesPerSecond, 0.0f) << name;
    }
    // Map marks and the guide character play model frames.
    for (const char* mark : {"start", "finish", "check_point", "path", "path_check_point"}) {
        const std::string name = std::string("ui\\menus\\map\\models\\") + mark + ".mlf";
        const auto model = Model(name);
        const auto d = Descriptor(Srf(name));
        // The animation may sit in the model's frames or in the sheet's cells, so the larger count
        // must reach 6; a descriptor with no stages counts 0 rather than reading stages[0].
        EXPECT_GE(std::max(model.frameCount, d.stageCount ? d.stages[0].frameCount : 0u), 6u)
            << name;
    }
    EXPECT_GE(Model("ui\\menus\\character\\character.mlf").frameCount, 253u);
}

// The stage map: a trail joins every mark to the next one on the terrain picture, and every
// mark, glow included, stays clear of the map's carved frame.
TEST_F(MenuContent, TheMapsTrailJoinsItsMarksWhichKeepClearOfTheFrame) {
    const auto* gmf = Find("ui\\menus\\map\\map.gmf");
    ASSERT_NE(gmf, nullptr);
    const auto marks = Dewdrop::MapFile::Parse(*gmf, "map.gmf");
    // At least two marks, so there is at least one stretch of trail to check.
    ASSERT_GE(marks.size(), 2u);
    // The picture covers the window's resting quad.
    const auto window = Model("ui\\menus\\models\\start_game\\window.mlf");
    ASSERT_FALSE(window.vertices.empty());
    // x0..x1 and y0..y1 become the window's bounding box in GUI units, which the map picture
    // stretches over.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto& v : window.vertices) {
        x0 = std::min(x0, v.position.x);
        y0 = std::min(y0, v.position.y);
        x1 = std::max(x1, v.position.x);
        y1 = std::max(y1, v.position.y);
    }
    // Mark vertices must stay more than 16 + 6 = 22 units inside each edge of that box.
    const float frame = 16, clear = 6;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const auto look =
            Model("ui\\menus\\map\\models\\" + Dewdrop::MapFile::ModelName(marks[i].kind, false));
        for (const auto& v : look.vertices) {
            // Each mark vertex is placed by the matrix's x and y scales (elements 0 and 5) and its
            // translation (elements 3 and 7); any other matrix terms are left out.
            const float x = marks[i].matrix[3] + v.position.x * marks[i].matrix[0];
            const float y = marks[i].matrix[7] + v.position.y * marks[i].matrix[5];
            EXPECT_TRUE(x > x0 + frame + clear && x < x1 - frame - clear &&
                        y > y0 + frame + clear && y < y1 - frame - clear)
                << "mark " << i << " reaches (" << x << ", " << y << ")";
        }
    }

    const auto* jpg = Find("ui\\menus\\textures\\map.jpg");
    ASSERT_NE(jpg, nullptr);
    VarnelEngine::MessageManager log("", "", "test", false, false);
    VarnelEngine::Image map(&log);
    ASSERT_TRUE(map.LoadFromMemory(jpg->data(), jpg->size(), "map.jpg", &log));
    // Maps a GUI point to a pixel by its fraction of the box, so a point halfway across lands at
    // column width / 2. The pixel counts as trail when channel 0 is over 170, channel 1 over 140,
    // channel 0 exceeds channel 2 by more than 40 and is at least channel 1.
    const auto sandy = [&](float gx, float gy) {
        const unsigned px = unsigned((gx - x0) / (x1 - x0) * float(map.GetWidth()));
        const unsigned py = unsigned((gy - y0) / (y1 - y0) * float(map.GetHeight()));
        const std::uint8_t* p =
            map.GetPixels() + (std::size_t(py) * map.GetWidth() + px) * map.GetBytesPerPixel();
        return p[0] > 170 && p[1] > 140 && p[0] > p[2] + 40 && p[0] >= p[1];
    };
    for (std::size_t i = 0; i + 1 < marks.size(); ++i) {
        const float ax = marks[i].matrix[3], ay = marks[i].matrix[7];
        const float bx = marks[i + 1].matrix[3], by = marks[i + 1].matrix[7];
        // Points of the stretch between the two marks' plates.
        for (float t : {0.35f, 0.5f, 0.65f}) {
            EXPECT_TRUE(sandy(ax + (bx - ax) * t, ay + (by - ay) * t))
                << "no trail between marks " << i << " and " << i + 1 << " at " << t;
        }
    }
}

TEST_F(MenuContent, MenuFramesAppearOverFifteenFramesAndRestOnTheLast) {
    // A frame's tint follows its appear frame / 15, and the window rests on the last frame:
    // the last frame's box is the frame itself and every frame is blended.
    for (const char* kind : {"main_menu", "big_window", "small_window", "start_game"}) {
        const std::string name = std::string("ui\\menus\\models\\") + kind + "\\window.mlf";
        const auto model = Model(name);
        EXPECT_GE(model.frameCount, 15u) << name;
        // One bounding box per frame, so boxes.back() belongs to the last frame.
        ASSERT_EQ(model.boxes.size(), model.frameCount) << name;
        const auto& last = model.boxes.back();
        const auto area = Model(std::string("ui\\menus\\models\\") + kind + "\\window_area.mlf");
        ASSERT_FALSE(area.boxes.empty());
        // The text area lies inside the resting frame.
        EXPECT_LE(last.localMin.x, area.boxes[0].localMin.x) << name;
        EXPECT_GE(last.localMax.x, area.boxes[0].localMax.x) << name;
        EXPECT_LE(last.localMin.y, area.boxes[0].localMin.y) << name;
        EXPECT_GE(last.localMax.y, area.boxes[0].localMax.y) << name;
        // Bit 0 of the descriptor's flags must be set.
        EXPECT_EQ(Descriptor(Srf(name)).flags & 1u, 1u) << name;
    }
}

TEST_F(MenuContent, VineFramesLeaveOutOnlyTheClearMiddleOfTheirPicture) {
    // The full-screen frames skip the middle of their picture, where it is clear: every
    // texel that shows must still lie under one of their triangles.
    VarnelEngine::MessageManager log("", "", "test", false, false);
    const auto* bytes = Find("ui\\menus\\textures\\vine_frame.tga");
    ASSERT_NE(bytes, nullptr);
    VarnelEngine::Image picture(&log);
    ASSERT_TRUE(picture.LoadFromMemory(bytes->data(), bytes->size(), "vine_frame.tga", &log));
    // 32 bits per pixel, so PixelAt(...)[3] reads an alpha channel.
    ASSERT_EQ(picture.GetDepth(), 32u);
    const unsigned w = picture.GetWidth(), h = picture.GetHeight();
    for (const char* name : {"ui\\menus\\models\\game_logic\\background.mlf",
                             "ui\\menus\\models\\background\\frame.mlf"}) {
        const auto model = Model(name);
        ASSERT_FALSE(model.indices.empty()) << name;
        // The vertex list holds every frame in turn, and the indices number vertices within one
        // frame; with 600 vertices and 40 per frame, first is 560 and index 0 maps to vertex 560.
        const size_t first = model.vertices.size() - model.vertexCount;  // the resting frame
        // Searches the resting frame's triangles in texture space; a degenerate triangle is
        // skipped.
        const auto covered = [&](float u, float v) {
            for (size_t t = 0; t + 2 < model.indices.size(); t += 3) {
                const auto& a = model.vertices[first + model.indices[t]];
                const auto& b = model.vertices[first + model.indices[t + 1]];
                const auto& c = model.vertices[first + model.indices[t + 2]];
                const auto l = Barycentric(a.u, a.v, b.u, b.v, c.u, c.v, u, v);
                if (!l) {
                    continue;
                }
                const auto [l1, l2] = *l;
                const float eps = 1e-4f;
                // The 1e-4 slack counts a point lying on an edge shared by two triangles as
                // covered.
                if (l1 >= -eps && l2 >= -eps && l1 + l2 <= 1 + eps) {
                    return true;
                }
            }
            return false;
        };
        EXPECT_FALSE(covered(0.5f, 0.5f)) << name << " still draws its clear middle";
        unsigned lost = 0;
        for (unsigned y = 0; y < h; ++y) {
            for (unsigned x = 0; x < w; ++x) {
                if (picture.PixelAt(x, y)[3] > 0 &&
                    !covered((float(x) + 0.5f) / float(w), (float(y) + 0.5f) / float(h))) {
                    ++lost;
                }
            }
        }
        EXPECT_EQ(lost, 0u) << name << ": visible texels left out of the frame";
    }
}

TEST_F(MenuContent, TheLevelCompleteWindowHidesTheLevelsBarsUnderIt) {
    // The window opens over the level: wherever it covers the bars' panels its picture must
    // be solid, or the bars show through its corner.
    VarnelEngine::MessageManager log("", "", "test", false, false);
    const std::string frameName = "ui\\menus\\models\\level_complete\\frame.mlf";
    const auto frame = Model(frameName);
    const auto d = Descriptor(Srf(frameName));
    ASSERT_GE(d.stageCount, 1u);
    // The picture is whatever stage 0 of the frame's descriptor names, so a texture change in the
    // descriptor is followed here.
    const std::string texture = d.stages[0].colourTexture;
    const auto* bytes = Find(texture);
    ASSERT_NE(bytes, nullptr) << texture;
    VarnelEngine::Image picture(&log);
    ASSERT_TRUE(picture.LoadFromMemory(bytes->data(), bytes->size(), texture, &log));
    ASSERT_EQ(picture.GetDepth(), 32u);
    const unsigned w = picture.GetWidth(), h = picture.GetHeight();
    ASSERT_FALSE(frame.indices.empty());
    const size_t first = frame.vertices.size() - frame.vertexCount;  // the resting frame
    // The frame's alpha at a GUI point, or -1 where none of its triangles lies.
    const auto alphaAt = [&](float x, float y) {
        for (size_t t = 0; t + 2 < frame.indices.size(); t += 3) {
            const auto& a = frame.vertices[first + frame.indices[t]];
            const auto& b = frame.vertices[first + frame.indices[t + 1]];
            const auto& c = frame.vertices[first + frame.indices[t + 2]];
            const auto &pa = a.position, &pb = b.position, &pc = c.position;
            const auto l = Barycentric(pa.x, pa.y, pb.x, pb.y, pc.x, pc.y, x, y);
            if (!l) {
                continue;
            }
            const auto [l1, l2] = *l;
            const float l3 = 1 - l1 - l2;
            if (l1 < 0 || l2 < 0 || l3 < 0) {
                continue;
            }
            const float u = l1 * a.u + l2 * b.u + l3 * c.u, v = l1 * a.v + l2 * b.v + l3 * c.v;
            const unsigned px = std::min(unsigned(u * float(w)), w - 1);
            const unsigned py = std::min(unsigned(v * float(h)), h - 1);
            return int(picture.PixelAt(px, py)[3]);
        }
        return -1;
    };
    // Points well inside the frame's outline (its rounded outer corners stay clear).
    const auto& box = frame.boxes.back();
    // Points within 12 GUI units of the resting box's edge are skipped.
    const float margin = 12;
    for (const char* bar : {"mana_background", "energy_background"}) {
        const auto panel = Model(std::string("ui\\menus\\models\\game_logic\\") + bar + ".mlf");
        const auto& r = panel.boxes.back();
        // The bar panels are walked on a 2-unit grid over their last frame's box.
        for (float y = r.localMin.y; y <= r.localMax.y; y += 2) {
            for (float x = r.localMin.x; x <= r.localMax.x; x += 2) {
                if (x < box.localMin.x + margin || x > box.localMax.x - margin ||
                    y < box.localMin.y + margin || y > box.localMax.y - margin) {
                    continue;
                }
                EXPECT_EQ(alphaAt(x, y), 255)
                    << bar << " shows through at (" << x << ", " << y << ")";
                // Stops the test at the first failure found, leaving a single message instead of
                // one per grid point; any earlier failure in the test also stops it here.
                if (HasFailure()) {
                    return;
                }
            }
        }
    }
}

TEST_F(MenuContent, LevelCamerasKeepTheTurnedBoardBetweenThePanelsAndTheGuidesBubble) {
    // The free band of the level frame: above the bars and the guide's biggest bubble,
    // below the panels along the top, right of the guide's figure.
    const auto top = [](const VarnelEngine::ModelFile& m) { return m.boxes.back().localMax.y; };
    const auto bottom = [](const VarnelEngine::ModelFile& m) { return m.boxes.back().localMin.y; };
    const std::string L = "ui\\menus\\models\\game_logic\\";
    // Y grows upward here (top is localMax.y, bottom localMin.y), so low is the highest top among
    // the bubble and the two bars, and high the lowest bottom of the three top panels.
    const float low =
        std::max({top(Model("ui\\menus\\character\\text_size4.mlf")),
                  top(Model(L + "energy_background.mlf")), top(Model(L + "mana_background.mlf"))});
    const float high =
        std::min({bottom(Model(L + "level_name.mlf")), bottom(Model(L + "score.mlf")),
                  bottom(Model(L + "menu_button.mlf"))});
    // The camera's playfield must lie inside the band the frame leaves.
    const Dewdrop::CameraControl::Playfield field;
    ASSERT_GE(field.bottom, low);
    ASSERT_LE(field.top, high);

    // A tree of its own, with the levels generator run again with an empty font folder, so the
    // suite's shared tree is left as it was.
    ContentTree levels;
    ContentContext ctx{levels, std::string(DEWDROP_TEST_DATA) + "/../../content", {}};
    ContentRegistry::All().at("levels")(ctx);
    // The cell slab as the world content builds it: corners 23.5 from the centre, top at 0.
    Dewdrop::CellBox cellBox;
    // z runs from -6 to 0, the same range the bounds below use.
    cellBox.centre = {0, 0, -3};
    cellBox.halfSize = {23.5f, 20.4f, 3};
    int checked = 0;
    for (const auto& [name, bytes] : levels.Files()) {
        const std::string suffix = "_camera.ini";
        // Only files ending in "_camera.ini" are read, each paired with the .blf board of the same
        // stem.
        if (name.size() < suffix.size() ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
            continue;
        }
        const std::string board = name.substr(0, name.size() - suffix.size()) + ".blf";
        ASSERT_TRUE(levels.Contains(board)) << board;
        const auto layout = Dewdrop::BoardFile::Parse(levels.Files().at(board), board, nullptr);
        std::vector<float> v;
        std::istringstream lines(std::string(bytes.begin(), bytes.end()));
        for (std::string line; std::getline(lines, line);) {
            char* end = nullptr;
            const float f = std::strtof(line.c_str(), &end);
            // strtof leaves end at the line's start when no number opens the line, so such lines
            // are skipped; exactly five numbers must remain.
            if (end != line.c_str()) {
                v.push_back(f);
            }
        }
        ASSERT_EQ(v.size(), 5u) << name;
        std::vector<VarnelEngine::Vector3> centres;
        VarnelEngine::Vector3 min{1e9f, 1e9f, -6}, max{-1e9f, -1e9f, 0};
        // Each cell centre is its position plus its offset; the bounds grow by the slab's 23.5 by
        // 20.4 half-size around every centre.
        for (const auto& c : layout.cells) {
            const VarnelEngine::Vector3 p{c.position[0] + c.offset[0], c.position[1] + c.offset[1],
                                          c.position[2] + c.offset[2]};
            centres.push_back(p);
            min = {std::min(min.x, p.x - 23.5f), std::min(min.y, p.y - 20.4f), -6};
            max = {std::max(max.x, p.x + 23.5f), std::max(max.y, p.y + 20.4f), 0};
        }
        VarnelEngine::BoundingBox bounds(min, max);
        bounds.Update();
        const auto outline = Dewdrop::CameraControl::BoardOutline(centres, cellBox);
        // Top view and slanted view at rest, the board turned to every eighth of a turn:
        // every cell corner and every butterfly lands in the band.
        for (int mode : {0, 1}) {
            // Eight turns of pi / 4 each, covering a full circle, for each of the two views.
            for (int eighth = 0; eighth < 8; ++eighth) {
                VarnelEngine::Camera camera{false};
                Dewdrop::CameraControl control(bounds, {v[0], v[1], v[2], v[3], v[4]}, nullptr,
                                               nullptr, &camera, nullptr, nullptr);
                control.SetBoardOutline(outline);
                control.SetMode(mode);
                control.SetTutorialTurn(float(eighth) * 3.14159265f / 4);
                // Sixty updates of 0.05 advance the control by 3 seconds before the camera is
                // read.
                for (int i = 0; i < 60; ++i) {
                    control.Update(0.05f, 400.0f);
                }
                camera.Update();
                const float t = std::tan(camera.fov * 4.0f / 3.0f * 0.25f);
                for (const auto& point : outline) {
                    const VarnelEngine::Vector3 p = point - camera.position;
                    // camera.back is negated, so depth grows away from the camera along its view.
                    const float depth = -p.Dot(camera.back);
                    // Points are projected onto an 800 by 600 layout centred on (400, 300), scaled
                    // by 300 over depth times t; x must stay 8 units inside each side.
                    const float x = 400 + 300 * p.Dot(camera.right) / (depth * t);
                    const float y = 300 + 300 * p.Dot(camera.up) / (depth * t);
                    ASSERT_GE(y, low) << name << " mode " << mode << " turn " << eighth;
                    ASSERT_LE(y, high) << name << " mode " << mode << " turn " << eighth;
                    ASSERT_GE(x, 8.0f) << name << " mode " << mode << " turn " << eighth;
                    ASSERT_LE(x, 792.0f) << name << " mode " << mode << " turn " << eighth;
                    // The lower-left rectangle up to guideRight and guideTop is where the guide
                    // stands, so no point may fall in it.
                    ASSERT_FALSE(x < field.guideRight && y < field.guideTop)
                        << name << " mode " << mode << " turn " << eighth << ": under the guide";
                }
            }
        }
        ++checked;
    }
    // At least 50 camera files must have been checked, so a rename cannot leave the loop with
    // nothing to test.
    EXPECT_GE(checked, 50);
}

// The interface is drawn at any size up to the display's: every textured stage of its
// descriptors has mip-maps, so scaled-down pictures are filtered instead of shimmering.
TEST_F(MenuContent, EveryTexturedInterfaceStageIsMipMapped) {
    unsigned stages = 0;
    for (const auto& [name, bytes] : tree->Files()) {
        // Only descriptors whose path starts with "ui\\" and ends with ".srf" are read.
        if (name.rfind("ui\\", 0) != 0 || name.size() < 4 ||
            name.compare(name.size() - 4, 4, ".srf") != 0) {
            continue;
        }
        const VarnelEngine::ShaderDescriptor d = Descriptor(name);
        for (std::uint32_t i = 0; i < d.stageCount; ++i) {
            // A stage with no colour texture is skipped.
            if (d.stages[i].colourTexture.empty()) {
                continue;
            }
            ++stages;
            // Bit 0 of stageFlags must be set.
            EXPECT_TRUE(d.stages[i].stageFlags & 1) << name << " stage " << i;
        }
    }
    EXPECT_GT(stages, 50u);
}
