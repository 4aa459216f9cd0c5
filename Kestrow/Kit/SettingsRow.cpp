/*
 * Lays out one settings line from left to right: a reserved space where paintEvent draws the
 * tinted symbol tile, a stretching column with the title over the detail, and an optional trailing
 * control reparented into the row. applyPalette colours the labels through their palettes and
 * repaints the tile. It runs once at construction and again on every Theme::changed.
 */
#include "Kestrow/Kit/SettingsRow.hpp"

#include "Kestrow/Kit/AppResources.hpp"
#include "Kestrow/Kit/Theme.hpp"
#include "Kestrow/Kit/Typography.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace Kestrow {

SettingsRow::SettingsRow(const QString& symbol, const QString& title, const QString& detail, QWidget* control,
                         QWidget* parent)
    : QWidget(parent), symbol_(symbol), control_(control)
{
    auto* line = new QHBoxLayout(this);
    // Margins are 12 on each side and 10 above and below. With the spacer below, the title starts
    // at 12 + 28 + 12 = 52, which equals SettingsGroup::dividerIndent.
    line->setContentsMargins(padding, 10, padding, 10);
    line->setSpacing(12);
    // The tile is painted in this space (a layout adds no spacing after a spacer).
    line->addSpacing(tileSize + 12);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    title_ = new QLabel(title, this);
    title_->setObjectName(QStringLiteral("rowTitle"));
    title_->setFont(Typography::ui(13, QFont::Medium));
    detail_ = new QLabel(detail, this);
    detail_->setObjectName(QStringLiteral("rowDetail"));
    detail_->setFont(Typography::ui(11.5, QFont::Normal));
    detail_->setWordWrap(true);
    // An empty detail hides its label, so no blank line adds height.
    detail_->setVisible(!detail.isEmpty());
    // The vertical MinimumExpanding policy lets wrapped detail text grow the row's height.
    detail_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
    texts->addWidget(title_);
    texts->addWidget(detail_);
    // Stretch 1 gives the texts the leftover width and pushes the control to the trailing edge.
    line->addLayout(texts, 1);
    if (control_) {
        // The gap before the control is added explicitly, after the text column.
        line->addSpacing(12);
        control_->setParent(this);
        line->addWidget(control_, 0, Qt::AlignVCenter);
    }
    setAccessibleName(title);
    setAccessibleDescription(detail);
    applyPalette();
    connect(&Theme::shared(), &Theme::changed, this, &SettingsRow::applyPalette);
}

void SettingsRow::setSymbol(const QString& symbol)
{
    symbol_ = symbol;
    update();
}

void SettingsRow::setDetail(const QString& detail)
{
    detail_->setText(detail);
    // Changing the detail toggles the label the same way the constructor does, and updates the
    // accessible description to match.
    detail_->setVisible(!detail.isEmpty());
    setAccessibleDescription(detail);
}

QString SettingsRow::title() const { return title_->text(); }
QString SettingsRow::detail() const { return detail_->text(); }

void SettingsRow::applyPalette()
{
    const Palette& p = Theme::shared().palette();
    QPalette ink = title_->palette();
    ink.setColor(QPalette::WindowText, p.ink);
    title_->setPalette(ink);
    QPalette muted = detail_->palette();
    muted.setColor(QPalette::WindowText, p.muted);
    detail_->setPalette(muted);
    update();
}

void SettingsRow::paintEvent(QPaintEvent*)
{
    const Palette& pal = Theme::shared().palette();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The tile is centred vertically; in a row 52 high, its top is (52 − 28) / 2 = 12.
    const QRectF tile(padding, (height() - tileSize) / 2.0, tileSize, tileSize);
    QColor fill = pal.accent;
    // The tile is the accent at 12% alpha. The icon is inset 6 on each side, so a 28 tile holds a
    // 16 × 16 symbol in full accent.
    fill.setAlphaF(0.12);
    QPainterPath path;
    path.addRoundedRect(tile, 7, 7);
    p.fillPath(path, fill);
    const QIcon icon = AppResources::symbol(symbol_, pal.accent);
    icon.paint(&p, tile.adjusted(6, 6, -6, -6).toRect());
}

}  // namespace Kestrow
