/*
 * Tests WideNumbers::find on a column of five two-digit numbers, each 12 px wide (6 px a digit),
 * with one more cell under it per case; the cases expect a cell reported only where its ink holds
 * more digits than its text shows, and nothing when too few numbers are given to measure a digit.
 */
#include "VozudOzev/TextGrid/Grid/WideNumbers.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;

namespace {

Cell number(int row, const std::string& text, double width, double height = 10)
{
    Cell c;
    c.row = row;
    c.text = text;
    // Rows stand 20 px apart, so a height of 20 makes a box twice the line's height.
    c.bbox = BBox{100, 20.0 * row, width, height};
    return c;
}

// A column of two-digit numbers, 6 px a digit, with one more cell under it.
Table column(const Cell& last)
{
    Table t;
    for (int r = 0; r < 5; ++r)
        t.cells.push_back(number(r, std::to_string(10 + r), 12));
    t.cells.push_back(last);
    return t;
}

}  // namespace

TEST(WideNumbers, CellsWithRoomForAnotherDigitAreFoundAndOthersLeft)
{
    const struct {
        const char* what;
        Cell last;
        size_t found;
    } cases[] = {
        {"a thin digit lost: one digit read in two digits' ink", number(5, "4", 12), 1},
        {"a value of the next column run in", number(5, "89", 24), 1},
        {"one digit in one digit's ink", number(5, "7", 5), 0},
        {"a bold total a little wider", number(5, "1234", 27), 0},
        {"text is not measured", number(5, "n.a.", 40), 0},
        {"a total framed in a box twice the line's height", number(5, "440", 30, 20), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WideNumbers::find(column(c.last), {}).size(), c.found);
    }
}

TEST(WideNumbers, TooFewNumbersToMeasureADigitFindNothing)
{
    Table t;
    t.cells = {number(0, "12", 12), number(1, "4", 12)};
    EXPECT_TRUE(WideNumbers::find(t, {}).empty());
}
