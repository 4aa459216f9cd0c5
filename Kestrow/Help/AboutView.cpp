/*
 * Shows the about panel: the application icon, the wordmark, the version, a tagline and a row of
 * three buttons that call the given actions. The whole content is built by rebuild, which runs at
 * construction and again on each theme change, so its colours come from the current palette.
 */
#include "Kestrow/Help/AboutView.hpp"

#include "Kestrow/Help/HelpView.hpp"
#include "Kestrow/Help/HelpWidgets.hpp"
#include "Kestrow/Kit/Theme.hpp"
#include "Kestrow/Kit/ThemedButton.hpp"
#include "Kestrow/Kit/Wordmark.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Kestrow {

AboutView::AboutView(QIcon icon, Actions actions, QWidget* parent)
    : QWidget(parent), icon_(std::move(icon)), actions_(std::move(actions))
{
    setObjectName(QStringLiteral("AboutView"));
    connect(&Theme::shared(), &Theme::changed, this, &AboutView::rebuild);
    rebuild();
}

void AboutView::rebuild()
{
    // Deleting the direct child widgets and the old layout first is what lets rebuild run again. A
    // widget holds only one layout, so otherwise the new QVBoxLayout on this would not be
    // installed.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    delete layout();
    const Palette& p = Theme::shared().palette();
    HelpWidgets::setBackground(this, p.window);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(24, 24, 24, 24);
    v->setSpacing(12);
    v->addStretch(1);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon"));
    icon->setFixedSize(72, 72);
    icon->setPixmap(icon_.pixmap(QSize(72, 72)));
    icon->setAccessibleName(QString());
    v->addWidget(icon, 0, Qt::AlignHCenter);
    v->addWidget(new Wordmark(28, this), 0, Qt::AlignHCenter);

    QLabel* version = HelpWidgets::text(tr("Version %1").arg(HelpView::versionString()), 12, QFont::Normal, p.muted);
    version->setObjectName(QStringLiteral("version"));
    version->setAlignment(Qt::AlignHCenter);
    v->addWidget(version);
    QLabel* tagline = HelpWidgets::text(tr("Any table on screen, as real cells. Read on your computer, never guessed."),
                                        13, QFont::Normal, p.ink);
    tagline->setObjectName(QStringLiteral("tagline"));
    tagline->setAlignment(Qt::AlignHCenter);
    v->addWidget(tagline);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    // The entries point at the members of actions_ rather than copying them, so each click calls
    // whatever actions_ holds at that moment.
    const std::pair<QString, std::function<void()>*> entries[] = {
        {tr("Help"), &actions_.showHelp},
        {tr("Send Feedback…"), &actions_.showFeedback},
        {tr("Licenses"), &actions_.showLicenses},
    };
    for (const auto& [title, action] : entries) {
        auto* b = new ThemedButton(title, ThemedButton::Style::secondary, this);
        // The captured pointer stays valid because the connection's context is this, which owns
        // actions_; an empty std::function is skipped, so the button then does nothing.
        connect(b, &QPushButton::clicked, this, [action] {
            if (*action)
                (*action)();
        });
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    // A small gap separates the tagline from the buttons. Equal stretches above and below keep the
    // whole group vertically centred.
    v->addSpacing(4);
    v->addLayout(buttons);
    v->addStretch(1);
}

}  // namespace Kestrow
