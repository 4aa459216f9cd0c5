/*
 * Paints a QPushButton in one of two styles. Primary uses a solid primaryFill with demi-bold text,
 * and secondary uses the card fill with a hairline border. sizeHint and paintEvent both use
 * fontFor, so the measured and drawn text match. Repainting follows Theme::changed.
 */
#include "Kestrow/Kit/ThemedButton.hpp"

#include "Kestrow/Kit/Theme.hpp"
#include "Kestrow/Kit/Typography.hpp"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace Kestrow {

namespace {
QFont fontFor(ThemedButton::Style style) {
    return Typography::ui(13, style == ThemedButton::Style::primary ? QFont::DemiBold : QFont::Medium);
}
}  // namespace

ThemedButton::ThemedButton(const QString& text, Style style, QWidget* parent)
    : QPushButton(text, parent), style_(style) {
    setFont(fontFor(style));
    setCursor(Qt::PointingHandCursor);
    connect(&Theme::shared(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

QSize ThemedButton::sizeHint() const {
    const QFontMetrics fm(fontFor(style_));
    // The size adds 12 on each side and 6 above and below the text; text 60 wide and 17 high gives
    // 84 × 29.
    return QSize(fm.horizontalAdvance(text()) + 24, fm.height() + 12);
}

void ThemedButton::paintEvent(QPaintEvent*) {
    const Palette& pal = Theme::shared().palette();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The whole button fades when disabled: a full-colour fill reads as clickable.
    if (!isEnabled()) p.setOpacity(0.45);
    const bool pressed = isDown();
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    QColor fill = style_ == Style::primary ? pal.primaryFill : pal.card;
    // Pressing scales the fill's alpha, to 80% for primary and 60% for secondary; for example, an
    // opaque card fill drops to alpha 0.6.
    if (pressed) fill.setAlphaF(fill.alphaF() * (style_ == Style::primary ? 0.8f : 0.6f));
    p.fillPath(path, fill);
    if (style_ == Style::secondary) {
        p.setPen(QPen(pal.hairline, 1));
        p.drawPath(path);
    }
    // The accent outline is drawn over any hairline on any focus, not only keyboard focus.
    if (hasFocus()) {
        p.setPen(QPen(pal.accent, 1.5));
        p.drawPath(path);
    }
    p.setFont(fontFor(style_));
    p.setPen(style_ == Style::primary ? pal.primaryText : pal.ink);
    p.drawText(rect(), Qt::AlignCenter, text());
}

}  // namespace Kestrow
