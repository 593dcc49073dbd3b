#include <gtest/gtest.h>

#include "engine/gui/GUICursor.h"
#include "engine/kernel/Window.h"

using namespace VarnelEngine;

namespace {

// A click in the window, through the letterbox and the picture, to the GUI's 800 x 600
// screen (origin bottom left): the chain the cursor and the recorder use.
bool ClickToGui(int areaW, int areaH, unsigned modeW, unsigned modeH, int x, int y, GUIPoint& gui) {
    PixelRect box = Window::Letterbox(areaW, areaH, modeW, modeH);
    float px = 0, py = 0;
    bool inside = Window::AreaToPicture(box, x, y, modeW, modeH, px, py);
    gui = GUICursor::ClientToGUI(px, py, float(modeW), float(modeH), 800, 600);
    return inside;
}

}  // namespace

TEST(WindowLetterbox, TheLargestCentredRectangleOfThePicturesShape) {
    struct Case {
        int areaW, areaH;
        unsigned modeW, modeH;
        PixelRect expected;
    };
    const Case cases[] = {
        {1024, 768, 1024, 768, {0, 0, 1024, 768}},      // the window of the mode
        {2560, 1440, 1024, 768, {320, 0, 1920, 1440}},  // fullscreen on a wide desktop
        {1920, 1080, 800, 600, {240, 0, 1440, 1080}},
        {800, 1000, 800, 600, {0, 200, 800, 600}},  // a tall window: bars above and below
        {1001, 600, 800, 600, {100, 0, 800, 600}},  // odd margins round down on the left
        {0, 0, 800, 600, {0, 0, 0, 0}},             // a window not shown yet
    };
    for (const Case& c : cases) {
        PixelRect r = Window::Letterbox(c.areaW, c.areaH, c.modeW, c.modeH);
        EXPECT_EQ(r.x, c.expected.x) << c.areaW << "x" << c.areaH;
        EXPECT_EQ(r.y, c.expected.y) << c.areaW << "x" << c.areaH;
        EXPECT_EQ(r.width, c.expected.width) << c.areaW << "x" << c.areaH;
        EXPECT_EQ(r.height, c.expected.height) << c.areaW << "x" << c.areaH;
    }
}

TEST(WindowLetterbox, AClickMapsToTheSameGuiPointAtAnySize) {
    struct Case {
        int areaW, areaH;
        unsigned modeW, modeH;
        int x, y;
        bool inside;
        float guiX, guiY;
    };
    const Case cases[] = {
        // The centre of the picture is the GUI's centre at every size.
        {800, 600, 800, 600, 400, 300, true, 400, 299},
        {1024, 768, 1024, 768, 512, 384, true, 400, 299.21875f},
        {2560, 1440, 1024, 768, 1280, 720, true, 400, 299.21875f},
        // The picture's corners: top left is the GUI's top, bottom right its right edge
        // (the GUI's y counts whole picture pixels up from the bottom row's top).
        {2560, 1440, 1024, 768, 320, 0, true, 0, 599.21875f},
        {2560, 1440, 1024, 768, 2239, 1439, true, 799.58331f, -0.36458f},
        // On a bar: reported outside, clamped to the nearest edge of the picture.
        {2560, 1440, 1024, 768, 100, 720, false, 0, 299.21875f},
        {2560, 1440, 1024, 768, 2500, 720, false, 800, 299.21875f},
        {800, 1000, 800, 600, 400, 50, false, 400, 599},
        {800, 1000, 800, 600, 400, 950, false, 400, -1},
    };
    for (const Case& c : cases) {
        GUIPoint gui;
        bool inside = ClickToGui(c.areaW, c.areaH, c.modeW, c.modeH, c.x, c.y, gui);
        SCOPED_TRACE(std::to_string(c.areaW) + "x" + std::to_string(c.areaH) + " at " +
                     std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(inside, c.inside);
        EXPECT_NEAR(gui.x, c.guiX, 0.01f);
        EXPECT_NEAR(gui.y, c.guiY, 0.01f);
    }
}
