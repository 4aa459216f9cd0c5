/*
 * Builds the help window: a fixed-width sidebar of topic buttons and a scroll area holding a page
 * made for the current topic. The sidebar rows are created once and kept in rows_. rebuild
 * restyles them and replaces the page wholesale. It runs at construction, on theme change, on
 * topic change and, for the two pages that show capture shortcuts, on settings change. Links
 * inside pages go through followLink, which either switches topic or passes the URL to openUrl.
 */
#include "Kestrow/Help/HelpView.hpp"

#include "Kestrow/Feedback/FeedbackSender.hpp"
#include "Kestrow/Services/BuildVersion.hpp"
#include "Kestrow/Help/HelpWidgets.hpp"
#include "Kestrow/Settings/UpdateController.hpp"
#include "Kestrow/Kit/AppResources.hpp"
#include "Kestrow/Services/AppSettings.hpp"
#include "Kestrow/Kit/Keycaps.hpp"
#include "Kestrow/Kit/Theme.hpp"
#include "Kestrow/Kit/ThemedButton.hpp"
#include "Kestrow/Kit/Typography.hpp"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace Kestrow {

namespace {

using namespace HelpWidgets;

// Example: keycaps Ctrl, Shift and T give "Ctrl+Shift+T".
QString joinedKeys(const Shortcut& shortcut) { return shortcut.keycaps().join(u'+'); }

// Wraps the layout in a new parentless widget with zero margins; the layout the caller adds it to
// reparents it.
QWidget* rowWidget(QLayout* layout)
{
    auto* w = new QWidget;
    layout->setContentsMargins(0, 0, 0, 0);
    w->setLayout(layout);
    return w;
}

// A numbered step: the number in a tinted circle, then the text.
QWidget* step(int number, QLabel* text, const Palette& p)
{
    // A 22-point square with an 11-point border radius draws the circle.
    auto* circle = new QLabel(QString::number(number));
    circle->setObjectName(QStringLiteral("stepNumber"));
    circle->setFixedSize(22, 22);
    circle->setAlignment(Qt::AlignCenter);
    circle->setFont(Typography::ui(12, QFont::DemiBold));
    QColor tint = p.accent;
    // The accent at 14% opacity fills the circle. HexArgb keeps that alpha in the style sheet,
    // where a plain name() would drop it.
    tint.setAlphaF(0.14f);
    circle->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 11px; }")
                              .arg(tint.name(QColor::HexArgb), p.accent.name()));
    auto* h = new QHBoxLayout;
    h->setSpacing(12);
    h->addWidget(circle, 0, Qt::AlignTop);
    h->addWidget(text, 1);
    return rowWidget(h);
}

QWidget* bullet(QLabel* text, const Palette& p)
{
    // The dot is not wrapped and has an empty accessible name. It is aligned to the top so it
    // stays on the first line of a wrapping text.
    QLabel* dot = HelpWidgets::text(QStringLiteral("•"), 13, QFont::Normal, p.muted);
    dot->setWordWrap(false);
    dot->setAccessibleName(QString());
    auto* h = new QHBoxLayout;
    h->setSpacing(8);
    h->addWidget(dot, 0, Qt::AlignTop);
    h->addWidget(text, 1);
    return rowWidget(h);
}

// A label, then its keys at the right; a second group after a "/".
QWidget* keyRow(const QString& label, const QStringList& keys, const QStringList& second, const Palette& p)
{
    auto* h = new QHBoxLayout;
    h->setSpacing(8);
    QLabel* name = text(label, 13, QFont::Normal, p.ink);
    name->setWordWrap(false);
    h->addWidget(name);
    h->addStretch(1);
    h->addWidget(new Keycaps(keys));
    // An empty second group adds nothing after the first keys; Undo / Redo uses it to show both
    // its key combinations.
    if (!second.isEmpty()) {
        QLabel* slash = text(QStringLiteral("/"), 13, QFont::Normal, p.muted);
        slash->setObjectName(QStringLiteral("keySeparator"));
        h->addWidget(slash);
        h->addWidget(new Keycaps(second));
    }
    return rowWidget(h);
}

// Rows are stacked with 8-point spacing inside a card with 12-point padding.
QFrame* keyCard(const std::vector<QWidget*>& rows, const Palette& p)
{
    auto* v = new QVBoxLayout;
    v->setSpacing(8);
    v->setContentsMargins(12, 12, 12, 12);
    for (QWidget* row : rows)
        v->addWidget(row);
    return card(p, v);
}

}  // namespace

