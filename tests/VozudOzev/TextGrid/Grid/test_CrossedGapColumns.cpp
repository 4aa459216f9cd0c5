#include "VozudOzev/TextGrid/Grid/CrossedGapColumns.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;
using Row = TextGridEngine::Row;
using Band = TextGridEngine::Band;

namespace {

TextSegment w(const std::string& text, double x, double width)
{
    return {text, BBox{x, 0, width, 12}, 1};
}

// A name column, a description column and a notes column filled in a few rows; the other
// rows' descriptions run on over the notes' gap.
std::vector<Row> notesTable(double secondNoteAt, double thirdNoteAt)
{
    return {
        {w("Column", 10, 50), w("Meaning", 100, 60), w("Notes", 300, 40)},
        {w("name", 10, 30), w("The name of the table that holds the row", 100, 260)},
        {w("path", 10, 30), w("See above", 100, 60), w("Always NULL", secondNoteAt, 70)},
        {w("size", 10, 30), w("Bytes of payload on the page or btree", 100, 250)},
        {w("offset", 10, 40), w("Offset of the page", 100, 120), w("Always NULL", thirdNoteAt, 70)},
        {w("used", 10, 30), w("Bytes used by the current page or btree", 100, 250)},
    };
}

}  // namespace

// Text height 12: a cell of the column stands 24 px or more after the text before it.
TEST(CrossedGapColumns, CellsStartingInLineAfterAWideBlankMakeAColumnLongValuesCross)
{
    const std::vector<Band> two{{0, 80}, {80, 500}};
    const struct {
        const char* what;
        std::vector<Row> rows;
        std::vector<double> gaps;
    } cases[] = {
        {"three rows start the column in line", notesTable(300, 300), {260}},
        {"starts a little apart still line up", notesTable(302, 301), {260}},
        {"starts out of line", notesTable(330, 360), {}},
        {"two rows only", {notesTable(300, 300)[0], notesTable(300, 300)[1], notesTable(300, 300)[2]}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CrossedGapColumns::gaps(c.rows, two, 7, 12, {}), c.gaps);
    }
}

// More rows run on over the notes' gap than leave it: the cells in line still show the
// column, up to twice as many crossing rows as rows leaving the gap.
TEST(CrossedGapColumns, CellsInLineShowAColumnMostRowsCross)
{
    const std::vector<Band> two{{0, 80}, {80, 500}};
    const Row crossing{w("pgsize", 10, 40), w("Total storage used by the current page or btree", 100, 270)};
    for (const auto& [extra, want] : {std::pair{2, std::vector<double>{260}}, std::pair{4, std::vector<double>{}}}) {
        SCOPED_TRACE(extra);
        std::vector<Row> rows = notesTable(300, 300);
        rows.insert(rows.end(), static_cast<size_t>(extra), crossing);
        EXPECT_EQ(CrossedGapColumns::gaps(rows, two, 7, 12, {}), want);
    }
}
