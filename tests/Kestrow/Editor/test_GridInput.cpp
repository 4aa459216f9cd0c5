/*
 * Drives the table grid editor through GridHarness with synthetic key and mouse events, then
 * checks the EditorDocument's selection, cell text and undo stack and the grid's inline editor.
 * Positions given to click, at and contextMenu are view coordinates whose column 0 is a row
 * gutter, so view column c addresses document column c - 1. sel and textAt use document
 * coordinates. Inputs come from filled, whose cell texts name their own position, so a moved,
 * merged or committed value can be traced back to its cell.
 */
#include "GridHarness.hpp"

#include "Kestrow/Editor/CropPreview.hpp"

#include <QFrame>
#include <QLineEdit>
#include <QMenu>

#include <gtest/gtest.h>

using namespace Kestrow;
using KestrowEditor::CellPos;
using KestrowEditor::GridSelection;
using VozudOzev::Cell;
using VozudOzev::Table;

namespace {

// Builds a rows×cols table of single cells in row-major order with text "row,col", so cells[i]
// sits at row i / cols, column i % cols; in a 5×3 table cells[4] is (1, 1) and cells[12] is (4,
// 0).
Table filled(int rows, int cols)
{
    Table t;
    t.rows = rows;
    t.cols = cols;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            t.cells.push_back(Cell{r, c, 1, 1, std::to_string(r) + "," + std::to_string(c)});
    return t;
}

// Reads a cell from the document's text grid in document coordinates, without the gutter column
// the view adds.
std::string textAt(const KestrowEditor::EditorDocument& doc, int row, int col)
{
    return doc.table().grid()[std::size_t(row)][std::size_t(col)];
}

// Wraps both corners in an optional so the result compares directly with
// EditorDocument::selection(), which can also be nullopt.
std::optional<GridSelection> sel(int r0, int c0, int r1, int c1)
{
    return GridSelection(CellPos(r0, c0), CellPos(r1, c1));
}

}  // namespace

TEST(GridInput, TypingOpensTheEditorAndReturnCommitsAndMovesDown)
{
    GridHarness h(filled(4, 3));
    // View column 2 is document column 1, hence the selection (1, 1).
    h.click(1, 2);
    EXPECT_EQ(h.doc->selection(), sel(1, 1, 1, 1));

    // A printable key on the view starts an edit seeded with that character rather than with the
    // cell's old text.
    h.key(Qt::Key_A, {}, h.view());
    ASSERT_TRUE(h.grid->editingPos());
    EXPECT_TRUE(h.grid->editorBox()->isVisible());
    EXPECT_EQ(h.grid->editor()->text(), "a");
    EXPECT_EQ(h.grid->editor()->cursorPosition(), 1) << "caret after the typed character";
    EXPECT_EQ(QApplication::focusWidget(), h.grid->editor());

    h.key(Qt::Key_B);
    // Return commits the field into the document, moves the selection one row down and hands focus
    // back to the view.
    h.key(Qt::Key_Return);
    EXPECT_FALSE(h.grid->editingPos());
    EXPECT_EQ(textAt(*h.doc, 1, 1), "ab");
    EXPECT_EQ(h.doc->selection(), sel(2, 1, 2, 1));
    EXPECT_EQ(QApplication::focusWidget(), h.view());

    // Return outside an edit opens the editor on the cell's own text.
    h.key(Qt::Key_Return);
    EXPECT_EQ(h.grid->editor()->text(), "2,1");
    h.key(Qt::Key_Escape);
    EXPECT_FALSE(h.grid->editingPos());
}