// Builds the sidebar, divider and scroll area once; rebuild fills in their colours and the page.
HelpView::HelpView(HelpTopic topic, AppSettings& settings, Actions actions, QWidget* parent)
    : QWidget(parent), topic_(topic), settings_(settings), actions_(std::move(actions))
{
    setObjectName(QStringLiteral("HelpView"));
    // A default opener is filled in here, so followLink reaches the desktop's handler for outside
    // links when the caller gives no openUrl.
    if (!actions_.openUrl)
        actions_.openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };

    sidebar_ = new QWidget(this);
    sidebar_->setObjectName(QStringLiteral("sidebar"));
    sidebar_->setFixedWidth(200);
    auto* side = new QVBoxLayout(sidebar_);
    side->setContentsMargins(12, 12, 12, 12);
    side->setSpacing(2);
    // One checkable row per topic, in HelpTopics::all order. rows_ maps each topic to its button
    // for styleSidebar and sidebarRow.
    for (const HelpTopic t : HelpTopics::all) {
        auto* row = new QPushButton(HelpTopics::title(t), sidebar_);
        row->setObjectName(QStringLiteral("topic-") + HelpTopics::rawValue(t));
        row->setCheckable(true);
        row->setFlat(true);
        row->setCursor(Qt::PointingHandCursor);
        row->setIconSize(QSize(16, 16));
        // Clicking calls setTopic even for the topic already shown, which rebuilds that page from
        // its top.
        connect(row, &QPushButton::clicked, this, [this, t] { setTopic(t); });
        side->addWidget(row);
        rows_[t] = row;
    }
    side->addStretch(1);
    // styleSidebar finds this label by its "version" object name to recolour it.
    auto* version = new QLabel(tr("Version %1").arg(versionString()), sidebar_);
    version->setObjectName(QStringLiteral("version"));
    version->setFont(Typography::ui(11, QFont::Normal));
    version->setContentsMargins(8, 0, 8, 0);
    side->addWidget(version);

    divider_ = new QWidget(this);
    divider_->setFixedWidth(1);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("page"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    // With widgetResizable on and no horizontal bar, the page is held to the view's width, so its
    // wrapping labels break lines instead of scrolling sideways.
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    h->addWidget(sidebar_);
    h->addWidget(divider_);
    h->addWidget(scroll_, 1);

    connect(&Theme::shared(), &Theme::changed, this, &HelpView::rebuild);
    // The capture shortcuts on Get Started and Shortcuts follow the settings at once.
    connect(&settings_, &AppSettings::changed, this, [this] {
        // Other topics show no settings and are left alone. The scroll position is saved and
        // restored because rebuild resets it to the top.
        if (topic_ == HelpTopic::start || topic_ == HelpTopic::shortcuts) {
            const int at = scroll_->verticalScrollBar()->value();
            rebuild();
            scroll_->verticalScrollBar()->setValue(at);
        }
    });
    rebuild();
}

// rows_.at throws std::out_of_range for a topic without a row; rows exist only for topics in
// HelpTopics::all.
QPushButton* HelpView::sidebarRow(HelpTopic topic) const { return rows_.at(topic); }

void HelpView::setTopic(HelpTopic topic)
{
    topic_ = topic;
    rebuild();
}

void HelpView::followLink(const QString& href)
{
    // fromLink decides whether href names a topic; an empty optional means any other link, which
    // goes to openUrl.
    if (const std::optional<HelpTopic> topic = HelpTopics::fromLink(href)) {
        setTopic(*topic);
        return;
    }
    if (actions_.openUrl)
        actions_.openUrl(QUrl(href));
}

void HelpView::rebuild()
{
    // Colours are reapplied to every fixed part on each rebuild, which is what makes a theme
    // change take effect without recreating them.
    const Palette& p = Theme::shared().palette();
    setBackground(this, p.window);
    setBackground(sidebar_, p.bar);
    setBackground(divider_, p.hairline);
    styleSidebar();
    // A new page each time, so it starts at the top.
    QWidget* page = makePage(topic_, p);
    setBackground(page, p.window);
    // setWidget deletes the previous page, so the pages of earlier topics do not pile up.
    scroll_->setWidget(page);
    scroll_->verticalScrollBar()->setValue(0);
}

void HelpView::styleSidebar()
{
    const Palette& p = Theme::shared().palette();
    // The selected row gets ink text and icon, DemiBold and the card background; the others get
    // muted text on a transparent background. The accessible description marks the selected row.
    for (const auto& [t, row] : rows_) {
        const bool selected = t == topic_;
        row->setChecked(selected);
        row->setFont(Typography::ui(13, selected ? QFont::DemiBold : QFont::Normal));
        const QColor colour = selected ? p.ink : p.muted;
        row->setIcon(AppResources::symbol(HelpTopics::symbol(t), colour));
        row->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 6px 8px; border: none;"
                                          " border-radius: 6px; color: %1; background: %2; }")
                               .arg(colour.name(), selected ? p.card.name() : QStringLiteral("transparent")));
        row->setAccessibleDescription(selected ? tr("Selected") : QString());
    }
    // This label is not made by HelpWidgets, so its text colour is set here through its palette.
    if (QLabel* version = sidebar_->findChild<QLabel*>(QStringLiteral("version"))) {
        QPalette pal = version->palette();
        pal.setColor(QPalette::WindowText, p.muted);
        version->setPalette(pal);
    }
}

