/*
 * Drives a result window with real X11 input and checks what the user's edits produce. `capture()`
 * builds a 3 × 2 table with exactly one low-confidence cell. Each test then shows the window,
 * waits until it is exposed, and focuses it with xdotool. Next it selects the flagged cell, tells
 * the grid the selection changed, and focuses the table view, in that order, so that typed keys
 * land in that cell. External programs are started through `run`, which keeps this process's event
 * loop turning meanwhile. Results are checked through the clipboard, the document's cells, or the
 * write-back callback of `ResultEnvironment`.
 */
#include "Kestrow/Editor/GridContainer.hpp"
#include "Kestrow/Editor/GridTableView.hpp"
#include "Kestrow/Result/ResultWindow.hpp"

#include <QEventLoop>
#include <QPointer>
#include <QSemaphore>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>

using namespace Kestrow;

namespace {

// Runs a program while this process keeps serving its windows and the clipboard.
QByteArray run(const QString& program, const QStringList& args)
{
    QProcess process;
    // A local event loop instead of a blocking wait: xclip asks this process for the clipboard
    // contents, and the window must keep repainting, so both need events served while the child
    // runs.
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    // Whichever comes first ends the loop: the process finishing or 20 s passing.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    process.start(program, args);
    loop.exec();
    // If the timeout fired first, the process is still running and this check reports the hang by
    // name.
    EXPECT_EQ(process.state(), QProcess::NotRunning) << program.toStdString() << " hung";
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << " failed";
    // Only stdout is returned; stderr is left unread.
    return process.readAllStandardOutput();
}

// Confidences are 0.99, 0.99, 0.98, 0.41, 0.97 and 0.96, so only cell (1,1) "l2" falls under the
// 0.8 threshold the tests pass to `selectNextFlagged`, and the jump lands there.
CaptureResult capture()
{
    VozudOzev::Table t;
    t.rows = 3;
    t.cols = 2;
    const auto cell = [](int r, int c, std::string text, double confidence) {
        VozudOzev::Cell cell;
        cell.row = r;
        cell.col = c;
        cell.text = std::move(text);
        cell.confidence = confidence;
        return cell;
    };
    t.cells = {cell(0, 0, "Item", 0.99), cell(0, 1, "Qty", 0.99), cell(1, 0, "Apples", 0.98),
               cell(1, 1, "l2", 0.41),  // misread, flagged by its low confidence
               cell(2, 0, "Pears", 0.97), cell(2, 1, "7", 0.96)};
    // Both cells of row 0, "Item" and "Qty", are marked as headers.
    t.cells[0].header = t.cells[1].header = true;
    CaptureResult result;
    result.image = QImage(300, 120, QImage::Format_RGB32);
    result.image.fill(Qt::white);
    result.extraction.output.tables = {t};
    // Index 0 selects the only table in the list.
    result.extraction.output.selectedTable = 0;
    result.sourceName = QStringLiteral("Fruit");
    return result;
}

}  // namespace

// The user jumps to the flagged cell, types the correction, presses Ctrl+C, and another
// program pastes the corrected table.
TEST(X11ResultWindow, TypedCorrectionReachesTheClipboard)
{
    ResultEnvironment env;  // the real clipboard
    std::unique_ptr<ResultView> view(ResultWindow::make(capture(), std::nullopt, {}, env));
    view->show();
    view->raise();
    view->activateWindow();
    // `winId` is only handed to xdotool once the window is mapped and exposed, so the focus
    // request has a real window to act on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    const QString id = QString::number(view->winId());
    // No window manager runs under Xvfb: focus is given directly.
    run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});
    QTest::qWait(200);
    // The document selection alone does not move the view: `selectionChanged` makes the grid
    // follow it, and `setFocus` makes the table view receive the keys typed next.
    ASSERT_TRUE(view->doc()->selectNextFlagged(0.8));
    view->grid()->selectionChanged();
    view->grid()->tableView()->setFocus();
    QTest::qWait(100);

    // Typing "12" over the selected cell replaces "l2", and Return commits the edit, which the
    // check below reads back from the document.
    run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"),
                                    QStringLiteral("12")});
    run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
    QTest::qWait(100);
    EXPECT_EQ(view->doc()->cell(KestrowEditor::CellPos(1, 1))->text, "12");
    run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+c")});
    QTest::qWait(100);

    // Asks for the tab-separated target; the expected bytes have tabs between cells and newlines
    // between rows, with no trailing newline.
    const QByteArray tsv = run(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                                         QStringLiteral("-t"), QStringLiteral("text/tab-separated-values"),
                                                         QStringLiteral("-o")});
    EXPECT_EQ(tsv, QByteArray("Item\tQty\nApples\t12\nPears\t7"));
    view->close();
}

