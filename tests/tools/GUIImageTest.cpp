// The GUI toolkit on a real OpenGL window: a frame holding a button, a check box, an edit box
// with typed text and a scroll bar, with text in a font rasterised from DejaVu Sans, read
// back and checked at known points. Needs an X display (xvfb-run; tests/e2e/gui_image.sh).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/gui/GUIManager.h"
#include "engine/kernel/Engine.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShaderDescriptor.h"
#include "tools/contentlib/ContentTree.h"
#include "tools/contentlib/FontRasteriser.h"
#include "tools/contentlib/ImageWriter.h"
#include "tools/contentlib/Mesh.h"
#include "tools/contentlib/Painter.h"

namespace fs = std::filesystem;
using namespace VarnelEngine;

namespace {

using ContentTools::Colour;

// Channels are plain ints from 0 to 255, so EXPECT_NEAR can subtract them without unsigned
// wrap-around.
struct Rgb {
    int r, g, b;
};
// Every pair of these colours, and the grey of the button's other cells, differs by more than
// ExpectNear's 12 levels on some channel, so a sampled pixel identifies one control.
const Rgb kFrame{40, 40, 120}, kButton{0, 160, 0}, kUnchecked{230, 230, 230}, kChecked{220, 0, 0},
    kEdit{240, 230, 200}, kTrack{220, 200, 0}, kThumb{200, 0, 200};

// Maps channels from 0 to 255 onto the 0 to 1 floats the painter takes, always opaque.
Colour Of(Rgb c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1};
}

// A state sheet of columns x rows cells (cell 0 top left) painted by cell index.
ContentTools::Image Sheet(unsigned columns, unsigned rows, const std::function<Rgb(int)>& cell) {
    ContentTools::Image image(16 * columns, 16 * rows, 3);
    ContentTools::Painter::Paint(image, [&](float u, float v) {
        // Row 0 is at the top because the row comes from 1 - v, and min keeps u = 1 or v = 0
        // inside the last column or row. On a 4 x 2 sheet, u 0.6 and v 0.3 give column 2, row 1,
        // cell 6.
        int column = std::min(int(u * float(columns)), int(columns) - 1);
        int row = std::min(int((1 - v) * float(rows)), int(rows) - 1);
        return Of(cell(row * int(columns) + column));
    });
    return image;
}

