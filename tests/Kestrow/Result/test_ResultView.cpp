/*
 * Drives ResultView, the window that shows a capture's tables beside its source image. The Window
 * fixture's environment records every outside effect: write-backs, re-analyses with their
 * threshold, tables handed to Capture Next Part and misread reports. A fake clipboard and file
 * dialog stand in for the system ones. capture() builds a 400×200 image with the cells of the
 * index-0 table drawn at their boxes, plus two OCR lines and a timing. The tests cover table
 * choice, debounced write-back, and re-analysis, per commit for small tables and after a delay for
 * large ones. They also cover the status bar, table commands with undo, split and zoom limits,
 * theme changes, and every way the table leaves the window while an edit is open.
 */
#include "FakeResultServices.hpp"

#include "Kestrow/Editor/GridContainer.hpp"
#include "Kestrow/Editor/GridTableView.hpp"
#include "Kestrow/Result/ResultStatus.hpp"
#include "Kestrow/Result/ResultView.hpp"
#include "Kestrow/Result/SourcePane.hpp"
#include "KestrowEditor/SourceGeometry.hpp"
#include "VozudOzev/Export/TableExport.hpp"

#include <QApplication>
#include <QComboBox>
#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

using namespace Kestrow;
using KestrowEditor::CellPos;
using VozudOzev::Cell;
using VozudOzev::CellFlag;
using VozudOzev::Table;

namespace {

Cell cell(int row, int col, std::string text, std::optional<double> confidence = std::nullopt)
{
    Cell c;
    c.row = row;
    c.col = col;
    c.text = std::move(text);
    c.confidence = confidence;
    // Boxes sit on a 120 by 40 grid from (20, 20). For example, cell (1, 2) is at x 260, y 60, 110
    // wide and 32 high.
    c.bbox = VozudOzev::BBox{20.0 + col * 120, 20.0 + row * 40, 110, 32};
    return c;
}

// A header row, a low-confidence cell, a mismatch and a merged cell.
Table mainTable()
{
    Table t;
    t.rows = 4;
    t.cols = 3;
    t.cells = {cell(0, 0, "Item", 0.99), cell(0, 1, "Qty", 0.99), cell(0, 2, "Price", 0.99),
               cell(1, 0, "Apples", 0.97), cell(1, 1, "12", 0.875), cell(1, 2, "3.50", 0.95),
               cell(2, 0, "Pears", 0.96), cell(2, 1, "7", 0.95), cell(2, 2, "2.l0", 0.9),
               cell(3, 0, "Total", 0.98), cell(3, 2, "6.00", 0.97)};
    for (int i = 0; i < 3; ++i)
        t.cells[i].header = true;
    // cells[8] is "2.l0" at (2, 2), the one mismatch. cells[4], "12" at 0.875, is flagged only at
    // higher thresholds.
    t.cells[8].flags = std::vector<CellFlag>{CellFlag::typeMismatch};
    // cells[9] is Total at (3, 0). Spanning two columns covers (3, 1), which has no cell of its
    // own.
    t.cells[9].colSpan = 2;
    t.bbox = VozudOzev::BBox{10, 10, 380, 170};
    return t;
}

Table smallTable()
{
    Table t;
    // Index 1 keeps this table off the drawn image, which only draws the index-0 table.
    t.index = 1;
    t.rows = 1;
    t.cols = 2;
    t.cells = {cell(0, 0, "a", 0.99), cell(0, 1, "b", 0.99)};
    return t;
}

CaptureResult capture(std::vector<Table> tables, std::optional<int> selected)
{
    CaptureResult r;
    r.image = QImage(400, 200, QImage::Format_RGB32);
    r.image.fill(Qt::white);
    // The table's cells drawn where their boxes say, so the source pane shows something real.
    QPainter painter(&r.image);
    for (const Table& t : tables)
        if (t.index == 0)
            for (const Cell& c : t.cells) {
                // A merged cell's box covers its span: width times colSpan, and at least one
                // column.
                const QRectF box(c.bbox->x, c.bbox->y, c.bbox->w * std::max(c.colSpan, 1), c.bbox->h);
                painter.drawRect(box);
                painter.drawText(box, Qt::AlignCenter, QString::fromStdString(c.text));
            }
    painter.end();
    r.scale = 1;
    r.extraction.output.tables = std::move(tables);
    r.extraction.output.selectedTable = selected;
    r.extraction.output.engine = "B";
    r.extraction.output.imageWidth = 400;
    r.extraction.output.imageHeight = 200;
    VozudOzev::OCRLine first, second;
    first.text = "first line";
    second.text = "second line";
    r.extraction.lines = {first, second};
    // Shown rounded as "412 ms" in the status bar.
    r.extraction.timing.total = 411.6;
    return r;
}

struct WriteBack {
    QUuid id;
    std::vector<Table> tables;
    int index = -1;
};

struct Window {
    FakeResultServices fake;
    ExportPreferences prefs;
    std::vector<WriteBack> writes;
    std::vector<double> reanalysedAt;
    std::vector<Table> nextParts;  // what "Capture Next Part" was handed
    // One entry per report; empty when the report came without a table.
    std::vector<std::optional<Table>> reported;
    std::unique_ptr<ResultView> view;

