/*
 * A frameless, always-on-top pill that shows a message with an optional leading check mark, hand
 * or spinning arc. It never takes focus and deletes itself when closed; with clickThrough it also
 * ignores input. Its size comes from wrapping the text at maxTextWidth and adding padding and room
 * for the leading mark. frameFor centres it horizontally near the top of a screen. For the
 * spinner, a timer turns angle_ and repaints.
 */
#include "Kestrow/Kit/HUDPill.hpp"

#include "Kestrow/Kit/AppResources.hpp"
#include "Kestrow/Kit/HUDTokens.hpp"
#include "Kestrow/Kit/Typography.hpp"

#include <QAccessible>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QTimer>

namespace Kestrow {

namespace {
// Layout measures in pixels: side and top padding, the gap after the leading mark, the mark's size
// and the corner radius.
constexpr double padX = 16, padY = 10, gap = 8, leadingSize = 16, radius = 12;

QFont pillFont() { return Typography::ui(13, QFont::Medium); }

bool hasLeading(HUDPill::Leading l) { return l != HUDPill::Leading::none; }

double leadingWidth(HUDPill::Leading l) { return hasLeading(l) ? leadingSize + gap : 0; }

// Text laid out at most this wide; wider text wraps.
double maxTextWidth(HUDPill::Leading l) { return HUDPill::maxWidth - 2 * padX - leadingWidth(l); }
}  // namespace

HUDPill::HUDPill(QString text, Leading leading, bool clickThrough)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus | (clickThrough ? Qt::WindowTransparentForInput : Qt::Widget)),
      text_(std::move(text)), leading_(leading) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    setAccessibleName(text_);
    setFont(pillFont());
    if (leading_ == Leading::spinner) {
        spin_ = new QTimer(this);
        spin_->setInterval(50);
        connect(spin_, &QTimer::timeout, this, [this] {
            // 30 degrees every 50 ms makes a full turn in 12 steps, or 600 ms.
            angle_ = (angle_ + 30) % 360;
            update();
        });
        spin_->start();
    }
    // Runs after text_ and leading_ are set, since sizeHint depends on both.
    resize(sizeHint());
}

QSize HUDPill::sizeHint() const {
    const QFontMetricsF fm(pillFont());
    // Measures the text wrapped at maxTextWidth inside an effectively unlimited height.
    const QRectF bounds = fm.boundingRect(QRectF(0, 0, maxTextWidth(leading_), 1e6),
                                          Qt::TextWordWrap | Qt::AlignLeft, text_);
    const double textH = std::max(bounds.height(), fm.height());
    const double contentH = std::max(textH, hasLeading(leading_) ? leadingSize : 0.0);
    const double w = 2 * padX + leadingWidth(leading_) + std::ceil(bounds.width());
    return QSize(int(std::min<double>(std::ceil(w), maxWidth)), int(std::ceil(contentH + 2 * padY)));
}

// Uses the screen under the cursor, or the primary screen when none is found there.
QScreen* HUDPill::activeScreen() {
    if (QScreen* s = QGuiApplication::screenAt(QCursor::pos())) return s;
    return QGuiApplication::primaryScreen();
}

void HUDPill::announce() {
    QAccessibleEvent event(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}

QRect HUDPill::frameFor(QSize pill, const QRect& screen, const QRect& available) {
    // The offset from the screen top is the reserved top area when it exceeds 24 pixels, else 24,
    // plus 12. With screen top 0 and available top 32, y is 44; with no reserved area, y is 36.
    const int inset = std::max(available.top() - screen.top(), 24);
    const int x = screen.left() + (screen.width() - pill.width()) / 2;
    const int y = screen.top() + inset + 12;
    return QRect(QPoint(x, y), pill);
}

void HUDPill::placeOn(const QRect& screenGeometry, const QRect& availableGeometry) {
    setGeometry(frameFor(sizeHint(), screenGeometry, availableGeometry));
}

QRectF HUDPill::textRect(const QSize& size) const {
    const double x = padX + leadingWidth(leading_);
    return QRectF(x, padY, size.width() - x - padX, size.height() - 2 * padY);
}

void HUDPill::resizeEvent(QResizeEvent*) {
    // The mask is applied only on the xcb platform; elsewhere the translucent painting alone
    // shapes the pill.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    // Without a compositor a translucent corner paints black: cut the shape out instead.
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), radius, radius);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void HUDPill::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset keeps the one-pixel border inside the widget.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.fillPath(path, HUDTokens::fill());
    p.setPen(QPen(HUDTokens::border(), 1));
    p.drawPath(path);

    // The leading mark sits at the left padding, centred vertically.
    const QRectF lead(padX, (height() - leadingSize) / 2.0, leadingSize, leadingSize);
    switch (leading_) {
    case Leading::success:
    case Leading::warning: {
        const QIcon icon = AppResources::symbol(leading_ == Leading::success ? QStringLiteral("check")
                                                                             : QStringLiteral("hand"));
        icon.paint(&p, lead.toAlignedRect());
        break;
    }
    case Leading::spinner: {
        const QRectF arc = lead.adjusted(2, 2, -2, -2);
        p.setPen(QPen(QColor(255, 255, 255, 60), 2));
        p.drawEllipse(arc);
        p.setPen(QPen(HUDTokens::text(), 2, Qt::SolidLine, Qt::RoundCap));
        // Qt arc angles are in sixteenths of a degree. A growing angle_ moves the negative start
        // angle clockwise, drawing a 90-degree arc over a faint full ring.
        p.drawArc(arc, -angle_ * 16, 90 * 16);
        break;
    }
    case Leading::none: break;
    }
    p.setFont(pillFont());
    p.setPen(HUDTokens::text());
    // textRect reserves the same padding and leading space that sizeHint measured, so the wrapping
    // matches.
    p.drawText(textRect(size()), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, text_);
}

}  // namespace Kestrow
