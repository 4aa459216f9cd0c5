/*
 * Tests SpannedGapColumns::gaps, which takes rows of word segments and the column bands found so
 * far and returns the x of each new column gap, in order. Each case sets its rows in one band
 * across the table, or in two, and expects each gap in the middle of a blank between phrases, or
 * none where a phrase narrows or fills that blank.
 */
#include "VozudOzev/TextGrid/Grid/SpannedGapColumns.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;
using Row = TextGridEngine::Row;
using Band = TextGridEngine::Band;

namespace {

TextSegment w(const std::string& text, double x, double width, double y = 0)
{
    return {text, BBox{x, y, width, 12}, 1};
}

}  // namespace

// Text height 12, so a row's blank counts from 24 px and the blank every row leaves from 7.
TEST(SpannedGapColumns, WideBlankCrossedOnlyByACellOverBothSidesIsAColumnGap)
{
    // One band over the whole width: no column edge stands in any blank yet.
    const std::vector<Band> one{{0, 400}};
    const struct {
        const char* what;
        std::vector<Row> rows;
        std::vector<Band> columns;
        // Worked from the first case: "Contents" ends at 70 and "Data Length (n)" starts at 100,
        // giving 85; "2" ends at 108 and "3" starts at 160, giving 134. In the narrowed case
        // "Contents" ends at 96, leaving 4 px before "0x12", under 7.
        std::vector<double> gaps;
    } cases[] = {
        {"a cell over the two columns' text in the other row",
         {{w("Byte", 10, 30), w("2", 100, 8), w("3", 160, 8)}, {w("Contents", 10, 60), w("Data Length (n)", 100, 90)}},
         one,
         {85, 134}},
        {"a phrase ending inside the blank narrows it",
         {{w("Byte", 10, 30), w("0", 100, 8)}, {w("Contents", 10, 80), w("0x12", 100, 30)}},
         one,
         {95}},
        {"narrowed below the column gap",
         {{w("Byte", 10, 30), w("0", 100, 8)}, {w("Contents", 10, 86), w("0x12", 100, 30)}},
         one,
         {}},
        // A cell's first line ends short of its wrapped second line's last phrase: no blank.
        {"the blank between the lines of a wrapped cell",
         {{w("Note", 10, 30), w("if x", 100, 30), w("y", 150, 20), w("the first line of it.", 100, 200, 16),
           w("Then more.", 310, 60, 16)},
          {w("Throws", 10, 30), w("whatever it throws", 100, 280)}},
         one,
         {70}},
        {"the next phrase of the line starting after one of the next line",
         {{w("Note", 10, 30), w("a", 100, 20), w("b", 200, 20), w("the second line", 100, 70, 16)},
          {w("Throws", 10, 30), w("whatever it throws", 100, 130)}},
         one,
         {70, 185}},
        {"a phrase standing inside the blank",
         {{w("Byte", 10, 30), w("0", 100, 8)}, {w("Contents", 10, 30), w("note", 50, 40), w("0x12", 100, 30)}},
         one,
         {}},
        {"a long value crossing into the blank but not the next column's text",
         {{w("Byte", 10, 30), w("2", 100, 8), w("3", 160, 8)}, {w("Contents", 10, 60), w("Data Length", 100, 61)}},
         one,
         {85}},
        {"more rows crossing than leaving: only the blank they all leave",
         {{w("a", 10, 8), w("b", 100, 8)}, {w("long phrase a", 10, 100), w("c", 200, 8)},
          {w("long phrase b", 10, 100), w("d", 200, 8)}},
         one,
         {155}},
        {"a column edge already in the blank",
         {{w("Byte", 10, 30), w("2", 100, 8), w("3", 160, 8)}, {w("Contents", 10, 60), w("Data Length (n)", 100, 90)}},
         {{0, 84}, {84, 400}},
         {134}},
        {"too many rows: the shared gaps let a few cross",
         {{w("a", 10, 8), w("b", 100, 8)}, {w("a", 10, 8), w("b", 100, 8)}, {w("a", 10, 8), w("b", 100, 8)},
          {w("a", 10, 8), w("b", 100, 8)}, {w("long phrase over", 10, 120), w("c", 200, 8)}},
         one,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Passes 7 and the text height 12; the gaps are compared as an exact, ordered vector.
        EXPECT_EQ(SpannedGapColumns::gaps(c.rows, c.columns, 7, 12, {}), c.gaps);
    }
}
