#include "VozudOzev/TextGrid/Grid/SparseColumns.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;
using Band = TextGridEngine::Band;

namespace {

TextSegment seg(const std::string& text, double x, double w, double y)
{
    return {text, BBox{x, y, w, 12}, 1};
}

// A type column and a size column over fourteen rows (too few for the shared gaps to count), with a notes column at 300 whose text
// stands in the rows given.
std::vector<TextGridEngine::Row> table(const std::vector<size_t>& notes)
{
    std::vector<TextGridEngine::Row> rows;
    for (size_t r = 0; r < 14; ++r) {
        const double y = 20.0 * static_cast<double>(r);
        TextGridEngine::Row row{seg("type", 0, 60, y), seg("size", 150, 40, y)};
        if (std::find(notes.begin(), notes.end(), r) != notes.end())
            row.push_back(seg("(1)", 300, 30, y));
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

TEST(SparseColumns, TextInFewRowsClearOfTheOthersIsAColumn)
{
    const BBox extent{0, 0, 330, 280};
    const struct {
        const char* what;
        std::vector<size_t> notes;
        size_t columns;
    } cases[] = {
        {"a label and one value", {0, 3}, 3},
        {"a label over an empty column", {0}, 3},
        {"one value of the body alone", {3}, 2},
        {"no such text", {}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int added = 0;
        const std::vector<Band> out =
            SparseColumns::fromGaps(table(c.notes), extent, 7, 12, added, SparseColumns::Params{});
        EXPECT_EQ(out.size(), c.columns);
        EXPECT_EQ(added, static_cast<int>(c.columns) - 2);
        if (c.columns == 3) {
            EXPECT_NEAR(out[1].hi, 245, 1);  // in the middle of the blank before the notes
        }
    }
}

TEST(SparseColumns, TextTouchingAColumnStaysWithIt)
{
    // A note standing a word space after the sizes in two rows is theirs, not a column.
    std::vector<TextGridEngine::Row> rows = table({});
    rows[1].push_back(seg("kB", 195, 20, 20));
    rows[2].push_back(seg("kB", 195, 20, 40));
    int added = 0;
    EXPECT_EQ(SparseColumns::fromGaps(rows, BBox{0, 0, 215, 280}, 7, 12, added, SparseColumns::Params{}).size(), 2u);
    EXPECT_EQ(added, 0);
}

TEST(SparseColumns, OneRowsTextFarFromAllOthersIsAColumn)
{
    // A note at the end of one row only: a column where its blank is wider than any word space
    // or tab stop, part of the sizes where it stands an ordinary column gap away.
    const struct {
        const char* what;
        double noteX;
        size_t row;
        size_t columns;
    } cases[] = {
        {"far at the end of a body row", 400, 3, 3},
        {"far at the end of the last row", 400, 13, 3},
        {"a column gap after the sizes", 300, 3, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<TextGridEngine::Row> rows = table({});
        rows[c.row].push_back(seg("[nullable]", c.noteX, 60, 20.0 * static_cast<double>(c.row)));
        int added = 0;
        const std::vector<Band> out =
            SparseColumns::fromGaps(rows, BBox{0, 0, 460, 280}, 7, 12, added, SparseColumns::Params{});
        EXPECT_EQ(out.size(), c.columns);
        EXPECT_EQ(added, static_cast<int>(c.columns) - 2);
    }
}

TEST(SparseColumns, LongPhrasesOverlappingInTheBlankMakeNoColumn)
{
    // Two rows run their names on into the blank before the descriptions, one of them as a
    // phrase of its own a word space on: where they overlap, no row's phrase stands centred.
    std::vector<TextGridEngine::Row> rows;
    for (size_t r = 0; r < 7; ++r) {
        const double y = 20.0 * static_cast<double>(r);
        rows.push_back({seg("name", 0, 100, y), seg("description", 300, 150, y)});
    }
    rows[2][0] = seg("name(long, reaching on)", 60, 190, 40);
    rows[4][0] = seg("name(long,", 0, 200, 80);
    rows[4].insert(rows[4].begin() + 1, seg("rhs)", 235, 35, 80));
    int added = 0;
    const std::vector<Band> out =
        SparseColumns::fromGaps(rows, BBox{0, 0, 450, 140}, 7, 12, added, SparseColumns::Params{});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_NEAR(out[0].hi, 275, 1);  // "rhs)" stays with the names
}

TEST(SparseColumns, AnAddedColumnsEdgeStandsInTheBlankOfTheRowRunningLongest)
{
    // One size runs on further than the others, in one row only (too few for the shared gaps
    // to count it); the note far after it is a column whose edge must not cut that size.
    std::vector<TextGridEngine::Row> rows = table({});
    rows[3][1] = seg("size, long", 150, 200, 60);
    rows[3].push_back(seg("[nullable]", 500, 60, 60));
    int added = 0;
    SparseColumns::Params params;
    const std::vector<Band> out = SparseColumns::fromGaps(rows, BBox{0, 0, 560, 280}, 7, 12, added, params);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_NEAR(out[1].hi, 425, 1);  // between the long size's end (350) and the note (500)
}
