#include "VozudOzev/TextGrid/Grid/BandedRows.hpp"

#include "Support/PhrasePage.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;

using Page = TestSupport::PhrasePage;

// A rule under every row or two: a description's code under it (between the same two
// rules, nothing in the first column) runs on, and so does a first cell's next line at the
// line spacing; a first-column line as far under as rows stand, or a line set in under the
// first cell (a description under its term), is a row of its own.
TEST(BandedRows, LinesBetweenTheSameRulesRunOnTheirRow)
{
    Page p;
    p.row(5, {0, 100});    // header
    p.row(25, {0, 100});   // term, description
    p.row(45, {100});      //   code
    p.row(58, {100});      //   code
    p.row(85, {0, 100});
    p.row(98, {0});        //   the term's second line
    p.row(125, {0, 100});
    p.row(145, {0, 100});  // a row of its own
    p.row(165, {0, 100});
    p.row(178, {20});      // set in under the term
    const std::vector<double> rules{0, 20, 80, 120, 200};
    EXPECT_EQ(BandedRows::join(p.segs, p.rows, 10, rules, false), 3);
    ASSERT_EQ(p.rows.size(), 7u);
    EXPECT_EQ(p.rows[1].size(), 4u);
    EXPECT_EQ(p.rows[2].size(), 3u);

    // Rules only around a body of many rows: a frame, no row parting.
    Page framed;
    for (int r = 0; r < 10; ++r)
        framed.row(25.0 + 13 * r, r % 3 ? std::vector<double>{100} : std::vector<double>{0, 100});
    EXPECT_EQ(BandedRows::join(framed.segs, framed.rows, 10, {0, 20, 160}, false), 0);
}

// In a grid, a header's lines over an empty corner between the same two rules are one row,
// though every line fills every column and no label starts under another.
TEST(BandedRows, AGridHeaderOverAnEmptyCornerIsOneRow)
{
    Page p;
    p.row(5, {150});           // a group header
    p.row(25, {95, 190});      // "to air", "to water"
    p.row(38, {104, 180});     // "kg/year", "kg/year", centred under them
    p.row(55, {0, 100, 190});  // body
    p.row(75, {0, 100, 190});
    const std::vector<double> rules{0, 20, 52, 72, 92};
    Page ruledOnly = p;
    EXPECT_EQ(BandedRows::join(p.segs, p.rows, 10, rules, true), 1);
    EXPECT_EQ(p.rows.size(), 4u);
    // Without column rules, centred labels starting under none of the row's stay lines.
    EXPECT_EQ(BandedRows::join(ruledOnly.segs, ruledOnly.rows, 10, rules, false), 0);
}

// Small text under a header rule, rows set at the line spacing: where every line holds text
// under each phrase of the line above (the reading parting some phrases in two), the band is
// a body of rows; where a line leaves a cell empty, its lines are lists in the cells.
TEST(BandedRows, ABodyWhoseLinesFillEveryCellKeepsItsRows)
{
    const struct {
        const char* name;
        std::vector<std::vector<double>> body;
        int joined;
    } cases[] = {
        {"rows", {{0, 100, 200}, {0, 95, 135, 200}, {0, 100, 140, 200}, {0, 115, 200}}, 0},
        {"lists", {{0, 100, 200}, {0, 100, 200}, {0, 100, 200}, {0, 100}}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Page p;
        p.row(5, {0, 100, 200});
        for (size_t i = 0; i < c.body.size(); ++i)
            p.row(24.0 + 11.0 * static_cast<double>(i), c.body[i]);
        EXPECT_EQ(BandedRows::join(p.segs, p.rows, 10, {0, 20, 80}, false), c.joined);
    }
}

// A rule under every row; the last row's description wraps onto two lines and its first cell
// ("800") stands alone between them, set at the band's middle. Set at the middle it is the
// row's first cell; set lower, or beside text of the row's other cells, it opens a row.
TEST(BandedRows, AFirstCellCentredBesideAWrappedCellIsTheRowsOwn)
{
    const struct {
        const char* what;
        double top;                // the first cell's line
        std::vector<double> line;  // where its phrases start
        int joined;
    } cases[] = {
        {"centred between the wrapped lines", 72, {0}, 2},
        {"at the foot of the band", 90, {0}, 1},
        {"beside a cell of its own", 72, {0, 100}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Page p;
        p.row(5, {0, 100});    // header
        p.row(25, {0, 100});
        p.row(45, {0, 100});
        p.row(64, {100});      // the description's first line
        if (c.top < 80)
            p.row(c.top, c.line);
        p.row(80, {100});      //   and its second
        if (c.top > 80)
            p.row(c.top, c.line);
        const std::vector<double> rules{0, 20, 40, 60, 100};
        EXPECT_EQ(BandedRows::join(p.segs, p.rows, 10, rules, false), c.joined);
    }
}

// Booktabs: rules over the table, under its header and under its body alone; the body's
// first column holds numbers set to the right, off the table's left edge. Each line holding
// text left of every line's second phrase opens a row; a line under the other cells only
// runs on.
TEST(BandedRows, AFirstColumnSetToTheRightOpensRows)
{
    const struct {
        const char* what;
        std::vector<std::vector<double>> body;
        int joined;
    } cases[] = {
        {"numbers set to the right", {{20, 100, 200}, {20, 100}, {20, 100}, {20, 100, 200}}, 0},
        {"a description's second line", {{20, 100, 200}, {100}, {20, 100}, {20, 100, 200}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Page p;
        p.row(5, {0, 100, 200});
        for (size_t i = 0; i < c.body.size(); ++i)
            p.row(25.0 + 20.0 * static_cast<double>(i), c.body[i]);
        EXPECT_EQ(BandedRows::join(p.segs, p.rows, 10, {0, 20, 110}, false), c.joined);
    }
}

// Rules over the table, under its header and under its last row, none between columns: a
// line with no first-column text under a row, holding text under both of its other cells,
// is a row of its own (its first cell spanning) where it stands as far under as rows do,
// and runs on the row where it stands at the line spacing.
TEST(BandedRows, ALineFillingTheOtherCellsAtTheRowSpacingIsARow)
{
    const struct {
        const char* what;
        double top;  // where the line under the first row stands; rows are 22 px apart
        std::vector<double> xs;
        int joined;
    } cases[] = {
        {"at the row spacing", 47, {100, 200}, 0},
        {"at the line spacing", 38, {100, 200}, 1},
        {"one cell at the row spacing", 47, {200}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Page p;
        p.row(5, {0, 100, 200});
        p.row(25, {0, 100, 200});
        p.row(c.top, c.xs);
        p.row(c.top + 22, {0, 100, 200});
        p.row(c.top + 44, {0, 100, 200});
        const std::vector<double> rules{0, 20, c.top + 70};
        EXPECT_EQ(BandedRows::join(p.segs, p.rows, 10, rules, false), c.joined);
    }
}