TEST(GridInput, EscapeDiscardsAndTabBacktabCommitAndMove)
{
    GridHarness h(filled(3, 3));
    h.click(0, 2);
    h.key(Qt::Key_X, {}, h.view());
    // Escape drops the typed text and leaves no undo entry, so the cell still reads "0,1".
    h.key(Qt::Key_Escape);
    EXPECT_EQ(textAt(*h.doc, 0, 1), "0,1");
    EXPECT_FALSE(h.doc->canUndo());

    h.key(Qt::Key_Y, {}, h.view());
    // Tab commits and steps one column right; Backtab below commits and steps one column left.
    h.key(Qt::Key_Tab);
    EXPECT_EQ(textAt(*h.doc, 0, 1), "y");
    EXPECT_EQ(h.doc->selection(), sel(0, 2, 0, 2));

    h.key(Qt::Key_Z, {}, h.view());
    h.key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(textAt(*h.doc, 0, 2), "z");
    EXPECT_EQ(h.doc->selection(), sel(0, 1, 0, 1));

    // Tab and Shift-Tab outside an edit move too, and never leave the grid.
    h.key(Qt::Key_Tab, {}, h.view());
    // From (0, 1) the first Tab reaches (0, 2), the last column, and this one wraps to (1, 0);
    // Shift-Tab then wraps back to (0, 2).
    h.key(Qt::Key_Tab, {}, h.view());
    EXPECT_EQ(h.doc->selection(), sel(1, 0, 1, 0));
    h.key(Qt::Key_Backtab, Qt::ShiftModifier, h.view());
    EXPECT_EQ(h.doc->selection(), sel(0, 2, 0, 2));
    EXPECT_EQ(QApplication::focusWidget(), h.view());
}

TEST(GridInput, NamedKeysMoveClearAndCollapse)
{
    GridHarness h(filled(4, 4));
    // View column 1 is document (1, 0), so the Alt-Right case lands on (1, 1).
    h.click(1, 1);
    // The cases run in order on one grid, each starting from the selection the previous case left:
    // Shift-Down from (1, 1) gives (1,1)–(2,1), then Shift-Right widens it to (2, 2).
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        std::optional<GridSelection> want;
    } cases[] = {
        {Qt::Key_Right, Qt::AltModifier, sel(1, 1, 1, 1)},   // Alt-Right moves like Right
        {Qt::Key_Down, Qt::ShiftModifier, sel(1, 1, 2, 1)},  // Shift extends
        {Qt::Key_Right, Qt::ShiftModifier, sel(1, 1, 2, 2)},
        {Qt::Key_Escape, {}, sel(2, 2, 2, 2)},  // collapses to the focus
        {Qt::Key_Left, Qt::ControlModifier, sel(2, 1, 2, 1)},
        {Qt::Key_Up, {}, sel(1, 1, 1, 1)},
        {Qt::Key_F5, {}, sel(1, 1, 1, 1)},  // function keys never type
        {Qt::Key_A, Qt::ControlModifier, sel(1, 1, 1, 1)},
        {Qt::Key_A, Qt::MetaModifier, sel(1, 1, 1, 1)},
    };
    for (const auto& c : cases) {
        // Labels each failure with the key combination's readable name.
        SCOPED_TRACE(QKeySequence(c.key | c.mods).toString().toStdString());
        h.key(c.key, c.mods, h.view());
        EXPECT_FALSE(h.grid->editingPos()) << "no edit opened";
        EXPECT_EQ(h.doc->selection(), c.want);
    }
    // A plain select then an extending one builds the range (1, 1)–(2, 2); Backspace empties every
    // cell in it as one undo step titled "Clear" and leaves (3, 3) alone.
    h.doc->select(CellPos(1, 1), false);
    h.doc->select(CellPos(2, 2), true);
    h.key(Qt::Key_Backspace, {}, h.view());
    EXPECT_EQ(textAt(*h.doc, 1, 1), "");
    EXPECT_EQ(textAt(*h.doc, 2, 2), "");
    EXPECT_EQ(textAt(*h.doc, 3, 3), "3,3");
    EXPECT_EQ(h.doc->undoTitle(), "Clear");
}

TEST(GridInput, CtrlZWhileEditingStaysInTheField)
{
    GridHarness h(filled(3, 3));
    h.click(0, 1);
    h.key(Qt::Key_Q, {}, h.view());
    h.key(Qt::Key_W);
    // The revision is taken after typing, to show that the field's own undo never reaches the
    // document.
    const int revision = h.doc->revision();
    h.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(h.grid->editingPos()) << "the edit stays open";
    EXPECT_NE(h.grid->editor()->text(), "qw") << "the field undid its typing";
    EXPECT_EQ(h.doc->revision(), revision) << "the document is untouched";

    // Ctrl+' during an edit neither jumps nor closes it.
    h.key(Qt::Key_Apostrophe, Qt::ControlModifier);
    EXPECT_TRUE(h.grid->editingPos());

    // The text is set directly so the committed value does not depend on what the field's undo
    // left behind.
    h.grid->editor()->setText("new");
    h.key(Qt::Key_Return);
    EXPECT_EQ(textAt(*h.doc, 0, 0), "new");
    // Once the edit is committed, the same shortcut sent to the view works on the document's undo
    // stack, and Ctrl+Shift+Z redoes it.
    h.key(Qt::Key_Z, Qt::ControlModifier, h.view());
    EXPECT_EQ(textAt(*h.doc, 0, 0), "0,0") << "after the edit, Ctrl+Z undoes it in the document";
    h.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, h.view());
    EXPECT_EQ(textAt(*h.doc, 0, 0), "new");
}