    // onCommitCells: tables of more cells are re-analysed beside the window.
    explicit Window(CaptureResult result, std::optional<QString> notice = std::nullopt, bool dark = false,
                    std::size_t onCommitCells = 2000)
    {
        ResultEnvironment env;
        env.services = fake.services();
        // Returns prefs at each call, so a test changing prefs later is seen whenever the view
        // asks again.
        env.preferences = [this] { return prefs; };
        // Stands in for the trust analysis: an edited cell is no longer a mismatch.
        env.reanalyze = [this](const Table& t, double threshold) {
            // Records the threshold, so tests can check it is the one the window opened with and
            // not a later preference.
            reanalysedAt.push_back(threshold);
            Table out = t;
            for (Cell& c : out.cells)
                if (c.has(CellFlag::edited) && c.flags)
                    std::erase(*c.flags, CellFlag::typeMismatch);
            return out;
        };
        env.writeBack = [this](const QUuid& id, const std::vector<Table>& tables, int index) {
            writes.push_back({id, tables, index});
        };
        env.reportMisread = [this](const QImage&, const std::optional<Table>& table) { reported.push_back(table); };
        // Short delays keep the debounced write-back and the delayed analysis within the tests'
        // waits.
        env.debounceMs = 40;
        env.dark = dark;
        env.analysisOnCommitCells = onCommitCells;
        env.analysisDelayMs = 5;
        view = std::make_unique<ResultView>(std::move(result), notice,
                                            [this](const Table& t) { nextParts.push_back(t); }, env);
        view->resize(900, 600);
    }

    template <typename T>
    T* find(const char* name) const
    {
        return view->findChild<T*>(QString::fromLatin1(name));
    }
    QString label(const char* name) const { return find<QLabel>(name)->text(); }
    void waitForWrites(size_t n)
    {
        // Polls at most 50 times 20 ms, about one second, and stops early once n writes have
        // arrived.
        for (int i = 0; i < 50 && writes.size() < n; ++i)
            QTest::qWait(20);
    }
    // Runs the "Table" menu's entry of that title.
    void tableCommand(const QString& title)
    {
        auto* menu = find<QMenu>("tableMenu");
        // Emitted by hand so the view can prepare the entries as it would just before the menu
        // opens.
        emit menu->aboutToShow();
        for (QAction* action : menu->actions())
            if (action->text() == title) {
                ASSERT_TRUE(action->isEnabled()) << title.toStdString();
                action->trigger();
                return;
            }
        FAIL() << "no entry " << title.toStdString();
    }
    void exportCommand(const QString& title)
    {
        auto* menu = find<QMenu>("exportMenu");
        emit menu->aboutToShow();
        for (QAction* action : menu->actions())
            if (action->text().startsWith(title)) {
                action->trigger();
                return;
            }
        FAIL() << "no entry " << title.toStdString();
    }
    // Types into the selected cell as a user does, leaving the edit open.
    void type(CellPos at, const QString& text)
    {
        view->doc()->select(at, false);
        view->grid()->selectionChanged();
        // The first key goes to the table view and opens the editor; the rest go to that editor,
        // which is left open.
        QTest::keyClicks(view->grid()->tableView(), text.left(1));
        QTest::keyClicks(view->grid()->editor(), text.mid(1));
        ASSERT_EQ(view->grid()->editingPos(), at);
    }
    QByteArray clipboardText() const
    {
        if (!fake.clipboard)
            return {};
        // Prefers the TSV format when present and falls back to plain text, so exports that set
        // only text can still be compared.
        return fake.clipboard->hasFormat(QStringLiteral("text/tab-separated-values"))
                   ? fake.clipboard->data(QStringLiteral("text/tab-separated-values"))
                   : fake.clipboard->text().toUtf8();
    }
};

QString screenshotPath(const char* name)
{
    // Screenshots go into a folder beside the test binary.
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + QLatin1String(name);
}

}  // namespace

