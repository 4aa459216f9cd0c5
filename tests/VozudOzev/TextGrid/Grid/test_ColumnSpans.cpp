#include "VozudOzev/TextGrid/Grid/ColumnSpans.hpp"

#include "Support/Canvas.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;
using TestSupport::Canvas::fill;
using TestSupport::Canvas::plain;
using Band = TextGridEngine::Band;

namespace {

Cell cell(int row, int col, const std::string& text, BBox box, int colSpan = 1)
{
    Cell c;
    c.row = row;
    c.col = col;
    c.colSpan = colSpan;
    c.text = text;
    c.bbox = box;
    return c;
}

}  // namespace

TEST(ColumnSpans, GroupHeaderSpansTheColumnsWhoseRulesStopAtIt)
{
    // Four columns parted by rules at 100, 200 and 300; in the header row (y 10 to 30) the
    // rule at 200 is left out under a label over the two middle columns, and one at 300
    // is drawn. Light rules on a dark page read the same.
    const std::vector<Band> columns{{0, 100}, {100, 200}, {200, 300}, {300, 400}};
    const std::vector<double> rules{100, 200, 300};
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark theme" : "light page");
        const std::uint8_t page = dark ? 30 : 255;
        const std::uint8_t ink = dark ? 140 : 120;
        Image image = plain(400, 100, page);
        fill(image, 100, 0, 1, 100, ink);
        fill(image, 200, 30, 1, 70, ink);
        fill(image, 300, 0, 1, 100, ink);
        Table table;
        table.rows = 2;
        table.cols = 4;
        table.cells = {cell(0, 0, "Name", {10, 12, 40, 14}), cell(0, 1, "Plan", {170, 12, 60, 14}, 2),
                       cell(1, 0, "Hue", {10, 50, 30, 14}),  cell(1, 1, "1", {150, 50, 10, 14}),
                       cell(1, 2, "2", {250, 50, 10, 14}),   cell(1, 3, "3", {350, 50, 10, 14})};
        EXPECT_EQ(ColumnSpans::apply(table, columns, rules, image.grey(), image.width, image.height, 14, ColumnSpans::Params{}), 0)
            << "a label reaching over the open rule already spans both columns";
        // Anchored in one column only, the label widens over the open rule, not over the drawn one.
        table.cells[1] = cell(0, 1, "Plan", {120, 12, 60, 14});
        EXPECT_EQ(ColumnSpans::apply(table, columns, rules, image.grey(), image.width, image.height, 14, ColumnSpans::Params{}), 1);
        EXPECT_EQ(table.cells[1].col, 1);
        EXPECT_EQ(table.cells[1].colSpan, 2);
        // The body's cells stand between drawn rules.
        EXPECT_EQ(table.cells[3].colSpan, 1);
        // A label kept whole across the rule's place, put in one column, with a letter's
        // stem standing where the rule would: the rule stops at it all the same.
        fill(image, 199, 12, 2, 14, ink);
        table.cells[1] = cell(0, 2, "Plan", {170, 12, 60, 14});
        EXPECT_EQ(ColumnSpans::apply(table, columns, rules, image.grey(), image.width, image.height, 14, ColumnSpans::Params{}), 1);
        EXPECT_EQ(table.cells[1].col, 1);
        EXPECT_EQ(table.cells[1].colSpan, 2);
    }
}