TEST(GridInput, CtrlApostropheJumpsToTheNextCellToCheck)
{
    Table t = filled(5, 3);
    // The low confidence and the flag mark the two cells Ctrl+' visits, in row-major order after
    // the current selection, wrapping past the last one.
    t.cells[4].confidence = 0.3;                                    // (1, 1)
    t.cells[12].flags = std::vector{VozudOzev::CellFlag::totalMismatch};  // (4, 0)
    GridHarness h(t);
    h.click(0, 1);
    h.key(Qt::Key_Apostrophe, Qt::ControlModifier, h.view());
    EXPECT_EQ(h.doc->selection(), sel(1, 1, 1, 1));
    h.key(Qt::Key_Apostrophe, Qt::ControlModifier, h.view());
    EXPECT_EQ(h.doc->selection(), sel(4, 0, 4, 0));
    h.key(Qt::Key_Apostrophe, Qt::ControlModifier, h.view());
    EXPECT_EQ(h.doc->selection(), sel(1, 1, 1, 1)) << "wraps to the first";
}

TEST(GridInput, GutterClicksSelectWholeRowsAndShiftClickExtends)
{
    GridHarness h(filled(10, 4));
    // A gutter click selects the whole row across all four document columns; the shift-click on
    // another gutter row extends by whole rows.
    h.click(3, 0);
    EXPECT_EQ(h.doc->selection(), sel(3, 0, 3, 3));
    h.click(7, 0, Qt::ShiftModifier);
    EXPECT_EQ(h.doc->selection(), sel(3, 0, 7, 3));

    // Shift-click on a data cell extends from the anchor.
    h.click(1, 1);
    // The anchor is document (1, 0) from the click on view column 1, and the shift-click at view
    // (2, 3) is document (2, 2).
    h.click(2, 3, Qt::ShiftModifier);
    EXPECT_EQ(h.doc->selection(), sel(1, 0, 2, 2));
}

TEST(GridInput, DragExtendsOverDataCellsOnly)
{
    GridHarness h(filled(8, 5));
    // Starting in the gutter selects row 2 whole, and dragging to view column 4 of row 5 extends
    // the selection to document (5, 3).
    h.drag(h.at(2, 0), h.at(5, 4));
    EXPECT_EQ(h.doc->selection(), sel(2, 0, 5, 3));

    // This drag starts on document (1, 0) and ends over the gutter, which leaves the one-cell
    // selection in place.
    h.drag(h.at(1, 1), h.at(4, 0));
    EXPECT_EQ(h.doc->selection(), sel(1, 0, 1, 0)) << "dragging over the gutter changes nothing";

    h.doc->setSelection(std::nullopt);
    // A move with no triggering button but the left button held, as the viewport sees in the
    // middle of a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(h.at(3, 3)), h.viewport()->mapToGlobal(QPointF(h.at(3, 3))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(h.viewport(), &move);
    EXPECT_EQ(h.doc->selection(), std::nullopt) << "a drag without a selection does nothing";
}

TEST(GridInput, DoubleClickEditsAndAClickElsewhereCommits)
{
    GridHarness h(filled(3, 3));
    // A double-click on view (2, 2) opens the editor on document (2, 1) straight away.
    QTest::mouseDClick(h.viewport(), Qt::LeftButton, {}, h.at(2, 2));
    ASSERT_TRUE(h.grid->editingPos());
    EXPECT_EQ(*h.grid->editingPos(), CellPos(2, 1));
    h.grid->editor()->setText("changed");
    // Clicking another cell commits the open edit before the click selects document (0, 0).
    h.click(0, 1);
    EXPECT_FALSE(h.grid->editingPos());
    EXPECT_EQ(textAt(*h.doc, 2, 1), "changed");
    EXPECT_EQ(h.doc->selection(), sel(0, 0, 0, 0));
}

