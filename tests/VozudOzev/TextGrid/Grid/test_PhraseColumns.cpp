#include "VozudOzev/TextGrid/Grid/PhraseColumns.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;

namespace {

Cell cell(int row, int col, const std::string& text, double x, double w, int colSpan = 1)
{
    Cell c;
    c.row = row;
    c.col = col;
    c.colSpan = colSpan;
    c.text = text;
    c.bbox = BBox{x, 20.0 * row, w, 10};
    return c;
}

// A label column, then values; the "Syntax" row's snippet has wide word spaces that the
// shared gaps cut into two more columns, spanned by the long first row.
Table snippetTable()
{
    Table t;
    t.rows = 4;
    t.cols = 4;
    t.cells = {cell(0, 0, "Description:", 0, 60), cell(0, 1, "Restrict access to all methods", 80, 300, 3),
               cell(1, 0, "Syntax:", 0, 40), cell(1, 1, "<Limit method", 80, 90),
               cell(1, 2, "[method]", 182, 50), cell(1, 3, "</Limit>", 244, 50),
               cell(2, 0, "Context:", 0, 45), cell(2, 1, "directory", 80, 50),
               cell(3, 0, "Status:", 0, 40), cell(3, 1, "Core", 80, 25)};
    return t;
}

}  // namespace

TEST(PhraseColumns, JoinsWhatOnlyOneRowsPhraseFills)
{
    const struct {
        const char* what;
        std::vector<Cell> more;        // cells added to the snippet table
        std::vector<double> vertical;  // ruling lines
        int wantCols;
    } cases[] = {
        {"snippet cut at its word spaces", {}, {}, 2},
        // A ruling line between the words parts two columns.
        {"ruled off", {}, {176}, 3},
        // A header of its own over the last column keeps it.
        {"headed column", {cell(0, 3, "Notes", 244, 30)}, {}, 3},
        // Text in more rows is a sparse column of its own.
        {"filled in more rows", {cell(2, 3, "x", 244, 6), cell(3, 3, "y", 244, 6)}, {}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Table t = snippetTable();
        if (!c.more.empty()) {
            t.cells[1].colSpan = 2;
            t.cells.insert(t.cells.end(), c.more.begin(), c.more.end());
        }
        const int joined = PhraseColumns::join(t, c.vertical, {}, 10, PhraseColumns{});
        EXPECT_EQ(t.cols, c.wantCols);
        EXPECT_EQ(joined, 4 - c.wantCols);
    }
    Table t = snippetTable();
    PhraseColumns::join(t, {}, {}, 10, PhraseColumns{});
    const std::vector<std::vector<std::string>> grid = t.grid();
    EXPECT_EQ(grid[1][1], "<Limit method [method] </Limit>");
    EXPECT_EQ(grid[0][1], "Restrict access to all methods");
    for (const Cell& c : t.cells)
        EXPECT_LE(c.col + c.colSpan, t.cols) << c.text;
}

TEST(PhraseColumns, ANoteSetFarFromCloseSetWordsStays)
{
    // "<Limit method" read as two words 2 px apart, then "[method]" 12 px on.
    const auto words = [](double space) {
        return std::vector<BBox>{{80, 20, 40, 10}, {120 + space, 20, 50 - space, 10}};
    };
    const struct {
        const char* what;
        std::vector<BBox> words;
        int wantCols;
    } cases[] = {
        {"words unknown", {}, 2},
        {"close-set words", words(2), 3},
        {"spaces as wide as the snippet's", words(6), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Table t = snippetTable();
        PhraseColumns::join(t, {}, c.words, 10, PhraseColumns{});
        EXPECT_EQ(t.cols, c.wantCols);
    }
}
