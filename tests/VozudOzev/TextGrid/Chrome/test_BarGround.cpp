/*
 * Tests BarGround::apart on drawn images, through one overload taking a Table with a flag and
 * another taking a list of header boxes and a list of word boxes. Each case paints a band in a
 * chosen grey over a plain image, then a dark stroke inside every box. It expects apart only where
 * the band's grey differs from the 255 ground the other boxes stand on.
 */
#include "VozudOzev/TextGrid/Chrome/BarGround.hpp"

#include "Support/Canvas.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;
using TestSupport::Canvas::fill;
using TestSupport::Canvas::plain;

namespace {

Cell cellAt(int row, int col, std::string text)
{
    Cell c;
    c.row = row;
    c.col = col;
    c.text = std::move(text);
    // Boxes sit on a 40 px column pitch and a 20 px row pitch, each 20 by 12 px: cell (1, 1)
    // starts at x 50, y 24.
    c.bbox = BBox{10.0 + 40 * col, 4.0 + 20 * row, 20, 12};
    return c;
}

}  // namespace

TEST(BarGround, ABarFilledGreyStandsApartFromTheCells)
{
    // A letter bar over two rows of cells, each word's strokes inside its box.
    const struct {
        const char* what;
        std::uint8_t barGrey;
        bool apart;
    } cases[] = {
        {"a program's bar on its own light grey", 245, true},
        {"letters printed on the page's white", 255, false},
    };
    Table table;
    table.rows = 3;
    table.cols = 2;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            table.cells.push_back(cellAt(r, c, r == 0 ? std::string(1, static_cast<char>('A' + c)) : "12"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image image = plain(100, 64);
        // The band covers y 0 to 17, so only row 0's boxes (y 4 to 16) stand on it, while rows 1
        // and 2 start at y 24 and 44 on the plain ground.
        fill(image, 0, 0, 100, 18, c.barGrey);
        for (const Cell& cell : table.cells)
            fill(image, static_cast<int>(cell.bbox->x) + 4, static_cast<int>(cell.bbox->y) + 3, 8, 5, 20);
        EXPECT_EQ(BarGround::apart(image.grey(), image.width, image.height, table, true, BarGround::Params{}), c.apart);
    }
}

TEST(BarGround, RowNumbersOnTheirOwnGroundStandApartFromTheWords)
{
    // Two row numbers left of two cells' words, each box holding strokes on its ground.
    const struct {
        const char* what;
        std::uint8_t numbersGrey;
        bool apart;
    } cases[] = {
        {"a program's row header filled grey", 230, true},
        {"numbers printed on the page's white", 255, false},
    };
    const std::vector<BBox> numbers{{2, 4, 10, 12}, {2, 24, 10, 12}};
    const std::vector<BBox> words{{30, 4, 30, 12}, {30, 24, 30, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image image = plain(80, 40);
        // The 16 px wide band holds the number boxes (x 2 to 12) but not the word boxes, which
        // start at x 30.
        fill(image, 0, 0, 16, 40, c.numbersGrey);
        for (const BBox& b : numbers)
            fill(image, static_cast<int>(b.x) + 3, static_cast<int>(b.y) + 3, 4, 5, 20);
        for (const BBox& b : words)
            fill(image, static_cast<int>(b.x) + 4, static_cast<int>(b.y) + 3, 12, 5, 20);
        EXPECT_EQ(BarGround::apart(image.grey(), image.width, image.height, numbers, words, BarGround::Params{}),
                  c.apart);
    }
    // With no number boxes at all, apart answers true.
    EXPECT_TRUE(BarGround::apart(plain(8, 8).grey(), 8, 8, {}, words, BarGround::Params{}));
}