TEST(ResultView, StartsOnTheSelectedTableAndOnTheFirstWhenThatIsOutOfRange)
{
    const struct {
        std::optional<int> selected;
        int want;
    } cases[] = {{1, 1}, {std::nullopt, 0}, {5, 0}, {-1, 0}};
    for (const auto& c : cases) {
        Window w(capture({mainTable(), smallTable()}, c.selected));
        EXPECT_EQ(w.view->tableIndex(), c.want);
        ASSERT_NE(w.view->doc(), nullptr);
    }
}

TEST(ResultView, PickerOnlyWithTwoTablesAndEachTableKeepsItsEdits)
{
    Window one(capture({mainTable()}, 0));
    EXPECT_EQ(one.find<QComboBox>("tablePicker"), nullptr);

    Window w(capture({mainTable(), smallTable()}, 0));
    auto* picker = w.find<QComboBox>("tablePicker");
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->count(), 2);
    EXPECT_EQ(picker->itemText(0), QStringLiteral("Table 1 · 4×3"));
    w.view->doc()->setText("Plums", CellPos(1, 0), 0.8);
    // Switching away from table 0 keeps its edit and its undo history, each table having its own.
    picker->setCurrentIndex(1);
    EXPECT_EQ(w.view->tableIndex(), 1);
    EXPECT_EQ(w.label("tableSize"), QStringLiteral("1 × 2"));
    // The small table starts with its own, empty, undo stack.
    EXPECT_FALSE(w.view->doc()->canUndo());
    w.view->copy();
    EXPECT_EQ(w.fake.clipboard->text(), QStringLiteral("a\tb"));
    picker->setCurrentIndex(0);
    EXPECT_TRUE(w.view->doc()->canUndo());
    EXPECT_EQ(w.view->doc()->cell(CellPos(1, 0))->text, "Plums");
}

TEST(ResultView, WithoutATableShowsTheTextAndCopiesIt)
{
    Window w(capture({}, std::nullopt));
    EXPECT_EQ(w.view->doc(), nullptr);
    EXPECT_NE(w.find<QWidget>("noTableView"), nullptr);
    // Without a table, the table-only buttons are never created.
    EXPECT_EQ(w.find<QPushButton>("copyButton"), nullptr);
    EXPECT_EQ(w.find<QToolButton>("exportButton"), nullptr);
    EXPECT_EQ(w.find<QPushButton>("captureNextButton"), nullptr);
    EXPECT_EQ(w.find<QPushButton>("undoButton"), nullptr);
    w.find<QPushButton>("copyTextButton")->click();
    EXPECT_EQ(w.fake.clipboard->text(), QStringLiteral("first line\nsecond line"));
    QTest::qWait(80);
    // Nothing changed, so there is no write-back even after the debounce.
    EXPECT_TRUE(w.writes.empty());
}

// Ctrl+C in the text shown without a table copies what is selected there; with nothing
// selected it copies every line, as "Copy Text" does.
TEST(ResultView, CtrlCInTheTextCopiesTheSelection)
{
    Window w(capture({}, std::nullopt));
    w.view->show();
    w.view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.view.get()));
    auto* text = w.find<QPlainTextEdit>("plainText");
    text->setFocus();
    QTextCursor cursor = text->textCursor();
    cursor.setPosition(6);  // "line" of the first line ...
    cursor.setPosition(17, QTextCursor::KeepAnchor);  // ... to "second"
    text->setTextCursor(cursor);
    QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(w.fake.clipboard);
    EXPECT_EQ(w.fake.clipboard->text(), QStringLiteral("line\nsecond"));

    cursor.clearSelection();
    text->setTextCursor(cursor);
    QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(w.fake.clipboard->text(), QStringLiteral("first line\nsecond line"));
}

