#include "VozudOzev/TextGrid/Grid/GroupRules.hpp"

#include "Support/Canvas.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;
using TestSupport::Canvas::fill;
using TestSupport::Canvas::plain;

namespace {

Cell cell(int row, int col, const char* text, double x, double y, double w)
{
    Cell c{row, col, 1, 1, text};
    c.bbox = BBox{x, y, w, 10};
    return c;
}

// Three columns (0-100, 100-200, 200-300); a header of two rows over a body row; the top
// row's label "Current Lock Mode" read in two pieces over columns 1 and 2.
Table header()
{
    Table t;
    t.rows = 3;
    t.cols = 3;
    t.bbox = BBox{0, 0, 300, 80};
    t.cells = {cell(0, 1, "Current", 140, 5, 50), cell(0, 2, "Lock Mode", 195, 5, 60), cell(1, 0, "Requested", 10, 30, 80),
               cell(1, 1, "SHARE", 110, 30, 60), cell(1, 2, "UPDATE", 210, 30, 60), cell(2, 0, "x", 10, 55, 10)};
    return t;
}

}  // namespace

// The short rule under a group label, centred under it, spans the label over the columns
// it runs over, its pieces one text; a rule running on past a label to the table's edge is
// no group's.
TEST(GroupRules, AShortRuleUnderAGroupLabelSpansItsColumns)
{
    const std::vector<TextGridEngine::Band> columns{{0, 100}, {100, 200}, {200, 300}};
    Image grouped = plain(300, 80);
    fill(grouped, 105, 20, 190, 1, 60);
    Table t = header();
    EXPECT_EQ(GroupRules::apply(t, columns, grouped, 10), 1);
    EXPECT_EQ(t.grid()[0], (std::vector<std::string>{"", "Current Lock Mode", ""}));
    ASSERT_EQ(t.cells.size(), 5u);
    EXPECT_EQ(t.cells[0].colSpan, 2);

    Table kept = header();
    const Table before = kept;
    Image partial = plain(300, 80);
    fill(partial, 5, 20, 200, 1, 60);
    EXPECT_EQ(GroupRules::apply(kept, columns, partial, 10), 0);
    EXPECT_EQ(kept.cells, before.cells);
}
