/*
 * Checks that the options window's resolution list keeps sizes sorted by width and then height and
 * drops repeats and zero sizes, and that FindResolution returns a list index or -1.
 */
#include <gtest/gtest.h>

#include "framework/GUIOptionsWindowBase.h"

namespace GameFramework {
namespace {

struct Options : GUIOptionsWindowBase {
    void Update() override {}
};

TEST(OptionsResolutionsTest, SizesAreSortedWithoutDuplicates) {
    Options options;
    options.AddResolution(1280, 1024);
    options.AddResolution(800, 600);
    options.AddResolution(1280, 720);
    options.AddResolution(800, 600);
    // The zero width is refused, and so is the second 800x600, which leaves three of the five
    // additions.
    options.AddResolution(0, 600);
    ASSERT_EQ(options.GetResolutions().size(), 3u);
    EXPECT_EQ(options.GetResolutions()[0].text, "800x600");
    EXPECT_EQ(options.GetResolutions()[1].text, "1280x720");
    EXPECT_EQ(options.GetResolutions()[2].height, 1024);
    EXPECT_EQ(options.FindResolution(1280, 720), 1);
    EXPECT_EQ(options.FindResolution(1024, 768), -1);
}

}  // namespace
}  // namespace GameFramework