// In a table large enough to be re-analysed beside the window, the user corrects a flagged
// cell, presses Return and types the next value while the analysis is still out: its flags
// land mid-word, and every key typed still counts.
TEST(X11ResultWindow, TypingGoesOnWhileTheAnalysisLands)
{
    // The semaphore starts with no permits, so the first `reanalyze` call blocks until `release`
    // below. `exchange(false)` makes only that first call wait. `reanalyze` must therefore run off
    // this thread, or the test would hang at the first commit.
    QSemaphore gate;
    std::atomic<bool> holdFirst = true;
    ResultEnvironment env;
    // Both values are zero so that committing a cell of this small table already leaves an
    // analysis pending, as checked below.
    env.analysisOnCommitCells = 0;
    env.analysisDelayMs = 0;
    env.reanalyze = [&](const VozudOzev::Table& table, double) {
        if (holdFirst.exchange(false))
            gate.acquire();
        // New flags on a cell of its own, so that the analysis changes the table.
        VozudOzev::Table out = table;
        // `cells[4]` is (2,0) "Pears"; flagging it makes the returned table differ from the one
        // sent.
        out.cells[4].flags = std::vector{VozudOzev::CellFlag::typeMismatch};
        return out;
    };
    std::unique_ptr<ResultView> view(ResultWindow::make(capture(), std::nullopt, {}, env));
    view->show();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(view->winId())});
    QTest::qWait(200);
    ASSERT_TRUE(view->doc()->selectNextFlagged(0.8));
    view->grid()->selectionChanged();
    view->grid()->tableView()->setFocus();
    QTest::qWait(100);

    const auto type = [](const char* text) {
        run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"),
                                        QString::fromLatin1(text)});
    };
    // The first "12" corrects the flagged cell. Return commits it and starts the held analysis.
    // The second "12" opens an edit on the cell below, (2,1), as the final "1234" there shows.
    type("12");
    run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
    type("12");
    QTest::qWait(100);
    // The analysis is still held at the gate while the editor is open.
    ASSERT_TRUE(view->analysisPending());
    ASSERT_TRUE(view->grid()->editingPos());
    // Lets the first analysis return and waits up to 5 s for its result to land on the table while
    // the edit stays open.
    gate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->analysisPending(); }, 5000));
    // "34" continues the same edit. The expected "12" and "1234" show that neither the landing nor
    // its new flags dropped a keystroke. The second commit's analysis does not block, because
    // `holdFirst` is already false.
    type("34");
    run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
    QTest::qWait(100);
    EXPECT_EQ(view->doc()->cell(KestrowEditor::CellPos(1, 1))->text, "12");
    EXPECT_EQ(view->doc()->cell(KestrowEditor::CellPos(2, 1))->text, "1234");
    view->close();
}

// A value typed and left open when the window closes reaches the history.
TEST(X11ResultWindow, AnOpenEditIsWrittenBackWhenTheWindowCloses)
{
    // Each element holds the tables of one write-back call; exactly one call is expected.
    std::vector<std::vector<VozudOzev::Table>> writes;
    ResultEnvironment env;
    env.writeBack = [&](const QUuid&, const std::vector<VozudOzev::Table>& tables, int) { writes.push_back(tables); };
    auto* view = ResultWindow::make(capture(), std::nullopt, {}, env);
    // With `WA_DeleteOnClose`, `close` deletes the window later. `QPointer` turns null when that
    // happens, which is what the wait below watches for.
    view->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<ResultView> alive(view);
    view->show();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(view->winId())});
    QTest::qWait(200);
    ASSERT_TRUE(view->doc()->selectNextFlagged(0.8));
    view->grid()->selectionChanged();
    view->grid()->tableView()->setFocus();
    QTest::qWait(100);
    run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"),
                                    QStringLiteral("12")});
    QTest::qWait(100);
    // An editor is open and nothing was committed: no Return was pressed.
    ASSERT_TRUE(view->grid()->editingPos());
    view->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 2000));
    ASSERT_EQ(writes.size(), 1u);
    // `cells[3]` is the flagged cell (1,1). Its text "12" in the written tables shows that closing
    // committed the open edit before the write-back.
    EXPECT_EQ(writes.back()[0].cells[3].text, "12");
}