TEST(GridInput, EditorCoversTheWholeMergedCell)
{
    GridHarness h(filled(4, 5));
    // Merges document cells (1, 1)–(2, 3) into one cell, then selects its top-left cell so Return
    // opens the editor on it.
    h.doc->select(CellPos(1, 1), false);
    h.doc->select(CellPos(2, 3), true);
    ASSERT_TRUE(h.doc->mergeSelection());
    h.doc->select(CellPos(1, 1), false);
    h.key(Qt::Key_Return, {}, h.view());
    ASSERT_TRUE(h.grid->editingPos());
    // Model indexes include the gutter, so view (1, 2) and (2, 4) are the merged block's corner
    // cells; the editor box is expected one pixel larger on each side than their united rectangle.
    const QRect merged = h.view()->visualRect(h.view()->model()->index(1, 2))
                             .united(h.view()->visualRect(h.view()->model()->index(2, 4)));
    EXPECT_EQ(h.grid->editorBox()->geometry(), merged.adjusted(-1, -1, 1, 1));
    // Merging joins the cell texts with single spaces in row-major order.
    EXPECT_EQ(h.grid->editor()->text(), "1,1 1,2 1,3 2,1 2,2 2,3");
}

TEST(GridInput, ContextMenuAdjustsTheSelectionAndRunsItsCommands)
{
    GridHarness h(filled(6, 4));
    h.doc->select(CellPos(1, 1), false);
    h.doc->select(CellPos(2, 2), true);

    // View (2, 3) is document (2, 2), inside the selection, so opening the menu keeps the
    // selection; the test owns the returned menu through the unique_ptr.
    std::unique_ptr<QMenu> menu(h.grid->contextMenu(2, 3));
    EXPECT_EQ(h.doc->selection(), sel(1, 1, 2, 2)) << "a right-click inside the selection keeps it";
    QAction* merge = nullptr;
    for (auto* a : menu->actions())
        if (a->text() == "Merge Cells")
            merge = a;
    ASSERT_NE(merge, nullptr);
    EXPECT_TRUE(merge->isEnabled());
    merge->trigger();
    EXPECT_EQ(h.doc->undoTitle(), "Merge Cells");
    EXPECT_EQ(textAt(*h.doc, 1, 1), "1,1 1,2 2,1 2,2");

    // Finds an action by its text in whichever menu is held at the time of the call; the cast
    // gives both returns one type so the lambda's return type can be deduced.
    auto action = [&menu](const char* title) {
        for (auto* a : menu->actions())
            if (a->text() == title)
                return a;
        return static_cast<QAction*>(nullptr);
    };
    // View (1, 2) is the merged cell's top-left; splitting it selects all four resulting cells.
    menu.reset(h.grid->contextMenu(1, 2));
    ASSERT_TRUE(action("Split Cells") && action("Split Cells")->isEnabled());
    action("Split Cells")->trigger();
    EXPECT_EQ(h.doc->undoTitle(), "Split Cells");
    EXPECT_EQ(h.doc->selection(), sel(1, 1, 2, 2)) << "all pieces selected";

    // Row 1's gutter menu offers marking it as a header row; afterwards the document and the grid
    // both report two header rows, and row 0's gutter menu offers unmarking.
    menu.reset(h.grid->contextMenu(1, 0));
    ASSERT_TRUE(action("Mark as Header Row"));
    action("Mark as Header Row")->trigger();
    EXPECT_EQ(h.doc->headerRowCount(), 2);
    EXPECT_EQ(h.grid->headerRows(), 2) << "the grid caught up";
    menu.reset(h.grid->contextMenu(0, 0));
    ASSERT_TRUE(action("Unmark Header Row"));

    // Right-clicking outside the selection replaces it: a data cell selects itself, a gutter cell
    // selects its whole row.
    menu.reset(h.grid->contextMenu(4, 2));
    EXPECT_EQ(h.doc->selection(), sel(4, 1, 4, 1)) << "outside: the clicked cell alone";
    menu.reset(h.grid->contextMenu(5, 0));
    EXPECT_EQ(h.doc->selection(), sel(5, 0, 5, 3)) << "gutter outside the selection: the whole row";
    // The gutter menu lists 13 entries in QMenu::actions(), a list that also holds separators.
    EXPECT_EQ(menu->actions().size(), 13);
}

