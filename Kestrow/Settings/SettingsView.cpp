/*
 * Lays out the settings window: a row of tab buttons over a hairline, and below it a scroll area
 * holding every page in one centred column of limited width. All pages are built up front.
 * selectTab() only toggles visibility and checks the matching button, so switching tabs keeps each
 * page's state. applyPalette() and paintEvent() take colours from Theme and follow Theme::changed.
 */
#include "Kestrow/Settings/SettingsView.hpp"

#include "Kestrow/History/HistorySettingsSection.hpp"
#include "Kestrow/Settings/GeneralPage.hpp"
#include "Kestrow/Settings/RecognitionPage.hpp"
#include "Kestrow/Settings/SettingsTabButton.hpp"
#include "Kestrow/Settings/ShortcutsPage.hpp"
#include "Kestrow/Settings/UpdateController.hpp"
#include "Kestrow/Kit/Theme.hpp"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Kestrow {

SettingsView::SettingsView(SettingsContext context, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SettingsView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    bar_ = new QWidget(this);
    bar_->setObjectName(QStringLiteral("tabBar"));
    bar_->setAutoFillBackground(true);
    auto* buttons = new QHBoxLayout(bar_);
    buttons->setContentsMargins(0, 8, 0, 8);
    buttons->setSpacing(4);
    // A stretch on each side centres the tab buttons in the bar.
    buttons->addStretch();
    for (SettingsTab tab : SettingsTabText::all) {
        auto* button = new SettingsTabButton(tab, bar_);
        // selectTab() also checks the button, so keyboard and programmatic selection look the same
        // as a click.
        connect(button, &QAbstractButton::clicked, this, [this, tab] { selectTab(tab); });
        buttons->addWidget(button);
        // buttons_ and pages_ are filled here for every tab, and selectTab() reads both for each
        // tab in SettingsTabText::all.
        buttons_[tab] = button;
    }
    buttons->addStretch();
    column->addWidget(bar_);
    hairline_ = new QWidget(this);
    hairline_->setFixedHeight(1);
    hairline_->setAutoFillBackground(true);
    column->addWidget(hairline_);

    scroll_ = new QScrollArea(this);
    // A resizable widget follows the viewport width, and with the horizontal scroll bar off, pages
    // only ever scroll vertically.
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* host = new QWidget;
    host->setObjectName(QStringLiteral("pageHost"));
    auto* centre = new QHBoxLayout(host);
    centre->setContentsMargins(0, 0, 0, 0);
    // The page column takes the width up to its maximum; what is left goes to both sides.
    centre->addStretch(0);
    auto* pageColumn = new QWidget(host);
    pageColumn->setObjectName(QStringLiteral("pageColumn"));
    pageColumn->setMaximumWidth(maxPageWidth);
    auto* pagesLayout = new QVBoxLayout(pageColumn);
    pagesLayout->setContentsMargins(24, 24, 24, 24);
    pagesLayout->setSpacing(16);
    centre->addWidget(pageColumn, 1);
    centre->addStretch(0);

    // An empty host makes RecognitionPage say the application never goes online.
    const QString updateHost = context.updates.isConfigured() ? context.updates.feedHost() : QString();
    // GeneralPage gets its own copy of the context; the other pages take the settings by
    // reference.
    pages_[SettingsTab::general] = new GeneralPage(context, pageColumn);
    pages_[SettingsTab::shortcuts] = new ShortcutsPage(context.settings, pageColumn);
    pages_[SettingsTab::recognition] = new RecognitionPage(context.settings, updateHost, pageColumn);
    // Without a history store, a plain label stands in for the page, so every tab still has a
    // widget.
    if (context.history) {
        pages_[SettingsTab::history] = new HistorySettingsSection(*context.history, context.showHistory, pageColumn);
    } else {
        auto* none = new QLabel(tr("History isn't available in this session."), pageColumn);
        none->setWordWrap(true);
        pages_[SettingsTab::history] = none;
    }
    for (SettingsTab tab : SettingsTabText::all) {
        // Pages that already named themselves keep their name; the rest get "page-" plus the tab's
        // raw value.
        if (pages_[tab]->objectName().isEmpty())
            pages_[tab]->setObjectName(QStringLiteral("page-") + SettingsTabText::rawValue(tab));
        pagesLayout->addWidget(pages_[tab]);
    }
    // The trailing stretch keeps the visible page at the top of the column instead of spreading it
    // out.
    pagesLayout->addStretch(1);
    scroll_->setWidget(host);
    column->addWidget(scroll_, 1);

    // Colours are applied before the first tab is selected, and again on every theme change.
    applyPalette();
    connect(&Theme::shared(), &Theme::changed, this, &SettingsView::applyPalette);
    selectTab(SettingsTab::general);
}

void SettingsView::selectTab(SettingsTab tab)
{
    tab_ = tab;
    for (SettingsTab t : SettingsTabText::all) {
        // Every page stays in the layout; a hidden one takes no space, so only the chosen page
        // fills the column.
        pages_[t]->setVisible(t == tab);
        buttons_[t]->setChecked(t == tab);
    }
}

void SettingsView::applyPalette()
{
    const Palette& p = Theme::shared().palette();
    QPalette bar = bar_->palette();
    bar.setColor(QPalette::Window, p.bar);
    bar_->setPalette(bar);
    QPalette line = hairline_->palette();
    line.setColor(QPalette::Window, p.hairline);
    hairline_->setPalette(line);
    QPalette window = palette();
    window.setColor(QPalette::Window, p.window);
    window.setColor(QPalette::WindowText, p.ink);
    // The viewport fills with the window colour while the host stays unfilled, so that colour
    // shows behind the page column.
    scroll_->viewport()->setAutoFillBackground(true);
    scroll_->viewport()->setPalette(window);
    scroll_->widget()->setAutoFillBackground(false);
    update();
}

void SettingsView::paintEvent(QPaintEvent*)
{
    // Fills the whole view with the window colour behind the bar, hairline and scroll area.
    QPainter(this).fillRect(rect(), Theme::shared().palette().window);
}

}  // namespace Kestrow