TEST(ResultView, ChangesAreWrittenBackOnceAfterABurstAndAtOnceOnClose)
{
    Window w(capture({mainTable(), smallTable()}, 0));
    const QUuid id = w.view->result().id;
    for (int i = 0; i < 5; ++i)
        w.view->doc()->setText("v" + std::to_string(i), CellPos(1, 1), 0.8);
    EXPECT_TRUE(w.writes.empty());
    EXPECT_TRUE(w.view->writeBackPending());
    w.waitForWrites(1);
    QTest::qWait(80);
    ASSERT_EQ(w.writes.size(), 1u);
    EXPECT_EQ(w.writes[0].id, id);
    EXPECT_EQ(w.writes[0].tables.size(), 2u);
    // cells[4] is (1, 1), and the last value of the burst is what is written.
    EXPECT_EQ(w.writes[0].tables[0].cells[4].text, "v4");
    EXPECT_EQ(w.writes[0].index, 0);

    w.view->doc()->select(CellPos(2, 2), false);  // a selection alone is a change too
    w.waitForWrites(2);
    EXPECT_EQ(w.writes.size(), 2u);

    // Typed just before closing: written when the window closes, not lost.
    w.view->doc()->setText("last", CellPos(2, 0), 0.8);
    w.view->show();
    w.view->close();
    // Closing writes at once, without waiting for the debounce, and the timer adds no fourth write
    // afterwards.
    ASSERT_EQ(w.writes.size(), 3u);
    EXPECT_EQ(w.writes[2].tables[0].cells[6].text, "last");
    QTest::qWait(80);
    EXPECT_EQ(w.writes.size(), 3u);
}

TEST(ResultView, EditsAreReanalysedAtTheThresholdTheWindowOpenedWith)
{
    Window w(capture({mainTable()}, 0));
    // Changed after the window opened; the expected 0.8 below is the threshold it opened with.
    w.prefs.flagThreshold = 0.5;
    w.view->doc()->setText("x", CellPos(1, 0), 0.8);
    ASSERT_FALSE(w.reanalysedAt.empty());
    EXPECT_EQ(w.reanalysedAt.back(), 0.8);
}

// A table too large to re-analyse on every commit shows the edit at once and its cells to
// check a moment later; whatever reads the table (copy, write-back) gets them up to date.
TEST(ResultView, ALargeTableIsReanalysedBesideTheWindow)
{
    // With onCommitCells at 0 every table counts as large, so each commit is analysed after a
    // delay.
    Window w(capture({mainTable()}, 0), std::nullopt, false, 0);
    w.prefs.flagThreshold = 0.5;
    auto* doc = w.view->doc();
    auto* next = w.find<QPushButton>("nextToCheck");
    ASSERT_TRUE(doc->setText("2.10", CellPos(2, 2), 0.8));
    EXPECT_EQ(doc->cell(CellPos(2, 2))->text, "2.10");
    EXPECT_TRUE(w.view->analysisPending());
    // The old mismatch is still counted until the delayed analysis runs.
    EXPECT_TRUE(next->text().startsWith(QStringLiteral("1 cells to check")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.view->analysisPending(); }, 5000));
    EXPECT_TRUE(next->isHidden());
    ASSERT_FALSE(w.reanalysedAt.empty());
    EXPECT_EQ(w.reanalysedAt.back(), 0.8);  // the threshold the window opened with
    // The delayed analysis adds no undo step of its own.
    EXPECT_EQ(doc->undoTitle(), "Edit Cell");

    // Undone, the mismatch is back; a copy at once does not wait for the timer.
    doc->undo();
    // Copying runs the pending analysis first.
    w.view->copy();
    EXPECT_FALSE(w.view->analysisPending());
    EXPECT_TRUE(next->text().startsWith(QStringLiteral("1 cells to check")));

    // Closed while an analysis runs: the write-back has the analysed table.
    ASSERT_TRUE(doc->setText("2.10", CellPos(2, 2), 0.8));
    w.view->show();
    w.view->close();
    // Closing also finishes the pending analysis before writing.
    EXPECT_FALSE(w.view->analysisPending());
    ASSERT_FALSE(w.writes.empty());
    // cells[8] is (2, 2); the fixture's re-analysis drops the mismatch from an edited cell.
    EXPECT_FALSE(w.writes.back().tables[0].cells[8].has(CellFlag::typeMismatch));
}

