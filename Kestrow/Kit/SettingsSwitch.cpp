/*
 * Paints a QCheckBox as a switch. The track is filled with the accent when checked and with the
 * hairline colour otherwise, and a white knob sits at the right or left end. A disabled switch is
 * drawn at 40% opacity, and the accent ring appears only for keyboard focus.
 */
#include "Kestrow/Kit/SettingsSwitch.hpp"

#include "Kestrow/Kit/Theme.hpp"

#include <QPainter>
#include <QPainterPath>

namespace Kestrow {

SettingsSwitch::SettingsSwitch(QWidget* parent) : QCheckBox(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    connect(&Theme::shared(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void SettingsSwitch::paintEvent(QPaintEvent*)
{
    const Palette& pal = Theme::shared().palette();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(0.4);
    // At the hinted 36 × 20, the track is 34 × 18, so its radius is 9 and the knob is 14 across.
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const double r = track.height() / 2;
    QPainterPath path;
    path.addRoundedRect(track, r, r);
    p.fillPath(path, isChecked() ? pal.accent : pal.hairline);
    const double knob = track.height() - 4;
    // The knob keeps 2 points from the track's end: when checked at 36 × 20, x = 35 − 2 − 14 = 19.
    const double x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
    // A ring only for focus reached with the keyboard.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(pal.accent, 1));
        // The ring sits half a point outside the track, so its radius grows by one to stay
        // concentric.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), r + 1, r + 1);
    }
}

}  // namespace Kestrow
