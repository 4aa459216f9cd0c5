/*
 * Shows one screen's frozen frame, dimmed once, as a full-screen window and tracks a left-button
 * drag over it, reporting the rectangle through onDone or Escape through onCancel. setFrame dims
 * the frame and places the window; paint draws the dimmed frame, then either the hint pill or the
 * undimmed selection with its outline and size label. Mouse moves repaint only the old and new
 * footprints of the drag. prepareAhead paints the same picture once into the hidden backing store,
 * and render paints it into an image.
 */
#include "Kestrow/Capture/SelectionView.hpp"

#include "Kestrow/Capture/HugeImage.hpp"
#include "Kestrow/Capture/RowStripes.hpp"
#include "Kestrow/Capture/SelectionGeometry.hpp"
#include "Kestrow/Kit/OverlayTokens.hpp"
#include "Kestrow/Kit/Typography.hpp"

#include <QBackingStore>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace Kestrow {

namespace {
QFont labelFont() { return Typography::grid(11, QFont::Medium); }

// A drag that leaves its screen keeps to the screen's edge: a selection never spans two screens.
QPointF clamped(QPointF p, const QRect& bounds) {
    return QPointF(std::clamp(p.x(), 0.0, double(bounds.width())), std::clamp(p.y(), 0.0, double(bounds.height())));
}
}  // namespace

SelectionView::SelectionView(FrozenFrame frame, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint) {
    // paint covers every pixel, with the dimmed frame or with black under the dim, so Qt need not
    // clear the window first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
    // The window must be able to take key focus for Escape to reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    // Tracking delivers moves with no button held; mouseMoveEvent ignores them until a press sets
    // start_.
    setMouseTracking(true);
    setWindowTitle(QStringLiteral("Vantrel selection"));
    setFrame(std::move(frame));
}

void SelectionView::setFrame(FrozenFrame frame) {
    frame_ = std::move(frame);
    // Dimming once here keeps each repaint during a drag a plain copy.
    dimmed_ = frame_.image.isNull() ? QImage() : dim(frame_.image);
    start_.reset();
    current_.reset();
    // The geometry is in logical pixels, while the frame's image is in device pixels; paint scales
    // between them.
    setGeometry(frame_.screen.geometry);
    update();
}

void SelectionView::releaseFrame() {
    // The window, its geometry and frame_.screen stay; only the images and the drag go.
    frame_.image = QImage();
    dimmed_ = QImage();
    start_.reset();
    current_.reset();
}

void SelectionView::prepareAhead() {
    // winId makes the native window, without which there is no backing store to paint into.
    winId();
    QBackingStore* store = backingStore();
    if (!store) return;
    if (store->size() != size()) store->resize(size());
    const QRegion all(rect());
    store->beginPaint(all);
    if (QPaintDevice* device = store->paintDevice()) {
        // The hint as it will be drawn, in words that take the usual glyphs.
        const QString kept = hint;
        // With no drag under way, paint draws the hint; this text also holds the size label's
        // digits and sign, so their glyphs are made too.
        hint = QStringLiteral("Drag over a table · Esc to cancel 0123456789 ×");
        QPainter p(device);
        paint(p);
        hint = kept;
    }
    store->endPaint();
}

QImage SelectionView::dim(const QImage& frame) {
    const QImage::Format f = frame.format();
    // Other formats are converted and the dim colour is blended with QPainter instead of the
    // packed pass below.
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied) {
        QImage out = frame.convertToFormat(QImage::Format_RGB32);
        QPainter p(&out);
        p.fillRect(out.rect(), OverlayTokens::dim());
        return out;
    }
    // Black at 35 % over an opaque screen is each channel times 0.65 (166 / 256): one pass that
    // reads the frame and writes the result, two channels per multiply.
    const int k = int(std::lround((1.0 - OverlayTokens::dim().alphaF()) * 256));
    QImage out = HugeImage::make(frame.size(), QImage::Format_RGB32);
    // Scan lines are taken before the bands start: taking one may detach an image.
    const uchar* from = frame.constBits();
    uchar* to = out.bits();
    const qsizetype fromStride = frame.bytesPerLine();
    const qsizetype toStride = out.bytesPerLine();
    const int width = frame.width();
    // Each band writes only its own rows of out; the lambda holds copies of the pointers and
    // strides.
    forRowStripes(frame.height(), screenPassStripes(), [=](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const auto* src = reinterpret_cast<const quint32*>(from + y * fromStride);
            auto* dst = reinterpret_cast<quint32*>(to + y * toStride);
            for (int x = 0; x < width; ++x) {
                const quint32 p = src[x];
                // Red and blue sit in separate 16-bit halves, so one multiply scales both without
                // carry: 255 × 166 = 42330 fits in 16 bits. Green and alpha are shifted down and
                // multiplied the same way, and the mask keeps green alone, so the input alpha is
                // dropped and the result is opaque. A red of 0x80 becomes (128 × 166) >> 8 = 83.
                dst[x] = 0xff000000u | ((((p & 0x00ff00ffu) * quint32(k)) >> 8) & 0x00ff00ffu) |
                         ((((p >> 8) & 0x00ff00ffu) * quint32(k)) & 0x0000ff00u);
            }
        }
    });
    return out;
}