// The next cell to check, asked for just after an edit of a large table, comes from the
// edit's analysis, not from the flags before it.
TEST(ResultView, TheNextCellToCheckWaitsForThePendingAnalysis)
{
    for (const bool fromTheButton : {false, true}) {
        SCOPED_TRACE(fromTheButton ? "button with an open edit" : "Ctrl+' after an edit");
        Window w(capture({mainTable()}, 0), std::nullopt, false, 0);
        w.prefs.flagThreshold = 0.5;
        auto* doc = w.view->doc();
        GridContainer* grid = w.view->grid();
        if (fromTheButton) {
            doc->select(CellPos(2, 2), false);
            // An open, uncommitted edit: the button must commit it and wait for its analysis.
            grid->beginEditing(QStringLiteral("2.10"));
            w.find<QPushButton>("nextToCheck")->click();
        } else {
            doc->select(CellPos(0, 0), false);
            ASSERT_TRUE(doc->setText("2.10", CellPos(2, 2), 0.8));
            ASSERT_TRUE(w.view->analysisPending());
            grid->nextFlagged();  // what Ctrl+' runs
        }
        EXPECT_FALSE(w.view->analysisPending());
        EXPECT_EQ(doc->cell(CellPos(2, 2))->text, "2.10");
        // The mismatch is gone only if the analysis ran before the next cell to check was chosen.
        EXPECT_FALSE(doc->cell(CellPos(2, 2))->has(CellFlag::typeMismatch));
        // Nothing is left to check: the selection stays where it was.
        EXPECT_EQ(doc->selectedAnchor(), fromTheButton ? CellPos(2, 2) : CellPos(0, 0));
    }
}

TEST(ResultView, StatusBarFollowsTheSelectionAndTheCellsToCheck)
{
    Window w(capture({mainTable()}, 0));
    auto* doc = w.view->doc();
    EXPECT_EQ(w.label("tableSize"), QStringLiteral("4 × 3"));
    EXPECT_EQ(w.label("recognitionTime"), QStringLiteral("412 ms"));
    auto* next = w.find<QPushButton>("nextToCheck");
    EXPECT_TRUE(next->text().startsWith(QStringLiteral("1 cells to check")));  // the mismatch
    w.prefs.flagThreshold = 0.9;  // Settings changed: the count follows at once
    doc->select(CellPos(1, 1), false);
    // At 0.9, "12" at 0.875 is also a cell to check, beside the mismatch.
    EXPECT_TRUE(next->text().startsWith(QStringLiteral("2 cells to check")));
    // Column B, row 2, and confidence 0.875 shown as 88%.
    EXPECT_EQ(w.label("cellAddress"), QStringLiteral("B2 · 88%"));
    EXPECT_EQ(w.find<QLabel>("cellAddress")->styleSheet().contains(QStringLiteral("#8a5a00")), true);
    EXPECT_EQ(w.view->sourcePane()->highlight(), doc->cell(CellPos(1, 1))->bbox);
    doc->select(CellPos(3, 1), false);  // inside the merged total: its own box
    EXPECT_EQ(w.view->sourcePane()->highlight(), doc->cell(CellPos(3, 0))->bbox);

    // Editing the cells to check leaves none: "Reviewed" at once.
    doc->setText("12", CellPos(1, 1), 0.9);
    doc->setText("2.10", CellPos(2, 2), 0.9);
    EXPECT_TRUE(next->isHidden());
    EXPECT_FALSE(w.find<QLabel>("reviewed")->isHidden());
    EXPECT_EQ(ResultStatus::undoHelp(*doc), QStringLiteral("Undo Edit Cell (Ctrl+Z)"));
    EXPECT_EQ(ResultStatus::redoHelp(*doc), QStringLiteral("Redo (Ctrl+Shift+Z)"));
    // Undo puts the undone edit's title into the redo help.
    w.find<QPushButton>("undoButton")->click();
    EXPECT_EQ(ResultStatus::redoHelp(*doc), QStringLiteral("Redo Edit Cell (Ctrl+Shift+Z)"));
    EXPECT_TRUE(w.find<QPushButton>("redoButton")->isEnabled());
}

