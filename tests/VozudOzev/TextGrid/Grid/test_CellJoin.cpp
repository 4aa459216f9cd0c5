/*
 * Tests CellJoin::append, which folds a right-hand cell into the cell to its left, and
 * CellJoin::closeColumn, which removes one column from a Table.
 */
#include "VozudOzev/TextGrid/Grid/CellJoin.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;

// A part joined into the cell on its left brings its doubts along: the lower confidence and
// its flags, once each.
TEST(CellJoin, AppendKeepsTheLowerConfidenceAndEveryFlag)
{
    Cell left{.row = 1, .col = 0, .text = "692.000", .confidence = 0.9, .bbox = BBox{0, 0, 50, 10},
              .flags = std::vector<CellFlag>{CellFlag::lowConfidence}};
    const Cell right{.row = 1, .col = 1, .text = "₫", .confidence = 0.4, .bbox = BBox{54, 0, 8, 10},
                     .flags = std::vector<CellFlag>{CellFlag::lowConfidence, CellFlag::typeMismatch}};
    // Text joins with one space, and confidence becomes min(0.9, 0.4). The box is the union x
    // 0..62, and the flags merge without repeating lowConfidence.
    CellJoin::append(left, right);
    EXPECT_EQ(left.text, "692.000 ₫");
    EXPECT_EQ(left.confidence, 0.4);
    EXPECT_EQ(left.bbox, (BBox{0, 0, 62, 10}));
    EXPECT_EQ(left.flags, (std::vector<CellFlag>{CellFlag::lowConfidence, CellFlag::typeMismatch}));

    Cell bare{.text = "a"};
    // With no box on the left, the result takes the right cell's box. Confidence and flags stay
    // unset when neither side has them.
    CellJoin::append(bare, Cell{.text = "b", .bbox = BBox{1, 2, 3, 4}});
    EXPECT_EQ(bare.bbox, (BBox{1, 2, 3, 4}));
    EXPECT_FALSE(bare.confidence);
    EXPECT_FALSE(bare.flags);
}

TEST(CellJoin, ClosingAColumnMovesLaterColumnsAndShrinksSpansOverIt)
{
    Table t{.rows = 2, .cols = 3,
            .cells = {Cell{.row = 0, .col = 0, .colSpan = 3, .text = "title"},
                      Cell{.row = 1, .col = 0, .text = "a"}, Cell{.row = 1, .col = 2, .text = "c"}}};
    // Closing column 1 shrinks the 3-wide title to 2 and moves the column-2 cell to column 1. The
    // column-0 cell stays.
    CellJoin::closeColumn(t, 1);
    EXPECT_EQ(t.cols, 2);
    EXPECT_EQ(t.cells[0].colSpan, 2);
    EXPECT_EQ(t.cells[1].col, 0);
    EXPECT_EQ(t.cells[2].col, 1);
}