TEST(GridInput, ClosingTheWindowKeepsAnOpenEdit)
{
    GridHarness h(filled(3, 3));
    h.click(1, 1);
    h.key(Qt::Key_K, {}, h.view());
    ASSERT_TRUE(h.grid->editingPos());
    // Closing the window commits the field, so "k" reaches document (1, 0) rather than being lost.
    h.window->close();
    EXPECT_FALSE(h.grid->editingPos());
    EXPECT_EQ(textAt(*h.doc, 1, 0), "k");
}

// A large table's analysis lands while the next value is being typed: new flags keep the edit
// open; only a change that moves or removes the edited cell ends it.
TEST(GridInput, NewFlagsLeaveAnOpenEditOpen)
{
    GridHarness h(filled(3, 3));
    h.click(1, 1);
    h.key(Qt::Key_1, {}, h.view());
    h.key(Qt::Key_2);
    // Copies the current table and flags document cell (1, 1), the neighbour of the edited cell
    // (1, 0).
    Table analysed = h.doc->table();
    analysed.cells[4].flags = std::vector{VozudOzev::CellFlag::lowConfidence};
    const int before = h.doc->revision();
    // adoptFlags takes the revision the analysis was made against; it succeeds because nothing
    // changed since then, and it still bumps the revision.
    ASSERT_TRUE(h.doc->adoptFlags(before, analysed));
    ASSERT_NE(h.doc->revision(), before);
    ASSERT_EQ(h.grid->editingPos(), CellPos(1, 0));
    EXPECT_TRUE(h.grid->editorBox()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), h.grid->editor());
    // Typing before and after the flag update lands in the same field, giving "1234".
    h.key(Qt::Key_3);
    h.key(Qt::Key_4);
    h.key(Qt::Key_Return);
    EXPECT_EQ(textAt(*h.doc, 1, 0), "1234");

    // The edited cell merged into its neighbour: the edit cannot stand.
    h.click(0, 1);
    h.key(Qt::Key_X, {}, h.view());
    // Widening the selection over the edited cell (0, 0) and merging removes that cell's position,
    // so the grid closes the editor.
    h.doc->setSelection(sel(0, 0, 0, 1));
    ASSERT_TRUE(h.doc->mergeSelection());
    EXPECT_FALSE(h.grid->editingPos());
    EXPECT_FALSE(h.grid->editorBox()->isVisible());
}

TEST(GridInput, SwitchingDocumentsCommitsToTheOldOne)
{
    GridHarness h(filled(3, 3));
    KestrowEditor::EditorDocument other(filled(2, 2));
    h.click(0, 1);
    h.key(Qt::Key_M, {}, h.view());
    // Switching to another document commits the open edit to the old one first; the model then
    // shows the other document's two rows.
    h.grid->setInputs(&other, 0.8, Palette::light());
    EXPECT_EQ(textAt(*h.doc, 0, 0), "m");
    EXPECT_EQ(h.view()->model()->rowCount(), 2);
    // Document (1, 1) appears at model column 2 because of the gutter.
    other.setText("n", CellPos(1, 1), 0.8);
    EXPECT_EQ(h.view()->model()->index(1, 2).data().toString(), "n") << "the grid follows the new document";
    h.doc->setText("old", CellPos(2, 2), 0.8);  // the old document no longer reaches the grid
    EXPECT_EQ(h.view()->model()->rowCount(), 2);
}

TEST(GridInput, CtrlZInAnotherWindowIsNotTheGrids)
{
    GridHarness h(filled(3, 3));
    h.doc->setText("edited", CellPos(0, 0), 0.8);
    // A separate top-level window takes activation, so the Ctrl+Z it receives must not reach the
    // grid's document, which keeps its edit and its undo entry.
    QWidget other;
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QTest::keyClick(&other, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(textAt(*h.doc, 0, 0), "edited");
    EXPECT_TRUE(h.doc->canUndo());
}
