#include "VozudOzev/TextGrid/Grid/MergedCells.hpp"

#include "Support/Canvas.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;
namespace Canvas = TestSupport::Canvas;

namespace {

// A grid line at x 100 from row 0 to 120, left out over rows gapFrom to gapTo; a word's
// ink as solid boxes.
Image grid(int gapFrom, int gapTo)
{
    Image image(200, 120);
    Canvas::fill(image, 100, 0, 1, gapFrom, 160);
    Canvas::fill(image, 100, gapTo, 1, 120 - gapTo, 160);
    return image;
}

}  // namespace

TEST(MergedCells, AColumnLineLeftOutAcrossAPhraseLeavesItWhole)
{
    const BBox extent{10, 0, 180, 120};
    const BBox left{70, 24, 24, 12};
    const BBox right{106, 24, 24, 12};
    const BBox overLine{84, 24, 22, 12};  // a word whose ink covers x 100
    const struct {
        const char* what;
        Image image;
        BBox a, b;
        int inkEnd;  // where the left word's ink stops
        bool open;
        int inkStart = 0;  // where the right word's ink starts, when not at its box's edge
    } cases[] = {
        {"line left out in the gap between the words", grid(20, 40), left, right, 94, true},
        {"line drawn through the gap", grid(60, 60), left, right, 94, false},
        {"a word drawn where the line is left out", grid(20, 40), overLine, right, 106, true},
        {"a word's box reaching over a drawn line", grid(60, 60), overLine, right, 98, false},
        {"a word's box taking in the line beside its ink", grid(60, 60), BBox{70, 24, 31, 12}, right, 94, false},
        {"no line down the table at all", grid(0, 120), left, right, 94, false},
        // A tightly padded cell's box starts on its own rule: the gap left of it is blank.
        {"a box taking in the drawn line it stands against", grid(60, 60), left, BBox{100, 24, 30, 12}, 94, false, 104},
        {"a box over a line left out", grid(20, 40), left, BBox{100, 24, 30, 12}, 94, true, 104},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image image = c.image;
        Canvas::fill(image, static_cast<int>(c.a.x), 26, c.inkEnd - static_cast<int>(c.a.x), 8, 40);
        const int inkStart = c.inkStart > 0 ? c.inkStart : static_cast<int>(c.b.x);
        Canvas::fill(image, inkStart, 26, static_cast<int>(c.b.maxX()) - inkStart, 8, 40);
        EXPECT_EQ(MergedCells(image, extent).open(100, c.a, c.b), c.open);
    }
}

TEST(MergedCells, ADoubleRuleBlurredIntoOneWideLineIsDrawnAcrossTheWordReadOverIt)
{
    // Two boxes' sides, light and dark, blurred shut: four pixels of two greys.
    const BBox extent{10, 0, 180, 120};
    const BBox word{80, 24, 40, 12};
    const struct {
        const char* what;
        std::vector<std::pair<int, std::uint8_t>> line;  // width and grey of each part
        bool drawn;
    } cases[] = {
        {"one thin line", {{1, 84}}, true},
        {"a light and a dark line touching", {{2, 168}, {2, 84}}, true},
        {"a bar as wide as a letter", {{10, 84}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image image = Canvas::plain(200, 120);
        int x = 99;
        for (const auto& [width, grey] : c.line) {
            Canvas::fill(image, x, 0, width, 120, grey);
            x += width;
        }
        Canvas::fill(image, 84, 26, 10, 8, 40);
        Canvas::fill(image, 108, 26, 10, 8, 40);
        EXPECT_EQ(MergedCells(image, extent).drawnAcross(100.5, word), c.drawn);
    }
}
