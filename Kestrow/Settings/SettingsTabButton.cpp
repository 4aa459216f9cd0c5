/*
 * Draws one settings tab as a checkable button painted by hand: a rounded card behind the checked
 * tab, the tab's symbol centred above its title, and a focus ring only for keyboard focus.
 * Auto-exclusive checking among sibling tab buttons means one check unchecks the others. Colours
 * are read from Theme's palette at paint time, and Theme::changed triggers a repaint.
 */
#include "Kestrow/Settings/SettingsTabButton.hpp"

#include "Kestrow/Kit/AppResources.hpp"
#include "Kestrow/Kit/Theme.hpp"
#include "Kestrow/Kit/Typography.hpp"

#include <QPainter>
#include <QPainterPath>

namespace Kestrow {

SettingsTabButton::SettingsTabButton(SettingsTab tab, QWidget* parent) : QAbstractButton(parent), tab_(tab)
{
    setCheckable(true);
    setAutoExclusive(true);
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    setText(SettingsTabText::title(tab));
    setAccessibleName(text());
    setObjectName(QStringLiteral("tab-") + SettingsTabText::rawValue(tab));
    connect(&Theme::shared(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void SettingsTabButton::paintEvent(QPaintEvent*)
{
    const Palette& pal = Theme::shared().palette();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (isChecked()) {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 8, 8);
        p.fillPath(path, pal.card);
    }
    // Both the symbol and the title use this one colour, accent when checked and muted otherwise.
    const QColor ink = isChecked() ? pal.accent : pal.muted;
    // A 20-pixel symbol slot, a 4-pixel gap and a 14-pixel text line are centred as one block. For
    // example, a height of 58 gives top = (58 - 38) / 2 = 10, with the symbol drawn at y 11 and
    // the text box starting at y 34.
    const int top = (height() - 20 - 4 - 14) / 2;
    AppResources::symbol(SettingsTabText::symbol(tab_), ink).paint(&p, QRect((width() - 18) / 2, top + 1, 18, 18));
    p.setPen(ink);
    p.setFont(Typography::ui(11, QFont::Medium));
    p.drawText(QRect(0, top + 24, width(), 16), Qt::AlignHCenter | Qt::AlignTop, text());
    // A ring only for focus reached with the keyboard.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        p.setPen(QPen(pal.accent, 1));
        p.setBrush(Qt::NoBrush);
        // Insetting by half a pixel puts the 1-pixel antialiased ring fully inside the button.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
}

}  // namespace Kestrow
