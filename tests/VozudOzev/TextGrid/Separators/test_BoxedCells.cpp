#include "VozudOzev/TextGrid/Separators/BoxedCells.hpp"

#include "Support/Canvas.hpp"

#include <gtest/gtest.h>

#include <utility>

using namespace VozudOzev;
namespace Canvas = TestSupport::Canvas;

namespace {

// Column separators at x 50, 100 and 150 down a 200 x 100 page, each drawn as the parts
// given (width and grey, left to right), with a word's ink across the middle one.
Image separators(const std::vector<std::pair<int, std::uint8_t>>& parts)
{
    Image image = Canvas::plain(200, 100);
    for (int at : {50, 100, 150}) {
        int x = at - 1;
        for (const auto& [width, grey] : parts) {
            Canvas::fill(image, x, 0, width, 100, grey);
            x += width;
        }
    }
    Canvas::fill(image, 90, 40, 20, 10, 0);
    return image;
}

}  // namespace

TEST(BoxedCells, TwoRulesBetweenColumnsAreBoxedCellsOneRuleIsAGrid)
{
    const struct {
        const char* what;
        std::vector<std::pair<int, std::uint8_t>> parts;
        bool boxed;
    } cases[] = {
        {"a program's grid: one line", {{1, 120}}, false},
        {"a thicker line of one grey", {{2, 140}}, false},
        {"two boxes' sides with the spacing between", {{1, 84}, {2, 255}, {1, 168}}, true},
        {"the sides blurred shut, light beside dark", {{2, 168}, {2, 84}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Image image = separators(c.parts);
        EXPECT_EQ(BoxedCells().holds(image.grey(), image.width, image.height, BBox{10, 5, 180, 90}, {50, 100, 150}),
                  c.boxed);
    }
}

TEST(BoxedCells, OneDoubledSeparatorAmongManyIsNoBoxedTable)
{
    Image image = separators({{1, 120}});
    Canvas::fill(image, 102, 0, 1, 100, 120);  // a second line beside the middle one
    EXPECT_FALSE(BoxedCells().holds(image.grey(), image.width, image.height, BBox{10, 5, 180, 90}, {50, 100, 150}));
}
