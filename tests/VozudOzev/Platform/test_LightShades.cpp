#include "VozudOzev/Platform/LightShades.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace VozudOzev;

namespace {

constexpr int W = 160;
constexpr int H = 60;

struct Page {
    std::vector<std::uint8_t> grey = std::vector<std::uint8_t>(static_cast<size_t>(W) * H, 255);

    void fill(int x, int y, int w, int h, std::uint8_t g)
    {
        for (int yy = y; yy < y + h; ++yy)
            for (int xx = x; xx < x + w; ++xx)
                grey[static_cast<size_t>(yy) * W + xx] = g;
    }
    std::uint8_t at(int x, int y) const { return grey[static_cast<size_t>(y) * W + x]; }
};

// A shaded cell from x 20 to 80 holding three strokes of a letter in the given ink.
Page cell(std::uint8_t shade, std::uint8_t ink)
{
    Page page;
    page.fill(20, 10, 60, 40, shade);
    for (int x = 30; x < 70; x += 12)
        page.fill(x, 22, 2, 10, ink);
    return page;
}

}  // namespace

// Dark letters on a light shade: the shade becomes the page's background and the letters
// stay as dark against it. A dark band, a light letter on a shade, or a shade too near the
// page's own grey are left as they are.
TEST(LightShades, LightShadesUnderDarkInkBecomeBackground)
{
    const struct {
        std::string name;
        std::uint8_t shade;
        std::uint8_t ink;
        bool flattened;
    } cases[] = {
        {"pink", 213, 0, true},
        {"green", 196, 40, true},
        {"dark bar, light text", 110, 255, false},
        {"light text on a light shade", 200, 255, false},
        {"near the page's grey", 246, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Page page = cell(c.shade, c.ink);
        const Page before = page;
        const int areas = LightShades::flatten(page.grey, W, H, 255, 10, LightShades::Tuning{});
        EXPECT_EQ(areas, c.flattened ? 1 : 0);
        if (c.flattened) {
            EXPECT_EQ(page.at(25, 15), 255) << "the shade";
            EXPECT_EQ(page.at(31, 27), c.ink * 255 / c.shade) << "the letter";
            EXPECT_EQ(page.at(120, 30), 255) << "the page";
        } else {
            EXPECT_EQ(page.grey, before.grey);
        }
    }
}

// Two shades side by side with a rule between: each is made background against its own
// grey, and the rule stays a line on them.
TEST(LightShades, EachShadeAgainstItsOwnGreyTheRuleBetweenStays)
{
    Page page;
    page.fill(10, 10, 70, 40, 196);
    page.fill(80, 10, 70, 40, 213);
    page.fill(80, 10, 1, 40, 120);
    for (int x = 20; x < 150; x += 14)
        page.fill(x, 22, 2, 10, 0);
    EXPECT_EQ(LightShades::flatten(page.grey, W, H, 255, 10, LightShades::Tuning{}), 1);
    EXPECT_EQ(page.at(40, 15), 255);
    EXPECT_EQ(page.at(120, 15), 255);
    EXPECT_LT(page.at(80, 40), 160) << "the rule";
    EXPECT_EQ(page.at(20, 27), 0);
}

// Shaded boxes with the page showing between them (a table's cell spacing): the white lines
// are no light text, so each box is made background against its own grey, the lines stay
// white and a glyph of light ink inside a box still keeps that box as it is.
TEST(LightShades, ShadedBoxesApartAreEachJudgedOnTheirOwnInk)
{
    const struct {
        std::string name;
        bool lightGlyph;
        int areas;
    } cases[] = {
        {"dark text in both boxes", false, 2},
        {"light text in the second box", true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Page page;
        page.fill(4, 4, 74, 52, 186);
        page.fill(82, 4, 74, 52, 186);
        for (int x = 20; x < 150; x += 14)
            page.fill(x, 25, 2, 10, 0);
        if (c.lightGlyph)
            page.fill(120, 22, 12, 14, 255);
        EXPECT_EQ(LightShades::flatten(page.grey, W, H, 255, 10, LightShades::Tuning{}), c.areas);
        EXPECT_EQ(page.at(10, 10), 255) << "the first box";
        EXPECT_EQ(page.at(80, 30), 255) << "the page between";
        EXPECT_EQ(page.at(90, 10), c.lightGlyph ? 186 : 255) << "the second box";
    }
}
