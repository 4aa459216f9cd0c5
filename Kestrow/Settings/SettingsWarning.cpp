/*
 * A word-wrapped label with a warning symbol painted at its leading edge, text and symbol both in
 * the theme's flag text colour. The constructor reserves the left margin the symbol needs and
 * follows theme changes. paintEvent lets QLabel draw the text first, then paints the symbol over
 * the margin.
 */
#include "Kestrow/Settings/SettingsWarning.hpp"

#include "Kestrow/Kit/AppResources.hpp"
#include "Kestrow/Kit/Theme.hpp"
#include "Kestrow/Kit/Typography.hpp"

#include <QPainter>

namespace Kestrow {

namespace {
constexpr int iconSize = 14, iconGap = 6;
}

SettingsWarning::SettingsWarning(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setWordWrap(true);
    setFont(Typography::ui(12, QFont::Normal));
    // Room for the triangle at the leading edge.
    setContentsMargins(12 + iconSize + iconGap, 8, 12, 8);
    applyPalette();
    // Re-colours the text on every theme change. The symbol needs no palette entry because its
    // colour is read again at each paint, and applyPalette's update() triggers that paint.
    connect(&Theme::shared(), &Theme::changed, this, &SettingsWarning::applyPalette);
}

void SettingsWarning::applyPalette()
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Theme::shared().palette().flagText);
    setPalette(pal);
    update();
}

void SettingsWarning::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    QPainter p(this);
    // Centres the 14-pixel symbol on the first text line below the 8-pixel top margin. With a
    // 20-pixel line height, top = 8 + (20 − 14) / 2 = 11.
    const int top = 8 + (fontMetrics().height() - iconSize) / 2;
    AppResources::symbol(QStringLiteral("warning"), Theme::shared().palette().flagText)
        .paint(&p, QRect(12, top, iconSize, iconSize));
}

}  // namespace Kestrow