TEST(ResultView, TableCommandsAndUndoChangeWhatIsCopied)
{
    Window w(capture({mainTable()}, 0));
    auto* doc = w.view->doc();
    const auto copied = [&] {
        w.view->copy();
        return w.fake.clipboard->data(QStringLiteral("text/tab-separated-values"));
    };
    doc->setText("Plums", CellPos(2, 0), 0.8);
    EXPECT_TRUE(copied().contains("Plums\t7"));

    doc->select(CellPos(1, 0), false);
    doc->select(CellPos(1, 1), true);
    w.tableCommand(QStringLiteral("Merge Cells"));
    // After merging (1, 0) and (1, 1), the row no longer begins with both values.
    EXPECT_FALSE(copied().split('\n')[1].startsWith("Apples\t12\t")) << copied().toStdString();
    w.find<QPushButton>("undoButton")->click();
    EXPECT_TRUE(copied().split('\n')[1].startsWith("Apples\t12\t")) << copied().toStdString();

    doc->select(CellPos(0, 0), false);
    w.tableCommand(QStringLiteral("Unmark Header Row"));
    w.view->copy();
    EXPECT_FALSE(w.fake.clipboard->html().contains(QStringLiteral("<th")));
    w.tableCommand(QStringLiteral("Mark as Header Row"));
    w.view->copy();
    EXPECT_TRUE(w.fake.clipboard->html().contains(QStringLiteral("<th")));

    doc->select(CellPos(2, 0), false);
    w.tableCommand(QStringLiteral("Delete Row"));
    EXPECT_FALSE(copied().contains("Plums"));
    EXPECT_EQ(w.label("tableSize"), QStringLiteral("3 × 3"));
    w.find<QPushButton>("undoButton")->click();
    EXPECT_TRUE(copied().contains("Plums"));
}

TEST(ResultView, SplitHandleMovesHeightBetweenGridAndImage)
{
    Window w(capture({mainTable()}, 0));
    EXPECT_EQ(w.view->imageHeight(), 170);
    // Offsets count from the drag's start, not from the previous move. So -50 then -100 ends at
    // 170 + 100 = 270, and moving the handle up grows the image.
    w.view->dragSplit(-50, false);
    w.view->dragSplit(-100, true);
    EXPECT_EQ(w.view->imageHeight(), 270);
    w.view->dragSplit(30, true);  // the second drag starts where the first ended
    EXPECT_EQ(w.view->imageHeight(), 240);
    w.view->dragSplit(500, true);
    // A drag far down stops at 60, the least image height.
    EXPECT_EQ(w.view->imageHeight(), 60);
}

TEST(ResultView, ZoomStaysWithinItsLimitsAndAPlaceholderImageIsNoImage)
{
    Window w(capture({mainTable()}, 0));
    w.view->show();
    SourcePane* pane = w.view->sourcePane();
    ASSERT_TRUE(pane->hasImage());
    for (int i = 0; i < 40; ++i)
        pane->zoomBy(1.25);
    // Forty steps of 1.25 overshoot the maximum, which holds.
    EXPECT_DOUBLE_EQ(pane->magnification(), KestrowEditor::SourceGeometry::maxMagnification);
    for (int i = 0; i < 80; ++i)
        pane->zoomBy(0.8);
    EXPECT_DOUBLE_EQ(pane->magnification(), KestrowEditor::SourceGeometry::minMagnification);
    pane->zoomBy(1.25);
    pane->zoomBy(0.8);
    // One step up and one down returns to the minimum within rounding.
    EXPECT_NEAR(pane->magnification(), KestrowEditor::SourceGeometry::minMagnification, 1e-12);

    CaptureResult reopened = capture({mainTable()}, 0);
    // A 1×1 image counts as a placeholder: the pane has no image.
    reopened.image = QImage(1, 1, QImage::Format_RGB32);
    Window w2(reopened);
    EXPECT_FALSE(w2.view->sourcePane()->hasImage());
}

TEST(ResultView, NoticeIsDismissedForTheLifeOfTheWindow)
{
    Window w(capture({mainTable()}, 0), QStringLiteral("2 cells need checking."));
    ASSERT_NE(w.find<QWidget>("noticeBar"), nullptr);
    w.find<QPushButton>("dismissNotice")->click();
    // The bar goes with deleteLater, so deferred deletes must run before it is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w.find<QWidget>("noticeBar"), nullptr);
}