// The page is built parentless; the scroll area takes ownership when rebuild hands it over.
QWidget* HelpView::makePage(HelpTopic topic, const Palette& p)
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(24, 24, 24, 24);
    v->setSpacing(16);
    QLabel* heading = text(HelpTopics::title(topic), 20, QFont::DemiBold, p.ink);
    heading->setObjectName(QStringLiteral("heading"));
    heading->setAccessibleDescription(tr("Heading"));
    v->addWidget(heading);
    // A topic without a case here gets a page holding only its heading.
    switch (topic) {
    case HelpTopic::start: addStartPage(v, p); break;
    case HelpTopic::shortcuts: addShortcutsPage(v, p); break;
    case HelpTopic::reading: addReadingPage(v, p); break;
    case HelpTopic::privacy: addPrivacyPage(v, p); break;
    case HelpTopic::contact: addContactPage(v, p); break;
    }
    // The final stretch keeps short pages at the top of the scroll area.
    v->addStretch(1);
    return page;
}

QLabel* HelpView::bodyText(const QString& plain, const Palette& p)
{
    return text(plain, 13, QFont::Normal, p.ink);
}

QLabel* HelpView::linkedText(const QString& html, const Palette& p)
{
    // richText leaves links unopened, so every link click on these labels arrives at followLink.
    QLabel* l = richText(html, 13, QFont::Normal, p.ink, p.accent);
    connect(l, &QLabel::linkActivated, this, &HelpView::followLink);
    return l;
}

// The action is copied into the lambda, so the button keeps the action it was built with until the
// page is rebuilt. An empty action makes the click do nothing.
QWidget* HelpView::actionButton(const QString& title, ThemedButton::Style style, const std::function<void()>& action,
                                const QString& name)
{
    auto* b = new ThemedButton(title, style);
    b->setObjectName(name);
    connect(b, &QPushButton::clicked, this, [action] {
        if (action)
            action();
    });
    auto* h = new QHBoxLayout;
    h->addWidget(b);
    h->addStretch(1);
    return rowWidget(h);
}

void HelpView::addStartPage(QVBoxLayout* v, const Palette& p)
{
    // The translated sentence is escaped before %1 is filled in, so only the link markup inserted
    // by link is live HTML.
    v->addWidget(linkedText(escaped(tr("Capture a table anywhere on screen and paste it into a spreadsheet or an AI chat "
                                       "with rows and columns intact. Uncertain cells are %1; numbers are never invented."))
                                .arg(link(HelpTopics::link(HelpTopic::reading), tr("flagged for review"))), p));
    // The capture shortcut is read from the settings on every build, which is why a settings
    // change rebuilds this page.
    v->addWidget(step(1,
                      linkedText(escaped(tr("Press %1, or choose Capture Table from the tray icon's menu."))
                                     .arg(link(HelpTopics::link(HelpTopic::shortcuts),
                                           joinedKeys(settings_.captureShortcut()))), p),
                      p));
    v->addWidget(step(2, bodyText(tr("Drag over the table: a PDF, a web page, a dashboard, a slide."), p), p));
    v->addWidget(step(3,
                      bodyText(tr("Check any highlighted cells against the source below the grid, then Copy (%1) or "
                                  "Export.")
                                   .arg(QStringLiteral("Ctrl+C")), p),
                      p));
    v->addWidget(text(tr("Long table? Use “Capture Next Part” in the result window to append the rest. You can "
                         "also read an image from the clipboard or open an image file from the tray menu."),
                      12, QFont::Normal, p.muted));
    v->addWidget(actionButton(tr("Try a Sample Table"), ThemedButton::Style::primary, actions_.openSampleTable,
                              QStringLiteral("trySample")));
}

