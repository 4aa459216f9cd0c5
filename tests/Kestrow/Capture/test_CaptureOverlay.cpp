/*
 * Drives the capture overlay through synthetic mouse and key events sent straight to its
 * per-screen SelectionView windows, over a FakeScreenSource of two 1440 × 900 screens side by
 * side. Each test starts a selection with Overlay::begin, whose callback counts reports and keeps
 * the last result. The checks confirm that a selection ends with exactly one report, given in
 * global coordinates or as a cancel with no value. The pure SelectionGeometry rules and the view's
 * fast dim are checked on their own.
 */
#include "Kestrow/Capture/CaptureOverlay.hpp"
#include "Kestrow/Capture/FakeScreenSource.hpp"
#include "Kestrow/Capture/SelectionGeometry.hpp"
#include "Kestrow/Capture/SelectionView.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

using namespace Kestrow;

namespace {

// Builds a flat frame whose two rects both equal geometry, at scale 1.0, so a point in a view maps
// to global coordinates by adding the screen's origin.
FrozenFrame frameAt(const char* name, QRect geometry) {
    QImage img(geometry.size(), QImage::Format_RGB32);
    img.fill(QColor(200, 210, 220));
    return {{name, geometry, geometry, 1.0}, img};
}

void mouse(QWidget* w, QEvent::Type type, QPointF p) {
    // The held buttons drop to none only on release, the state after the button comes up; the
    // global point comes from the widget's own mapping.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, p, w->mapToGlobal(p), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// Sends a press, a move to the midpoint, a move to the end and a release; from (100, 100) to
// (107.9, 300) the middle move goes to (103.95, 200).
void drag(QWidget* w, QPointF from, QPointF to) {
    mouse(w, QEvent::MouseButtonPress, from);
    mouse(w, QEvent::MouseMove, (from + to) / 2);
    mouse(w, QEvent::MouseMove, to);
    mouse(w, QEvent::MouseButtonRelease, to);
}

// Sends only a key press; no release follows.
void escape(QWidget* w) {
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

struct Overlay {
    // source is declared before overlay, so it exists when overlay is given it and is destroyed
    // after overlay. LEFT covers x from 0 to 1439, and RIGHT starts at 1440.
    FakeScreenSource source{{frameAt("LEFT", {0, 0, 1440, 900}), frameAt("RIGHT", {1440, 0, 1440, 900})}};
    CaptureOverlay overlay{source};
    int calls = 0;
    std::optional<RegionSelection> result;
    // Every report bumps calls and replaces result, so tests can tell one report from several, and
    // a cancel (no value) from a selection.
    bool begin(QString hint = "Drag over a table") {
        return overlay.begin(hint, [this](std::optional<RegionSelection> r) {
            ++calls;
            result = std::move(r);
        });
    }
};

}  // namespace

TEST(SelectionGeometry, Rules) {
    // rectBetween orders the corners, so a drag from (300, 200) back to (100, 100) still gives a
    // 200 × 100 rect at (100, 100).
    EXPECT_EQ(SelectionGeometry::rectBetween({300, 200}, {100, 100}), QRectF(100, 100, 200, 100));
    // 8 is the smallest side accepted on both axes; 7.9 on either axis is refused.
    EXPECT_TRUE(SelectionGeometry::isLargeEnough(QRectF(0, 0, 8, 8)));
    EXPECT_FALSE(SelectionGeometry::isLargeEnough(QRectF(0, 0, 7.9, 100)));
    EXPECT_FALSE(SelectionGeometry::isLargeEnough(QRectF(0, 0, 100, 7.9)));
    // The size label drops fractions rather than rounding: 200.9 × 99.99 reads 200 × 99.
    EXPECT_EQ(SelectionGeometry::sizeLabel(QRectF(0, 0, 200.9, 99.99)), QStringLiteral("200 \u00D7 99"));

    const QRectF bounds(0, 0, 1440, 900);
    // Below the selection; inside at its bottom when that would leave the screen.
    EXPECT_EQ(SelectionGeometry::labelRect({100, 100, 200, 100}, {60, 14}, bounds), QRectF(100, 204, 72, 20));
    // A 60 × 14 text becomes a 72 × 20 label. Under a selection ending at y = 200 it sits at 200 +
    // 4 = 204; a selection ending at the screen bottom, 900, puts it at 900 − 4 − 20 = 876.
    EXPECT_EQ(SelectionGeometry::labelRect({100, 800, 200, 100}, {60, 14}, bounds), QRectF(100, 876, 72, 20));
    // Near the right edge it moves left to stay on screen.
    EXPECT_EQ(SelectionGeometry::labelRect({1420, 100, 20, 100}, {60, 14}, bounds).right(), 1440);
    // The hint: 16 points under max(panel band, 24).
    EXPECT_EQ(SelectionGeometry::hintRect({100, 14}, bounds, 24), QRectF(654, 40, 132, 30));
    // topInset is how far the work area starts below the screen top, here 32. With no band it
    // gives 24; 24 plus 16 puts the hint above at y = 40, and its width of 132 centres it at (1440
    // − 132) / 2 = 654.
    EXPECT_EQ(SelectionGeometry::topInset({0, 0, 1440, 900}, {0, 32, 1440, 868}), 32);
    EXPECT_EQ(SelectionGeometry::topInset({0, 0, 1440, 900}, {0, 0, 1440, 900}), 24);
}

TEST(CaptureOverlay, DragOnSecondScreenReportsGlobalRectOnce) {
    Overlay o;
    ASSERT_TRUE(o.begin());
    ASSERT_EQ(o.overlay.views().size(), 2u);
    SelectionView* right = o.overlay.views()[1];
    EXPECT_EQ(right->geometry(), QRect(1440, 0, 1440, 900));
    EXPECT_EQ(right->hint, QStringLiteral("Drag over a table"));
    drag(right, {110, 70}, {10, 20});  // bottom right to top left
    EXPECT_EQ(o.calls, 1);
    ASSERT_TRUE(o.result.has_value());
    // The drag in the view normalises to (10, 20, 100, 50) and is shifted by RIGHT's x of 1440,
    // giving (1450, 20, 100, 50).
    EXPECT_EQ(o.result->rect, QRectF(1450, 20, 100, 50));
    EXPECT_EQ(o.result->frame.screen.name, QStringLiteral("RIGHT"));
    EXPECT_FALSE(o.overlay.isSelecting());
    // After the report the views may be cleared or just hidden, and either passes; any override
    // cursor set during the selection must be gone.
    EXPECT_TRUE(o.overlay.views().empty() || !o.overlay.views()[0]->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(CaptureOverlay, SmallDragOrClickKeepsTheOverlayThenEscCancelsOnce) {
    Overlay o;
    ASSERT_TRUE(o.begin());
    SelectionView* left = o.overlay.views()[0];
    // The first drag is 7.9 wide, under the 8 minimum, and the second is a plain click. Neither
    // reports, the overlay stays up, and the view keeps no start point afterwards.
    drag(left, {100, 100}, {107.9, 300});
    drag(left, {100, 100}, {100, 100});
    EXPECT_EQ(o.calls, 0);
    EXPECT_TRUE(o.overlay.isSelecting());
    EXPECT_FALSE(left->start().has_value());
    // Esc reaches both the application filter and the view; one report.
    escape(left);
    escape(left);
    EXPECT_EQ(o.calls, 1);
    EXPECT_FALSE(o.result.has_value());
}

TEST(CaptureOverlay, SecondBeginIsRefused) {
    Overlay o;
    ASSERT_TRUE(o.begin());
    int other = 0;
    // While a selection is up, a second begin returns false and its callback is not called, not
    // even when the first selection ends.
    EXPECT_FALSE(o.overlay.begin("x", [&](auto) { ++other; }));
    // A 20 × 20 drag is large enough, so it ends the first selection with a report.
    drag(o.overlay.views()[0], {10, 10}, {30, 30});
    EXPECT_EQ(o.calls, 1);
    EXPECT_EQ(other, 0);
    EXPECT_TRUE(o.begin());  // free again
    escape(o.overlay.views()[0]);
    EXPECT_EQ(o.calls, 2);
}

TEST(CaptureOverlay, PrepareRunsBeforeTheScreensAreFrozen) {
    Overlay o;
    int grabsSeen = -1;
    // prepare reads the grab count at the moment it runs; seeing 0 there, with 1 afterwards, shows
    // that it ran before begin's single grab.
    o.overlay.prepare = [&] { grabsSeen = o.source.grabs; };
    ASSERT_TRUE(o.begin());
    EXPECT_EQ(grabsSeen, 0);
    EXPECT_EQ(o.source.grabs, 1);
    escape(o.overlay.views()[0]);
}

// Collects every top-level SelectionView. The test below compares against a count taken first, so
// windows left from earlier tests do not upset it.
std::vector<SelectionView*> selectionWindows() {
    std::vector<SelectionView*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<SelectionView*>(w)) out.push_back(v);
    return out;
}

// Set up ahead: one hidden window per screen, which the selection then shows with the screens
// as they are at its start, not as they were when it was prepared.
TEST(CaptureOverlay, PreparedAheadTheWindowsWaitHiddenAndShowTheScreensOfTheStart) {
    Overlay o;
    const std::size_t before = selectionWindows().size();
    // prepareAhead makes the hidden windows without grabbing: one prepare, no grab, and no views
    // handed out yet.
    o.overlay.prepareAhead();
    EXPECT_EQ(o.source.prepares, 1);
    EXPECT_EQ(o.source.grabs, 0);
    EXPECT_FALSE(o.overlay.isSelecting());
    EXPECT_TRUE(o.overlay.views().empty());
    const std::vector<SelectionView*> made = selectionWindows();
    ASSERT_EQ(made.size(), before + 2);
    for (SelectionView* v : made) EXPECT_FALSE(v->isVisible());

    // Repainting RIGHT's frame after preparing lets the test tell which screens begin shows; the
    // pixel read back must be the new colour.
    o.source.frames[1].image.fill(QColor(10, 20, 30));
    ASSERT_TRUE(o.begin());
    // The same window pointers in the same order show that begin reused the prepared windows.
    EXPECT_EQ(selectionWindows(), made);  // the same windows, none made anew
    ASSERT_EQ(o.overlay.views().size(), 2u);
    EXPECT_EQ(o.overlay.views()[1]->frame().image.pixelColor(5, 5), QColor(10, 20, 30));
    EXPECT_EQ(o.overlay.views()[1]->geometry(), QRect(1440, 0, 1440, 900));
    // Not while a selection is up: its windows are the ones shown.
    o.overlay.prepareAhead();
    // The prepare count stays at 1, so prepareAhead during a selection did nothing.
    EXPECT_EQ(o.source.prepares, 1);
    escape(o.overlay.views()[0]);
    EXPECT_EQ(o.calls, 1);
    EXPECT_FALSE(o.result.has_value());
}

// Without any screen there is nothing to drag on: the selection ends as cancelled.
TEST(CaptureOverlay, NoScreensCancels) {
    // gotResult starts true, so a report carrying a value would be caught. The report is checked
    // only after processEvents, so it may arrive through the event loop rather than inside begin;
    // begin itself still returns true.
    FakeScreenSource none;
    CaptureOverlay overlay(none);
    int calls = 0;
    bool gotResult = true;
    ASSERT_TRUE(overlay.begin({}, [&](std::optional<RegionSelection> r) {
        ++calls;
        gotResult = r.has_value();
    }));
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(gotResult);
    EXPECT_FALSE(overlay.isSelecting());
}

// The fast dim matches drawing black at 35 % over the frame, to within a step of rounding.
TEST(SelectionView, DimMatchesThePainterDim) {
    // Four single pixels cover a mid colour, white, black and a mixed colour. Alpha 89 out of 255
    // gives the 35 %. The dim may differ from QPainter's blend by 1 per channel and must stay
    // fully opaque.
    QImage frame(4, 1, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(200, 210, 220), qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(13, 128, 251)};
    for (int x = 0; x < 4; ++x) frame.setPixel(x, 0, colours[x]);
    QImage painted = frame.copy();
    QPainter(&painted).fillRect(painted.rect(), QColor(0, 0, 0, 89));
    const QImage dimmed = SelectionView::dim(frame);
    for (int x = 0; x < 4; ++x) {
        SCOPED_TRACE(x);
        const QRgb a = dimmed.pixel(x, 0), b = painted.pixel(x, 0);
        EXPECT_NEAR(qRed(a), qRed(b), 1);
        EXPECT_NEAR(qGreen(a), qGreen(b), 1);
        EXPECT_NEAR(qBlue(a), qBlue(b), 1);
        EXPECT_EQ(qAlpha(a), 255);
    }
}

TEST(CaptureOverlay, DragLeavingItsScreenStopsAtTheEdge) {
    Overlay o;
    ASSERT_TRUE(o.begin());
    SelectionView* left = o.overlay.views()[0];
    // The drag ends at (2000, 1000), beyond LEFT's 1440 × 900, and stops at its corner. The result
    // is 1440 − 100 = 1340 by 900 − 100 = 800, and it still belongs to LEFT, not RIGHT.
    drag(left, {100, 100}, {2000, 1000});
    ASSERT_TRUE(o.result.has_value());
    EXPECT_EQ(o.result->rect, QRectF(100, 100, 1340, 800));
    EXPECT_EQ(o.result->frame.screen.name, QStringLiteral("LEFT"));
}