TEST(ResultView, ScreenshotsLightAndDark)
{
    for (const bool dark : {false, true}) {
        Window w(capture({mainTable(), smallTable()}, 0), QStringLiteral("Some cells need checking before you copy."),
                 dark);
        w.view->doc()->select(CellPos(1, 1), false);
        w.view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.view.get()));
        const QImage shot = w.view->grab().toImage();
        // The grab is the fixture's window size, 900 by 600.
        EXPECT_EQ(shot.size(), QSize(900, 600));
        shot.save(screenshotPath(dark ? "result-window-dark.png" : "result-window-light.png"));

        // The table picker and its list take the window's colours, whatever the desktop's.
        auto* picker = w.find<QComboBox>("tablePicker");
        const QImage box = picker->grab().toImage();
        // A point 3 pixels down at the middle, on the box's face.
        const QColor face = box.pixelColor(box.width() / 2, 3);
        EXPECT_EQ(face.lightnessF() < 0.5, dark) << face.name().toStdString();
        picker->showPopup();
        QWidget* list = picker->view()->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
        const QImage popup = list->grab().toImage();
        const QColor row = popup.pixelColor(popup.width() - 8, popup.height() - 6);
        EXPECT_EQ(row.lightnessF() < 0.5, dark) << row.name().toStdString();
        popup.save(screenshotPath(dark ? "result-window-picker-dark.png" : "result-window-picker-light.png"));
        picker->hidePopup();
    }
}

// Whatever takes the table while an edit is open (a menu leaves the edit open, a shortcut
// never closes it) takes it with what was typed, and nothing throws the typing away.
TEST(ResultView, AnOpenEditCountsForEveryRoadThatTakesTheTable)
{
    QTemporaryDir dir;
    const auto tsvOf = [](const Table& t) { return QByteArray::fromStdString(VozudOzev::TableExport::tsv(t)); };
    const struct {
        const char* road;
        std::function<QByteArray(Window&)> take;
    } cases[] = {
        {"Copy", [](Window& w) { w.view->copy(); return w.clipboardText(); }},
        {"Copy As Shown", [](Window& w) { w.exportCommand("Copy As Shown"); return w.clipboardText(); }},
        {"Copy Normalized Values", [](Window& w) { w.exportCommand("Copy Normalized Values"); return w.clipboardText(); }},
        {"Copy as Markdown", [](Window& w) { w.exportCommand("Copy as Markdown"); return w.clipboardText(); }},
        {"Copy as AI Context", [](Window& w) { w.exportCommand("Copy as AI Context"); return w.clipboardText(); }},
        {"Save CSV",
         [&](Window& w) {
             // The fake dialog answers with this path.
             w.fake.answerPath = dir.filePath("table.csv");
             w.exportCommand("Save CSV");
             QFile file(dir.filePath("table.csv"));
             return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
         }},
        {"Capture Next Part",
         [&](Window& w) {
             w.find<QPushButton>("captureNextButton")->click();
             return w.nextParts.empty() ? QByteArray() : tsvOf(w.nextParts.back());
         }},
        {"Report Misread Table",
         [&](Window& w) {
             w.find<QPushButton>("reportButton")->click();
             return w.reported.empty() || !w.reported.back() ? QByteArray() : tsvOf(*w.reported.back());
         }},
        {"a table command",
         [](Window& w) {
             w.tableCommand(QStringLiteral("Insert Row Above"));
             w.view->copy();
             return w.clipboardText();
         }},
        {"the grid's context menu",
         [](Window& w) {
             // The test owns the context menu for row 0, column 1; the unique_ptr deletes it.
             std::unique_ptr<QMenu> menu(w.view->grid()->contextMenu(0, 1));
             for (QAction* action : menu->actions())
                 if (action->text() == QStringLiteral("Insert Row Below"))
                     action->trigger();
             w.view->copy();
             return w.clipboardText();
         }},
        {"closing the window",
         [&](Window& w) {
             w.view->close();
             // Closing writes the tables back; the first one is checked.
             return w.writes.empty() ? QByteArray() : tsvOf(w.writes.back().tables[0]);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        // Large-table mode too: its analysis lands beside the window.
        Window w(capture({mainTable()}, 0), std::nullopt, false, 0);
        w.view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.view.get()));
        // Leaves "Plums" typed into (2, 0) but not committed, so each road must commit it.
        w.type(CellPos(2, 0), QStringLiteral("Plums"));
        const QByteArray taken = c.take(w);
        EXPECT_TRUE(taken.contains("Plums")) << taken.toStdString();
        EXPECT_TRUE(tsvOf(w.view->doc()->table()).contains("Plums"));
        // Each road also ends the edit.
        EXPECT_FALSE(w.view->grid()->editingPos());
    }
}