void HelpView::addShortcutsPage(QVBoxLayout* v, const Palette& p)
{
    // Both capture shortcuts come from the settings, so this card follows their changes like the
    // Get Started page does.
    v->addWidget(keyCard({keyRow(tr("Capture Table"), settings_.captureShortcut().keycaps(), {}, p),
                          keyRow(tr("Quick Capture (copy directly)"), settings_.quickCaptureShortcut().keycaps(),
                                 {}, p)},
                         p));
    v->addWidget(text(tr("In the result window"), 12, QFont::DemiBold, p.muted));
    // The result-window keys are fixed here, not read from the settings.
    const QString ctrl = QStringLiteral("Ctrl"), shift = QStringLiteral("Shift");
    v->addWidget(keyCard({keyRow(tr("Copy"), {ctrl, QStringLiteral("C")}, {}, p),
                          keyRow(tr("Copy as AI Context"), {shift, ctrl, QStringLiteral("C")}, {}, p),
                          keyRow(tr("Next cell to check"), {ctrl, QStringLiteral("'")}, {}, p),
                          keyRow(tr("Undo / Redo"), {ctrl, QStringLiteral("Z")}, {shift, ctrl, QStringLiteral("Z")},
                                 p),
                          keyRow(tr("Edit a cell"), {QStringLiteral("\u21A9")}, {}, p)},
                         p));
    v->addWidget(actionButton(tr("Change Shortcuts in Settings…"), ThemedButton::Style::secondary, actions_.showSettings,
                              QStringLiteral("changeShortcuts")));
}

void HelpView::addReadingPage(QVBoxLayout* v, const Palette& p)
{
    v->addWidget(bullet(bodyText(tr("Recognition runs on this computer: Tesseract reads the text, and Vantrel's own "
                                    "text engine rebuilds the rows and columns when the table models are absent."), p),
                        p));
    v->addWidget(bullet(linkedText(escaped(tr("Cells the engine is unsure about are highlighted and outlined. Check them, "
                                              "edit if needed, then copy. %1 jumps to the next one."))
                                       .arg(link(HelpTopics::link(HelpTopic::shortcuts), QStringLiteral("Ctrl+'"))), p),
                        p));
    v->addWidget(bullet(bodyText(tr("Totals are checked against the rows above them; a mismatch is flagged, never "
                                    "corrected for you."), p),
                        p));
    v->addWidget(bullet(bodyText(tr("If a table is read wrongly, use Report Misread Table in the result window."), p), p));
    v->addWidget(bullet(bodyText(tr("Runs on Linux desktops with X11; on Wayland, through XWayland."), p), p));
}

void HelpView::addPrivacyPage(QVBoxLayout* v, const Palette& p)
{
    v->addWidget(bullet(bodyText(tr("Images, tables and history stay on this computer. No analytics, no tracking."), p), p));
    // The update sentence is chosen from the build info whenever this page is built.
    const bool updates = UpdateController::isConfigured(UpdateController::buildInfo());
    v->addWidget(bullet(bodyText(updates ? tr("Vantrel goes online only to look for a new version on the update "
                                              "server, once a day while “Automatically check for updates” is on, and "
                                              "when you choose Check for Updates. Update checks send no system profile.")
                                         : tr("This build has no update server: Vantrel never goes online."), p),
                        p));
    v->addWidget(bullet(bodyText(tr("Text you paste into an AI chat goes to that provider."), p), p));
    v->addWidget(bullet(linkedText(escaped(tr("Feedback goes only through your own mail app, and only when you press "
                                              "Send there. Images and tables are attached only if you tick them. See %1."))
                                       .arg(link(HelpTopics::link(HelpTopic::contact), HelpTopics::title(HelpTopic::contact))), p),
                        p));
}

void HelpView::addContactPage(QVBoxLayout* v, const Palette& p)
{
    auto* h = new QHBoxLayout;
    h->setSpacing(8);
    QLabel* email = bodyText(tr("Email"), p);
    email->setWordWrap(false);
    h->addWidget(email);
    // The support address becomes both the href, after "mailto:", and the visible text. followLink
    // sends the href to openUrl because it is not a topic link.
    QLabel* address = linkedText(link(QStringLiteral("mailto:") + supportAddress(), supportAddress()), p);
    address->setObjectName(QStringLiteral("mailLink"));
    address->setWordWrap(false);
    h->addWidget(address);
    h->addStretch(1);
    v->addWidget(rowWidget(h));
    v->addWidget(text(tr("Or use Send Feedback… to include technical details."), 12, QFont::Normal, p.muted));
    v->addWidget(actionButton(tr("Send Feedback…"), ThemedButton::Style::secondary, actions_.showFeedback,
                              QStringLiteral("sendFeedback")));
}

QString HelpView::versionString()
{
    // The version and build number come from compile-time macros.
    return versionString(QStringLiteral(VANTREL_SHORT_VERSION), QStringLiteral(VANTREL_BUILD_NUMBER));
}

// Example: ("", "212") gives "0 (212)", and ("0.1.0", "") gives "0.1.0 (0)".
QString HelpView::versionString(const QString& shortVersion, const QString& build)
{
    return (shortVersion.isEmpty() ? QStringLiteral("0") : shortVersion) + QStringLiteral(" (") +
           (build.isEmpty() ? QStringLiteral("0") : build) + u')';
}

QString HelpView::supportAddress() { return FeedbackSender::supportAddress; }

}  // namespace Kestrow
