/*
 * Builds a column made of an optional upper-case title, a card frame holding the rows, and an
 * optional wrapping footer. addRow puts a one-point hairline holder before every row except the
 * first, so dividers_ stays exactly one shorter than rows_. An event filter on each row recomputes
 * which hairlines show whenever a row is shown or hidden. The card and hairline colours come from
 * a style sheet that is rebuilt on Theme::changed.
 */
#include "Kestrow/Kit/SettingsGroup.hpp"

#include "Kestrow/Kit/Theme.hpp"
#include "Kestrow/Kit/Typography.hpp"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Kestrow {

SettingsGroup::SettingsGroup(const QString& title, const QString& footer, QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (!title.isEmpty()) {
        // The label shows the title in upper case, while the accessible name keeps the original
        // casing.
        title_ = new QLabel(title.toUpper(), this);
        title_->setObjectName(QStringLiteral("groupTitle"));
        title_->setFont(Typography::ui(12, QFont::DemiBold));
        title_->setContentsMargins(2, 0, 0, 0);
        title_->setAccessibleName(title);
        column->addWidget(title_);
    }
    card_ = new QFrame(this);
    card_->setObjectName(QStringLiteral("settingsCard"));
    cardLayout_ = new QVBoxLayout(card_);
    // One-point margins keep the rows inside the card's 1px style-sheet border.
    cardLayout_->setContentsMargins(1, 1, 1, 1);
    cardLayout_->setSpacing(0);
    column->addWidget(card_);
    if (!footer.isEmpty()) {
        footer_ = new QLabel(footer, this);
        footer_->setObjectName(QStringLiteral("groupFooter"));
        footer_->setFont(Typography::ui(11, QFont::Normal));
        footer_->setWordWrap(true);
        footer_->setContentsMargins(2, 0, 0, 0);
        column->addWidget(footer_);
    }
    applyPalette();
    connect(&Theme::shared(), &Theme::changed, this, &SettingsGroup::applyPalette);
}

void SettingsGroup::addRow(QWidget* row)
{
    if (!rows_.isEmpty()) {
        auto* holder = new QWidget(card_);
        auto* line = new QHBoxLayout(holder);
        line->setContentsMargins(dividerIndent, 0, 0, 0);
        auto* hairline = new QFrame(holder);
        hairline->setObjectName(QStringLiteral("hairline"));
        hairline->setFixedHeight(1);
        line->addWidget(hairline);
        // Fixing the holder at height 1 makes the zero-spacing card layout give each divider
        // exactly one point.
        holder->setFixedHeight(1);
        cardLayout_->addWidget(holder);
        dividers_.append(holder);
    }
    // Rows are reparented into the card, so they are deleted with it.
    row->setParent(card_);
    cardLayout_->addWidget(row);
    rows_.append(row);
    // The filter watches for the row's own show and hide so that the hairlines follow it.
    row->installEventFilter(this);
    updateDividers();
}

int SettingsGroup::visibleDividers() const
{
    int n = 0;
    for (QWidget* d : dividers_)
        n += d->isVisibleTo(card_) ? 1 : 0;
    return n;
}

bool SettingsGroup::eventFilter(QObject* watched, QEvent* event)
{
    // ShowToParent and HideToParent arrive when a row is explicitly shown or hidden. The cast is
    // only used to look the pointer up in rows_.
    if ((event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) &&
        rows_.contains(static_cast<QWidget*>(watched)))
        updateDividers();
    return QWidget::eventFilter(watched, event);
}

void SettingsGroup::updateDividers()
{
    // A hairline shows above a visible row only when a visible row comes before it.
    bool seen = false;
    for (int i = 0; i < rows_.size(); ++i) {
        // isHidden reflects the row's explicit state, not whether its window is on screen.
        const bool shown = !rows_[i]->isHidden();
        // Trace for rows shown, hidden, shown: at i=1 the row is hidden, so divider 0 is off; at
        // i=2 the row is shown and seen is true, so divider 1 is on, leaving a single hairline. If
        // the first row is hidden, the next shown row gets no hairline.
        if (i > 0)
            dividers_[i - 1]->setVisible(shown && seen);
        seen = seen || shown;
    }
}

void SettingsGroup::applyPalette()
{
    const Palette& p = Theme::shared().palette();
    // %2 appears twice, so the card border and the hairlines share the hairline colour.
    card_->setStyleSheet(QStringLiteral("QFrame#settingsCard { background: %1; border: 1px solid %2; border-radius: 10px; }"
                                        " QFrame#hairline { background: %2; border: none; }")
                             .arg(p.card.name(), p.hairline.name()));
    // The title and footer labels exist only for non-empty strings, so null ones are skipped.
    for (QLabel* label : {title_, footer_})
        if (label) {
            QPalette pal = label->palette();
            pal.setColor(QPalette::WindowText, p.muted);
            label->setPalette(pal);
        }
}

}  // namespace Kestrow
