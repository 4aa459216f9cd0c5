#include "VozudOzev/TextGrid/Separators/BoxSides.hpp"

#include "Support/Canvas.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;
namespace Canvas = TestSupport::Canvas;

TEST(BoxSides, SidesDrawnInSomeRowsPartThemLetterStemsDoNot)
{
    // Three rows between rules at y 10, 50 and 90 (each rule a pair of lines); the first
    // row's two boxes have sides at 98 and 102, the second row's cell spans the column
    // and holds a tall letter stem at 150.
    Image image = Canvas::plain(240, 100);
    for (int y : {9, 11, 49, 51, 89, 91})
        Canvas::fill(image, 10, y, 220, 1, 84);
    Canvas::fill(image, 98, 11, 1, 38, 84);
    Canvas::fill(image, 102, 11, 1, 38, 168);
    Canvas::fill(image, 150, 55, 2, 28, 0);
    const std::vector<double> sides =
        BoxSides().columns(image.grey(), image.width, image.height, BBox{20, 10, 200, 80}, {10, 50, 90}, 12);
    EXPECT_EQ(sides, (std::vector<double>{100}));
}