class GUIImageTest : public ::testing::Test {
protected:
    // Skips rather than fails when there is no display, no window can be opened, or the window has
    // no OpenGL. Content goes into folder/Data, the data folder the engine is given, before the
    // engine is built.
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) {
            GTEST_SKIP() << "no X display: run under xvfb-run (tests/e2e/gui_image.sh does)";
        }
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        folder = fs::temp_directory_path() / "dewdrop_gui_image";
        fs::remove_all(folder);
        WriteContent();

        EngineParameters p;
        p.applicationName = "GUI Image";
        p.version = 100;
        p.logEnabled = false;
        p.logFolder = p.configFolder = p.installPath = folder.string();
        p.dataFolderName = "Data";
        p.videoMode = "800x600x32";
        p.fullscreenDefault = false;
        p.fixedFrameTime = 0.05f;
        try {
            engine = std::make_unique<Engine>(p);
        } catch (const FatalError& e) {
            GTEST_SKIP() << "no window on this display: " << e.text;
        }
        if (!engine->window->IsOpenGL()) {
            GTEST_SKIP() << "the display offers no OpenGL";
        }
        gui = engine->guiManager;
        // The GUI camera spans the 800 x 600 window, so GUI units are window pixels and At can
        // take GUI points directly.
        gui->GetCamera()->width = 800;
        gui->GetCamera()->height = 600;
    }
    // Models loaded through the engine's model manager are freed while the engine still exists.
    // TearDown also runs after a skip in SetUp, when engine may be null and folder empty.
    void TearDown() override {
        models.clear();
        engine.reset();
        unsetenv("SDL_VIDEODRIVER");
        if (!folder.empty()) {
            fs::remove_all(folder);
        }
    }

    void WriteContent() {
        using namespace ContentTools;
        ContentTree tree;
        FontStyle style;
        style.faceFile = FontRasteriser::DefaultFontFolder() + "/dejavu/DejaVuSans.ttf";
        style.cellHeight = 32;
        std::vector<uint32_t> ascii;
        // Printable ASCII from 0x21 to 0x7E; the space has no glyph, and its width is set on the
        // font in the test.
        for (uint32_t c = 0x21; c < 0x7F; ++c) {
            ascii.push_back(c);
        }
        RasterFont font = FontRasteriser::Rasterise(style, ascii);
        tree.Add("ui\\fonts\\test.fnt", FontWriter::Write(font.glyphs));
        tree.Add("ui\\fonts\\test.tga", ImageWriter::Tga(font.atlas));

        auto solid = [](Rgb c) { return Sheet(1, 1, [c](int) { return c; }); };
        tree.Add("ui\\frame.tga", ImageWriter::Tga(solid(kFrame)));
        // Only cell 0 is button green, and the test expects green, so the button must be drawn
        // with its first cell.
        tree.Add("ui\\button.tga", ImageWriter::Tga(Sheet(2, 2, [](int i) {
                     return i == 0 ? kButton : Rgb{90, 90, 90};
                 })));
        // Frames 0-2 and 6 unchecked, 3-5 and 7 checked.
        tree.Add("ui\\check.tga", ImageWriter::Tga(Sheet(4, 2, [](int i) {
                     return (i >= 3 && i <= 5) || i == 7 ? kChecked : kUnchecked;
                 })));
        tree.Add("ui\\edit.tga", ImageWriter::Tga(solid(kEdit)));
        tree.Add("ui\\track.tga", ImageWriter::Tga(Sheet(2, 2, [](int) { return kTrack; })));
        tree.Add("ui\\thumb.tga", ImageWriter::Tga(Sheet(2, 2, [](int) { return kThumb; })));
        // Quads are sized in GUI units, and each state sheet names the grid painted above: 2 x 2
        // for button, track and thumb, 4 x 2 for the check box.
        tree.AddModel("ui\\button.mlf", Mesh::Quad(0, 0, 160, 36).ToStatic(),
                      ShaderData::StateSheet("ui\\button.tga", "", 2, 2, 4));
        tree.AddModel("ui\\check.mlf", Mesh::Quad(0, 0, 26, 26).ToStatic(),
                      ShaderData::StateSheet("ui\\check.tga", "", 4, 2, 8));
        tree.AddModel("ui\\edit.mlf", Mesh::Quad(0, 0, 300, 36).ToStatic(),
                      ShaderData::Texture("ui\\edit.tga"));
        tree.AddModel("ui\\track.mlf", Mesh::Quad(0, 0, 300, 20).ToStatic(),
                      ShaderData::StateSheet("ui\\track.tga", "", 2, 2, 3));
        // The slider scales its thumb's model by the thumb size.
        tree.AddModel("ui\\thumb.mlf", Mesh::Quad(0, 0, 1, 1).ToStatic(),
                      ShaderData::StateSheet("ui\\thumb.tga", "", 2, 2, 4));
        // Content names use backslashes; they are turned into '/' and land under folder/Data, the
        // data folder named in SetUp.
        for (const auto& [name, bytes] : tree.Files()) {
            std::string path = name;
            std::replace(path.begin(), path.end(), '\\', '/');
            fs::path file = folder / "Data" / path;
            fs::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
    }

    // The fixture owns each loaded model until TearDown, so the returned pointer stays valid for
    // the whole test.
    const Model* LoadModel(const std::string& name) {
        models.emplace_back(engine->modelManager->LoadUnlisted(name, 0));
        return models.back().get();
    }

    // The pixel at a GUI point (the window is 800 x 600, read back bottom-up).
    Rgb At(float x, float y) const {
        // Four bytes per pixel, with rows counted from the bottom, so GUI y counts up from the
        // bottom too. Coordinates are truncated and must lie inside 800 x 600, as nothing checks
        // them.
        const std::uint8_t* p = &pixels.rgba[(std::size_t(y) * pixels.width + std::size_t(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    // Pixels of a GUI rectangle darker than the given level on every channel.
    int DarkPixels(float x0, float y0, float x1, float y1, int level) const {
        // Counts over the half-open rectangle [x0, x1) x [y0, y1), one pixel at a time.
        int n = 0;
        for (float y = y0; y < y1; ++y) {
            for (float x = x0; x < x1; ++x) {
                Rgb c = At(x, y);
                n += c.r < level && c.g < level && c.b < level;
            }
        }
        return n;
    }

    fs::path folder;
    std::unique_ptr<Engine> engine;
    GUIManager* gui = nullptr;
    std::vector<std::unique_ptr<Model>> models;
    ScreenPixels pixels;
};

void ExpectNear(Rgb got, Rgb want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 12) << what;
    EXPECT_NEAR(got.g, want.g, 12) << what;
    EXPECT_NEAR(got.b, want.b, 12) << what;
}

// The frame sits at (100, 100) with size 600 x 400, and children are placed relative to it. The
// button is at (140, 400), the check boxes at (140, 340) and (200, 340), the edit box at (140,
// 260) and the scroll track at (140, 180).
TEST_F(GUIImageTest, WindowWithControlsAndTextDrawsWhereItShould) {
    ShaderDescriptor fontMaterial =
        ShaderDescriptor::MakeTextureDescriptor("ui\\fonts\\test.tga", "32bit");
    GUIFont* font = gui->GetFontManager()->LoadFont(1, "data\\ui\\fonts\\test.fnt", &fontMaterial);
    font->SetSize(22);
    font->SetSpaceWidth(0.3f);

    ShaderDescriptor frameMaterial = ShaderDescriptor::MakeTextureDescriptor("ui\\frame.tga", "");
    GUIWindow* frame =
        gui->CreateWindow(WINDOW_VISIBLE, {100, 100}, {600, 400}, frameMaterial, {1, 1});
    GUIButton* button =
        gui->CreateButton(WINDOW_VISIBLE, {40, 300}, {1, 1}, LoadModel("ui\\button.mlf"), frame);
    button->hasTextArea = true;
    button->textArea = {0, 0, 160, 36};
    GUICheckBox* check = gui->CreateCheckBox({40, 240}, {1, 1}, LoadModel("ui\\check.mlf"), frame);
    check->AddFlags(WINDOW_VISIBLE);
    check->checked = true;
    GUICheckBox* unchecked =
        gui->CreateCheckBox({100, 240}, {1, 1}, LoadModel("ui\\check.mlf"), frame);
    unchecked->AddFlags(WINDOW_VISIBLE);
    GUIEditBox* edit =
        gui->CreateEditBox(WINDOW_VISIBLE, {40, 160}, {1, 1}, LoadModel("ui\\edit.mlf"), 1,
                           Color(0, 0, 0, 1), {8, 6}, 20, 280, 280, frame);
    edit->editable = false;  // no blinking caret in the picture
    for (char16_t c : std::u16string(u"Dewdrop")) {
        edit->HandleKey(true, c);
    }
    GUIScroll* scroll = gui->CreateScroll({40, 80}, {1, 1}, LoadModel("ui\\track.mlf"), false,
                                          {0, -2}, {276, -2}, frame);
    scroll->AddFlags(WINDOW_VISIBLE);
    scroll->CreateThumb({24, 24}, *LoadModel("ui\\thumb.mlf"));
    scroll->positions = 11;
    scroll->value = 5;

    // The caption is added again before each Update so it is present on the last of three frames,
    // the only one rendered without EndFrame.
    for (int i = 0; i < 3; ++i) {
        button->AddText({0, 0}, Color(1, 1, 1, 1), TEXT_ALIGN_HCENTER | TEXT_ALIGN_VCENTER, 1,
                        u"Play");
        engine->Update();
        if (i < 2) {
            engine->EndFrame();
        } else {
            engine->Render();  // read back before it is presented
        }
    }
    ASSERT_TRUE(engine->renderSystem->ReadScreen(pixels));
    ASSERT_EQ(pixels.width, 800u);
    ASSERT_EQ(pixels.height, 600u);
    // For a look at the picture: a PPM, top row first.
    if (const char* out = std::getenv("DEWDROP_GUI_IMAGE_OUT")) {
        std::ofstream ppm(out, std::ios::binary);
        ppm << "P6\n800 600\n255\n";
        for (int y = 599; y >= 0; --y) {
            for (int x = 0; x < 800; ++x) {
                const Rgb c = At(float(x), float(y));
                ppm.put(char(c.r)).put(char(c.g)).put(char(c.b));
            }
        }
    }

    // Points 10 pixels in from the corners of the 100 to 700 by 100 to 500 frame; (50, 50) lies
    // outside it, where black is expected.
    ExpectNear(At(110, 110), kFrame, "frame corner");
    ExpectNear(At(690, 490), kFrame, "frame far corner");
    ExpectNear(At(50, 50), {0, 0, 0}, "outside the frame");
    // Button at (140, 400) to (300, 436): its normal frame, white text in the middle only.
    ExpectNear(At(145, 405), kButton, "button edge");
    int white = 0;
    // Counts near-white pixels over the whole button; the green and grey cells fail the 200
    // threshold, so only the caption counts.
    for (float y = 400; y < 436; ++y) {
        for (float x = 140; x < 300; ++x) {
            Rgb c = At(x, y);
            white += c.r > 200 && c.g > 200 && c.b > 200;
        }
    }
    EXPECT_GT(white, 30) << "no caption on the button";
    ExpectNear(At(153, 353), kChecked, "checked box");
    ExpectNear(At(213, 353), kUnchecked, "unchecked box");
    // Edit box at (140, 260) to (440, 296): dark text from its offset on, plain beyond it.
    EXPECT_GT(DarkPixels(148, 262, 260, 294, 90), 60) << "no typed text";
    EXPECT_EQ(DarkPixels(330, 262, 436, 294, 90), 0) << "text beyond the typed word";
    ExpectNear(At(435, 290), kEdit, "edit box background");
    // Scroll track at (140, 180) to (440, 200); value 5 of 11 puts the thumb at x 138 + 138.
    ExpectNear(At(145, 190), kTrack, "scroll track");
    // 12 is half the 24-wide thumb, so the sample falls on its middle column.
    ExpectNear(At(140 + 138 + 12, 190), kThumb, "scroll thumb");
}

}  // namespace
