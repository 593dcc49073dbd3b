#include <gtest/gtest.h>

#include <vector>

#include "game/screens/PagedText.h"

namespace Dewdrop {
namespace {

// Turns every page and records how many lines each one showed.
std::vector<int> PageSizes(const std::u16string& sizeText) {
    PagedText text;
    text.Start(sizeText);
    std::vector<int> sizes;
    for (int guard = 0; guard < 20; ++guard) {
        text.Update(1);  // the page fades in fully
        sizes.push_back(text.LinesOnPage());
        if (text.Advance()) {
            break;
        }
        while (text.GetFade() > 0 || text.GetShownPage() != int(sizes.size())) {
            text.Update(0.1f);
        }
    }
    return sizes;
}

TEST(PagedTextTest, LinesSplitIntoPagesOfTwelve) {
    struct Case {
        std::u16string size;
        std::vector<int> pages;
    };
    const Case cases[] = {
        {u"25", {12, 12, 1}},
        {u"12", {12}},
        {u"13", {12, 1}},
        // Not a number: one empty page, the first "continue" ends it.
        {u"many", {0}},
        {u"", {0}},
        {u"-3", {0}},
        // Drawn every frame, so bounded.
        {u"100000000000", {12, 12, 12, 12, 12, 4}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PageSizes(c.size), c.pages) << std::string(c.size.begin(), c.size.end());
    }
}

TEST(PagedTextTest, NextPageWaitsForTheOldOneToFadeOut) {
    PagedText text;
    text.Start(u"25");
    text.Update(0.25f);
    EXPECT_FLOAT_EQ(text.GetFade(), 0.5f);
    EXPECT_FALSE(text.Advance());
    text.Update(0.1f);  // 0.5 − 0.4
    EXPECT_EQ(text.GetShownPage(), 0);
    EXPECT_NEAR(text.GetFade(), 0.1f, 1e-6);
    text.Update(0.1f);
    EXPECT_EQ(text.GetShownPage(), 1);
    EXPECT_EQ(text.FirstLine(), 12);
    EXPECT_FLOAT_EQ(text.GetFade(), 0);
}

}  // namespace
}  // namespace Dewdrop
