#include "VozudOzev/TextGrid/ScreenTableRecognizer.hpp"
#include "VozudOzev/TextGrid/TextChanges.hpp"

#include "Support/OCRBuilders.hpp"
#include "Support/ScreenFixtures.hpp"

#include <algorithm>
#include <gtest/gtest.h>

using namespace VozudOzev;
using namespace TestSupport::OCRBuilders;

namespace {

std::string sortedInk(std::string s)
{
    std::erase(s, ' ');
    std::sort(s.begin(), s.end());
    return s;
}

Cell cellAt(int row, int col, const std::string& text, BBox box)
{
    Cell c;
    c.row = row;
    c.col = col;
    c.text = text;
    c.confidence = 0.9;
    c.bbox = box;
    return c;
}

}  // namespace

TEST(TextChanges, PartedAndJoinedWordsAreNoChangeTakenOutAndRewrittenOnesAre)
{
    const std::vector<OCRLine> before{line({word("Line", 10, 10, 30, 10), word("1-Col", 50, 10, 40, 10),
                                            word("®", 100, 10, 8, 10), word("S0", 120, 10, 16, 10)})};
    const std::vector<OCRLine> after{line({word("Line", 10, 10, 30, 10), word("1-", 50, 10, 14, 10),
                                           word("Col", 66, 10, 24, 10), word("50", 120, 10, 16, 10),
                                           word("x", 200, 10, 8, 10)})};
    const std::vector<BBox> changed = TextChanges::between(before, after);
    ASSERT_EQ(changed.size(), 3u);  // "®" gone, "S0" read "50", "x" put in
    EXPECT_EQ(changed[0].x, 100);
    EXPECT_EQ(changed[1].x, 120);
    EXPECT_EQ(changed[2].x, 200);
    EXPECT_TRUE(TextChanges::between(before, before).empty());
}

TEST(TextChanges, FlagsTheCellsOverAChangeOrTheNearestOnItsLine)
{
    Table table;
    table.rows = 2;
    table.cols = 2;
    table.cells = {cellAt(0, 0, "a", {10, 10, 30, 10}), cellAt(0, 1, "b", {100, 10, 30, 10}),
                   cellAt(1, 0, "c", {10, 40, 30, 10}), cellAt(1, 1, "d", {100, 40, 30, 10})};
    // Over "b"; an icon taken out just left of "c"; something far from every cell.
    EXPECT_EQ(TextChanges::flag(table, {{105, 12, 5, 5}, {0, 40, 8, 10}, {400, 200, 8, 8}}), 2);
    EXPECT_EQ(table.cells[0].confidence, 0.9);
    EXPECT_LE(*table.cells[1].confidence, TextChanges::flaggedConfidence);
    EXPECT_LE(*table.cells[2].confidence, TextChanges::flaggedConfidence);
    EXPECT_EQ(table.cells[3].confidence, 0.9);
}

// An office program's ruled table shown with LCD sub-pixel smoothing: black letters with
// coloured fringes, "Line 3 - Col 2" in every cell. The fringes made the digits and dashes
// "icons" that were left out; every character the page's reading holds stays.
TEST(TextChanges, OfficeTableKeepsEveryCharacterOfItsReading)
{
    const std::vector<OCRLine> lines = TestSupport::ScreenFixtures::lines("office-line-col");
    std::vector<std::string> notes;
    const std::optional<Table> t =
        ScreenTableRecognizer::build(lines, TestSupport::ScreenFixtures::image("office-line-col"), notes);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->rows, 8);
    EXPECT_EQ(t->cols, 4);
    std::string read, kept;
    for (const OCRLine& l : lines)
        read += l.text;
    for (const Cell& c : t->cells)
        kept += c.text;
    EXPECT_EQ(sortedInk(kept), sortedInk(read));
    EXPECT_EQ(t->grid()[3][3], "Line 4 - Col 4");
    EXPECT_EQ(t->grid()[2][1], "Line 3 - Col 2");  // the cell over two columns
}
