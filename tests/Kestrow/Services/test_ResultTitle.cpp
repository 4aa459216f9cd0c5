/*
 * Table-driven checks of ResultTitle::make, which builds a title from an optional source name and
 * an optional table, and of QuickCaptureOutcome::decide, which chooses between copying a table and
 * opening the editor. `sized` gives a table with only its row and column counts set.
 */
#include "Kestrow/Services/QuickCaptureOutcome.hpp"
#include "Kestrow/Services/ResultTitle.hpp"

#include <gtest/gtest.h>

using namespace Kestrow;

namespace {

VozudOzev::Table sized(int rows, int cols)
{
    VozudOzev::Table t;
    t.rows = rows;
    t.cols = cols;
    return t;
}

}  // namespace

TEST(ResultTitle, NamesTheSourceAndTheTableSize)
{
    // Per the cases, surrounding spaces and tabs are trimmed and every extension is dropped
    // ("a.jpg.png" gives "a"). "Screen capture" gives "rows × cols table". A blank or absent
    // source with no table gives "Text only". A trailing newline is kept.
    const struct {
        std::optional<QString> source;
        std::optional<VozudOzev::Table> table;
        QString want;
    } cases[] = {
        {"  Invoice.PNG ", sized(12, 4), "Invoice · 12 × 4"},
        {"\tscan.tif", sized(1, 1), "scan · 1 × 1"},
        {"a.jpg.png", std::nullopt, "a"},
        {"Screen capture", sized(5, 3), "5 × 3 table"},
        {"  ", std::nullopt, "Text only"},
        {std::nullopt, std::nullopt, "Text only"},
        {"report.pdf", std::nullopt, "report"},
        {"Calc\n", sized(2, 2), "Calc\n · 2 × 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.want.toStdString());
        EXPECT_EQ(ResultTitle::make(c.source, c.table), c.want);
    }
}

// An edited flag alone still copies, and so does an empty 0 × 0 table. One totalMismatch flag
// turns the outcome into opening the editor with a count of 1 and no copy. No table at all opens
// the editor for the noTable reason.
TEST(QuickCaptureOutcome, EditedCellsDoNotStopACopyButFlaggedOnesDo)
{
    VozudOzev::Table t = sized(1, 2);
    VozudOzev::Cell edited;
    edited.flags = std::vector<VozudOzev::CellFlag>{VozudOzev::CellFlag::edited};
    t.cells = {edited, edited};
    EXPECT_TRUE(QuickCaptureOutcome::decide(t).copy);
    EXPECT_TRUE(QuickCaptureOutcome::decide(sized(0, 0)).copy);
    t.cells[1].flags->push_back(VozudOzev::CellFlag::totalMismatch);
    const QuickCaptureOutcome flagged = QuickCaptureOutcome::decide(t);
    ASSERT_TRUE(flagged.openEditor);
    EXPECT_EQ(flagged.openEditor->flaggedCells, 1);
    EXPECT_FALSE(flagged.copy);
    EXPECT_EQ(QuickCaptureOutcome::decide(std::nullopt).openEditor->kind, QuickCaptureOutcome::Reason::Kind::noTable);
}