QRect SelectionView::footprint() const {
    // Empty while there is no drag.
    if (!start_ || !current_) return {};
    const QRectF r = SelectionGeometry::rectBetween(*start_, *current_);
    const QFontMetricsF fm(labelFont());
    const QSizeF textSize(fm.horizontalAdvance(SelectionGeometry::sizeLabel(r)), fm.height());
    const QRectF label = SelectionGeometry::labelRect(r, textSize, QRectF(rect()));
    // The two-pixel margin takes in the outline's antialiased edges, and toAlignedRect rounds
    // outward to whole pixels.
    return r.united(label).toAlignedRect().adjusted(-2, -2, 2, 2);
}

QImage SelectionView::render() {
    const double dpr = frame_.screen.devicePixelRatio;
    // Logical size times the ratio: 1280 × 720 at 1.5 gives 1920 × 1080.
    QImage out(QSize(int(std::lround(width() * dpr)), int(std::lround(height() * dpr))), QImage::Format_ARGB32_Premultiplied);
    // With the ratio set on the image, paint works in the widget's logical coordinates.
    out.setDevicePixelRatio(dpr);
    // A fresh QImage's pixels are undefined, so they get a value before painting.
    out.fill(Qt::black);
    QPainter p(&out);
    paint(p);
    return out;
}

void SelectionView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint(p);
}

void SelectionView::paint(QPainter& p) {
    // Layers go in order: background first, then the undimmed selection, the outline and the label
    // on top.
    const QRectF bounds(0, 0, width(), height());
    p.setRenderHint(QPainter::Antialiasing);
    // The frozen frame stands in for a see-through window: no compositor is needed.
    if (!dimmed_.isNull()) {
        // Drawing into the logical bounds scales the device-pixel image to fit.
        p.drawImage(bounds, dimmed_);
    } else {
        p.fillRect(bounds, Qt::black);
        p.fillRect(bounds, OverlayTokens::dim());
    }

    const QFont font = labelFont();
    const QFontMetricsF fm(font);
    p.setFont(font);
    if (!start_ || !current_) {
        if (hint.isEmpty()) return;
        const QSizeF textSize(fm.horizontalAdvance(hint), fm.height());
        const QRectF pill = SelectionGeometry::hintRect(textSize, bounds, topInset);
        QPainterPath path;
        path.addRoundedRect(pill, pill.height() / 2, pill.height() / 2);
        p.fillPath(path, OverlayTokens::labelFill());
        p.setPen(OverlayTokens::labelText());
        p.drawText(QRectF(pill.x() + 16, pill.y() + 8, textSize.width() + 1, textSize.height()), Qt::AlignLeft | Qt::AlignTop, hint);
        return;
    }
    const QRectF r = SelectionGeometry::rectBetween(*start_, *current_);
    // The selection shows the screen undimmed.
    if (!frame_.image.isNull() && !r.isEmpty()) {
        const double dpr = frame_.screen.devicePixelRatio;
        // r is logical and the frame is in device pixels: r at (100, 50) sized 200 × 100 at ratio
        // 2 takes the source (200, 100) sized 400 × 200.
        p.drawImage(r, frame_.image, QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr));
    }
    p.setPen(QPen(OverlayTokens::selectionStroke(), 1));
    p.setBrush(Qt::NoBrush);
    // The half-pixel inset puts the one-pixel pen on whole pixels just inside r.
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));

    const QString label = SelectionGeometry::sizeLabel(r);
    const QSizeF textSize(fm.horizontalAdvance(label), fm.height());
    const QRectF pill = SelectionGeometry::labelRect(r, textSize, bounds);
    QPainterPath path;
    path.addRoundedRect(pill, 5, 5);
    p.fillPath(path, OverlayTokens::labelFill());
    p.setPen(OverlayTokens::labelText());
    p.drawText(QRectF(pill.x() + 6, pill.y() + 3, textSize.width() + 1, textSize.height()), Qt::AlignLeft | Qt::AlignTop, label);
}

void SelectionView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // Both ends start at the press, so an empty drag exists before any move.
    start_ = current_ = event->position();
    update();  // the whole view: the hint goes away
}

void SelectionView::mouseMoveEvent(QMouseEvent* event) {
    if (!start_) return;
    // The old footprint is taken before current_ moves, so the union repaints both where the
    // outline and label were and where they go.
    const QRect before = footprint();
    current_ = clamped(event->position(), rect());
    update(QRegion(before).united(footprint()));
}

void SelectionView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // A release with no press in this window leaves start_ unset and falls through to the reset.
    current_ = clamped(event->position(), rect());
    if (start_) {
        const QRectF r = SelectionGeometry::rectBetween(*start_, *current_);
        if (SelectionGeometry::isLargeEnough(r)) {
            // On success start_ and current_ stay as they are, and onDone receives the rectangle
            // in view coordinates.
            if (onDone) onDone(r);
            return;
        }
    }
    // Too small (a plain click included): keep the overlay for another try.
    start_.reset();
    current_.reset();
    update();
}

void SelectionView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Escape only calls onCancel; the view itself changes nothing.
        if (onCancel) onCancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace Kestrow