// The application ending deletes its windows as they stand: an open edit and a write-back
// still waiting both reach the history.
TEST(ResultView, AWindowDeletedWhileShownWritesWhatWasTyped)
{
    Window w(capture({mainTable()}, 0));
    w.view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.view.get()));
    w.view->doc()->setText("Figs", CellPos(1, 0), 0.8);
    w.type(CellPos(2, 0), QStringLiteral("Plums"));
    // Destroying the view, rather than closing it, must still write both the committed edit and
    // the open one, in a single write.
    w.view.reset();
    ASSERT_EQ(w.writes.size(), 1u);
    const auto grid = w.writes.back().tables[0].grid();
    EXPECT_EQ(grid[1][0], "Figs");
    EXPECT_EQ(grid[2][0], "Plums");
}

// A window switched to the other theme looks exactly as one opened in it.
TEST(ResultView, AThemeChangeRecoloursTheWholeWindow)
{
    const auto shot = [](Window& w) {
        w.view->doc()->select(CellPos(1, 1), false);
        w.view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.view.get()));
        return w.view->grab().toImage();
    };
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "to dark" : "to light");
        const auto result = capture({mainTable(), smallTable()}, 0);
        const QString notice = QStringLiteral("Some cells need checking before you copy.");
        Window made(result, notice, dark);
        const QImage want = shot(made);
        Window switched(result, notice, !dark);
        shot(switched);
        // Switches a window already shown in the other theme; the result must match pixel for
        // pixel.
        switched.view->setDark(dark);
        const QImage got = shot(switched);
        ASSERT_EQ(got.size(), want.size());
        int differ = 0;
        for (int y = 0; y < got.height(); ++y)
            for (int x = 0; x < got.width(); ++x)
                differ += got.pixel(x, y) != want.pixel(x, y);
        EXPECT_EQ(differ, 0);
        if (differ)
            got.save(screenshotPath(dark ? "result-window-switched-dark.png" : "result-window-switched-light.png"));
    }
}

// A dark desktop may make disabled text all but black; the window's menus keep it readable.
TEST(ResultView, DisabledMenuEntriesStayReadableOnADarkDesktop)
{
    const QPalette original = QApplication::palette();
    // A dark grey application palette, as a dark desktop may set.
    QApplication::setPalette(QPalette(QColor(53, 53, 53)));
    const auto luminance = [](const QColor& c) {
        // Relative luminance: each channel is linearised, then weighted 0.2126, 0.7152 and 0.0722.
        // Contrast is (lighter + 0.05) / (darker + 0.05), so white on black gives 1.05 / 0.05 =
        // 21.
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const auto contrast = [&](const QPalette& p) {
        const double a = luminance(p.color(QPalette::Disabled, QPalette::Text));
        const double b = luminance(p.color(QPalette::Window));
        return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
    };
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        Window w(capture({mainTable()}, 0), std::nullopt, dark);
        w.view->doc()->select(CellPos(1, 1), false);
        auto* tableMenu = w.find<QMenu>("tableMenu");
        // Requires at least 3:1 between disabled text and the menu's background.
        EXPECT_GE(contrast(tableMenu->palette()), 3.0);
        EXPECT_GE(contrast(w.find<QMenu>("exportMenu")->palette()), 3.0);
        std::unique_ptr<QMenu> context(w.view->grid()->contextMenu(1, 2));
        EXPECT_GE(contrast(context->palette()), 3.0);
        // The context menu's background follows the window's theme, not the dark application
        // palette.
        EXPECT_EQ(context->palette().color(QPalette::Window).lightnessF() < 0.5, dark);
    }
    // Restores the application palette so later tests see the original.
    QApplication::setPalette(original);
}
