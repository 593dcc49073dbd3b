// The menu content generators: what the screens rely on in their files, read back with the
// engine's own readers (file set, picture sizes, state and appear frames).
#include <gtest/gtest.h>

#include <set>

#include "engine/files/FileBinary.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"
#include "engine/render/Image.h"
#include "engine/render/ModelFile.h"
#include "engine/render/ShaderDescriptor.h"
#include "game/GameData.h"
#include "tools/contentlib/ContentRegistry.h"
#include "tools/contentlib/FontRasteriser.h"

using namespace ContentTools;

namespace {

const char* const kLanguages[] = {"en", "ru", "ge", "fr", "it", "sp"};

class MenuContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        tree = new ContentTree;
        ContentContext ctx{*tree, {}, FontRasteriser::DefaultFontFolder()};
        for (const auto& [name, generator] : ContentRegistry::All()) {
            if (name.rfind("menus_", 0) == 0) {
                generator(ctx);
            }
        }
    }
    static void TearDownTestSuite() {
        delete tree;
        tree = nullptr;
    }
    static const std::vector<uint8_t>* Find(const std::string& name) {
        const auto it = tree->Files().find(name);
        return it == tree->Files().end() ? nullptr : &it->second;
    }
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
    static std::string Srf(const std::string& mlf) {
        return mlf.substr(0, mlf.rfind('.')) + ".srf";
    }

    static ContentTree* tree;
};

ContentTree* MenuContent::tree = nullptr;

}  // namespace

TEST_F(MenuContent, EveryFileTheMenusOpenIsThereWithItsDescriptor) {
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
    for (const auto& [name, bytes] : tree->Files()) {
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
        EXPECT_GE(std::max(model.frameCount, d.stageCount ? d.stages[0].frameCount : 0u), 6u)
            << name;
    }
    EXPECT_GE(Model("ui\\menus\\character\\character.mlf").frameCount, 253u);
}

TEST_F(MenuContent, MenuFramesAppearOverFifteenFramesAndRestOnTheLast) {
    // A frame's tint follows its appear frame / 15, and the window rests on the last frame:
    // the last frame's box is the frame itself and every frame is blended.
    for (const char* kind : {"main_menu", "big_window", "small_window", "start_game"}) {
        const std::string name = std::string("ui\\menus\\models\\") + kind + "\\window.mlf";
        const auto model = Model(name);
        EXPECT_GE(model.frameCount, 15u) << name;
        ASSERT_EQ(model.boxes.size(), model.frameCount) << name;
        const auto& last = model.boxes.back();
        const auto area = Model(std::string("ui\\menus\\models\\") + kind + "\\window_area.mlf");
        ASSERT_FALSE(area.boxes.empty());
        // The text area lies inside the resting frame.
        EXPECT_LE(last.localMin.x, area.boxes[0].localMin.x) << name;
        EXPECT_GE(last.localMax.x, area.boxes[0].localMax.x) << name;
        EXPECT_LE(last.localMin.y, area.boxes[0].localMin.y) << name;
        EXPECT_GE(last.localMax.y, area.boxes[0].localMax.y) << name;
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
    ASSERT_EQ(picture.GetDepth(), 32u);
    const unsigned w = picture.GetWidth(), h = picture.GetHeight();
    for (const char* name : {"ui\\menus\\models\\game_logic\\background.mlf",
                             "ui\\menus\\models\\background\\frame.mlf"}) {
        const auto model = Model(name);
        ASSERT_FALSE(model.indices.empty()) << name;
        const size_t first = model.vertices.size() - model.vertexCount;  // the resting frame
        const auto covered = [&](float u, float v) {
            for (size_t t = 0; t + 2 < model.indices.size(); t += 3) {
                const auto& a = model.vertices[first + model.indices[t]];
                const auto& b = model.vertices[first + model.indices[t + 1]];
                const auto& c = model.vertices[first + model.indices[t + 2]];
                const float d = (b.v - c.v) * (a.u - c.u) + (c.u - b.u) * (a.v - c.v);
                if (d == 0) {
                    continue;
                }
                const float l1 = ((b.v - c.v) * (u - c.u) + (c.u - b.u) * (v - c.v)) / d;
                const float l2 = ((c.v - a.v) * (u - c.u) + (a.u - c.u) * (v - c.v)) / d;
                const float eps = 1e-4f;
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
