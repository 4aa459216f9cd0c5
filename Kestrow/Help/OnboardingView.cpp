/*
 * Shows the onboarding steps one at a time in a single column: the step's content on top, then a
 * one-pixel hairline, then a footer with position dots and the Back, Later and forward buttons.
 * OnboardingFlow decides the first step, the order, the position and count, and which forward
 * button each step gets; the view only keeps step_ and rebuilds the page. Every change of step,
 * every theme change, and every settings change while the shortcuts step is shown runs showStep,
 * which discards the old content and builds new content through makeStep and its add helpers.
 * Finishing goes out through the Actions callbacks, each of which may be empty.
 */
#include "Kestrow/Help/OnboardingView.hpp"

#include "Kestrow/Help/HelpWidgets.hpp"
#include "Kestrow/Kit/AppResources.hpp"
#include "Kestrow/Services/AppSettings.hpp"
#include "Kestrow/Kit/Keycaps.hpp"
#include "Kestrow/Services/PermissionFlow.hpp"
#include "Kestrow/Kit/Theme.hpp"
#include "Kestrow/Kit/ThemedButton.hpp"
#include "Kestrow/Kit/Typography.hpp"
#include "Kestrow/Kit/Wordmark.hpp"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QVBoxLayout>

namespace Kestrow {

namespace {

using namespace HelpWidgets;
using OnboardingFlow::Step;

// The footer's position: a long capsule for the step shown, dots for the others.
class StepDots final : public QWidget {
public:
    // The width fits one 16-pixel capsule, plus a 6-pixel dot and a 6-pixel gap for each other
    // step: with 3 steps, 16 + 2 × 12 = 40.
    StepDots(int current, int count, QWidget* parent) : QWidget(parent), current_(current), count_(count)
    {
        setFixedSize(16 + (count - 1) * (6 + 6), 6);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Palette& p = Theme::shared().palette();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        double x = 0;
        // Positions are 1-based, matching current_. For step 2 of 3 the shapes start at x = 0
        // (dot), 12 (capsule, 16 wide) and 34 (dot), so the last one ends at 40, the fixed width.
        for (int i = 1; i <= count_; ++i) {
            const double w = i == current_ ? 16 : 6;
            QPainterPath capsule;
            capsule.addRoundedRect(QRectF(x, 0, w, 6), 3, 3);
            painter.fillPath(capsule, i == current_ ? p.ink : p.hairline);
            x += w + 6;
        }
    }

private:
    int current_, count_;
};

// Puts a bare layout inside a parentless widget, with zero margins so nested layouts add no
// padding of their own; whichever layout adds the widget then reparents it.
QWidget* wrap(QLayout* layout)
{
    auto* w = new QWidget;
    layout->setContentsMargins(0, 0, 0, 0);
    w->setLayout(layout);
    return w;
}

}  // namespace

// initialStep combines fromStart, the stored onboarding flag, granted and pending; step_ is set
// before any widget is built, because showStep at the end reads it.
OnboardingView::OnboardingView(bool fromStart, AppSettings& settings, Actions actions, bool granted, bool pending,
                               QWidget* parent)
    : QWidget(parent), settings_(settings), actions_(std::move(actions)), granted_(granted),
      step_(OnboardingFlow::initialStep(fromStart, settings.onboardingDone(), granted, pending))
{
    setObjectName(QStringLiteral("OnboardingView"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(24, 24, 24, 24);
    column_->setSpacing(16);

    back_ = new ThemedButton(tr("Back"), ThemedButton::Style::secondary, this);
    back_->setObjectName(QStringLiteral("back"));
    // Back and Later move one step through OnboardingFlow::go; the forward button goes through
    // forwardClicked, which may finish instead of moving.
    connect(back_, &QPushButton::clicked, this, [this] { go(-1); });
    later_ = new ThemedButton(tr("Later"), ThemedButton::Style::secondary, this);
    later_->setObjectName(QStringLiteral("later"));
    connect(later_, &QPushButton::clicked, this, [this] { go(1); });
    forward_ = new ThemedButton(tr("Continue"), ThemedButton::Style::primary, this);
    forward_->setObjectName(QStringLiteral("forward"));
    connect(forward_, &QPushButton::clicked, this, &OnboardingView::forwardClicked);
    // Return presses "Continue" or "Start Using Vantrel", never "Later".
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WindowShortcut);
        // Only a visible forward button is clicked, so on a step that shows Later in its place,
        // Return does nothing.
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (forward_->isVisible())
                forward_->click();
        });
    }

    auto* footer = new QHBoxLayout;
    footer->setSpacing(8);
    // dots_ is a fixed holder whose single StepDots child is swapped on each step, so the footer
    // layout itself never changes.
    dots_ = new QWidget(this);
    auto* dotsLayout = new QHBoxLayout(dots_);
    dotsLayout->setContentsMargins(0, 0, 0, 0);
    footer->addWidget(dots_, 0, Qt::AlignVCenter);
    footer->addStretch(1);
    footer->addWidget(back_);
    footer->addWidget(later_);
    footer->addWidget(forward_);
    // The hairline and footer go in first; showStep inserts each step's content at index 0, above
    // them.
    hairline_ = new QWidget(this);
    hairline_->setFixedHeight(1);
    column_->addWidget(hairline_);
    column_->addLayout(footer);

    // A theme change rebuilds the current step, so every colour read from the palette is current.
    connect(&Theme::shared(), &Theme::changed, this, &OnboardingView::showStep);
    // A shortcut changed in Settings shows at once.
    connect(&settings_, &AppSettings::changed, this, [this] {
        // Only the shortcuts step shows the stored shortcuts, so the other steps ignore settings
        // changes.
        if (step_ == Step::shortcuts)
            showStep();
    });
    showStep();
}

// After showStep, Later and forward_ are never both shown, so this returns whichever one the
// current step uses; isVisibleTo gives the answer even while the window itself is hidden.
QPushButton* OnboardingView::forwardButton() const { return later_->isVisibleTo(this) ? later_ : forward_; }

QString OnboardingView::stepLabel() const
{
    return tr("Step %1 of %2")
        .arg(OnboardingFlow::position(step_, granted_))
        .arg(OnboardingFlow::count(granted_));
}

void OnboardingView::go(int delta)
{
    // OnboardingFlow::go returns nothing at either end of the steps shown for granted_, and then
    // the step and the page stay as they are.
    if (const std::optional<Step> next = OnboardingFlow::go(step_, delta, granted_)) {
        step_ = *next;
        showStep();
    }
}

void OnboardingView::forwardClicked()
{
    // On the last step the forward button finishes onboarding without moving; on every other step
    // it advances by one.
    if (OnboardingFlow::forward(step_, granted_) == OnboardingFlow::Forward::startUsing) {
        if (actions_.onDone)
            actions_.onDone();
        return;
    }
    go(1);
}

void OnboardingView::showStep()
{
    const Palette& p = Theme::shared().palette();
    setBackground(this, p.window);
    setBackground(hairline_, p.hairline);
    // The step's content is replaced as a whole.
    if (content_) {
        content_->hide();
        // deleteLater leaves the deletion to the event loop, so the old widget is destroyed only
        // after this call returns; hide takes it off screen at once.
        content_->deleteLater();
    }
    content_ = makeStep();
    content_->setParent(this);
    // Index 0 and stretch 1 place the content above the hairline and footer and give it all spare
    // height.
    column_->insertWidget(0, content_, 1);

    // The dots, read out as one element.
    delete dots_->layout()->takeAt(0);
    // Only direct child widgets are deleted, which here means the old StepDots; the layout is not
    // a widget and stays.
    qDeleteAll(dots_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    auto* dots = new StepDots(OnboardingFlow::position(step_, granted_), OnboardingFlow::count(granted_), dots_);
    dots_->layout()->addWidget(dots);
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    dots->show();
    dots_->setAccessibleName(stepLabel());

    const OnboardingFlow::Forward forward = OnboardingFlow::forward(step_, granted_);
    back_->setVisible(OnboardingFlow::showsBack(step_));
    // Later and forward_ take turns in the same footer slot; exactly one of them is visible.
    later_->setVisible(forward == OnboardingFlow::Forward::later);
    forward_->setVisible(forward != OnboardingFlow::Forward::later);
    forward_->setText(forward == OnboardingFlow::Forward::startUsing ? tr("Start Using Vantrel") : tr("Continue"));
    // The text switches between "Continue" and the finishing label, so the layout is told to
    // recompute the button's size.
    forward_->updateGeometry();
    content_->show();
    // Only the sample step has an "openSample" button; it takes focus so the first key press acts
    // on it.
    if (QWidget* first = content_->findChild<QWidget*>(QStringLiteral("openSample")))
        first->setFocus();
}

QWidget* OnboardingView::title(const QString& title, const QString& subtitle)
{
    const Palette& p = Theme::shared().palette();
    auto* v = new QVBoxLayout;
    v->setSpacing(8);
    QLabel* heading = text(title, 20, QFont::DemiBold, p.ink);
    heading->setObjectName(QStringLiteral("title"));
    v->addWidget(heading);
    v->addWidget(text(subtitle, 13, QFont::Normal, p.muted));
    return wrap(v);
}

// Builds fresh, parentless content for step_, which showStep then parents and places; the trailing
// stretch keeps short steps packed at the top.
QWidget* OnboardingView::makeStep()
{
    const Palette& p = Theme::shared().palette();
    auto* v = new QVBoxLayout;
    v->setSpacing(16);
    switch (step_) {
    case Step::welcome: addWelcome(v, p); break;
    case Step::shortcuts: addShortcuts(v, p); break;
    case Step::permission:
        // Only a session that cannot read the screen gets here; say why, and how to change it.
        v->addWidget(title(tr("Screen Capture"),
                           QCoreApplication::translate("PermissionFlow", PermissionFlow::waylandMessage)));
        v->addWidget(note(QCoreApplication::translate("PermissionFlow", PermissionFlow::waylandInformative), p));
        break;
    case Step::sample: addSample(v, p); break;
    }
    v->addStretch(1);
    return wrap(v);
}

QLabel* OnboardingView::note(const QString& s, const Palette& p)
{
    return text(s, 12, QFont::Normal, p.muted);
}

void OnboardingView::addWelcome(QVBoxLayout* v, const Palette& p)
{
    v->addWidget(new Wordmark(32));
    v->addWidget(text(tr("Capture any table on screen and paste it into LibreOffice Calc or Google Sheets — rows "
                         "and columns intact."),
                      15, QFont::Normal, p.ink));
    auto* points = new QVBoxLayout;
    points->setSpacing(12);
    // Each entry pairs an icon name with its line; the names are Latin-1 literals, converted where
    // the icon is made.
    const std::pair<const char*, QString> bullets[] = {
        {"capture", tr("Select a table anywhere: PDFs, web pages, screenshots, slides.")},
        {"tablecells", tr("Get real rows and columns, ready to paste.")},
        {"info", tr("Uncertain cells are flagged — numbers are never invented.")},
        {"lock", tr("Everything runs on this computer. Nothing is uploaded.")},
    };
    for (const auto& [icon, line] : bullets) {
        auto* h = new QHBoxLayout;
        h->setSpacing(12);
        // AlignTop keeps the icon level with the first line when the text wraps.
        h->addWidget(symbol(QString::fromLatin1(icon), p.accent, 18), 0, Qt::AlignTop);
        h->addWidget(text(line, 13, QFont::Normal, p.muted), 1);
        points->addWidget(wrap(h));
    }
    v->addWidget(wrap(points));
    auto* how = new QPushButton(tr("How Vantrel works"));
    how->setObjectName(QStringLiteral("howItWorks"));
    how->setFlat(true);
    how->setCursor(Qt::PointingHandCursor);
    how->setFont(Typography::ui(12, QFont::Normal));
    how->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 0; text-align: left; }")
                           .arg(p.accent.name()));
    // showHelp may be empty, and then the link does nothing.
    connect(how, &QPushButton::clicked, this, [this] {
        if (actions_.showHelp)
            actions_.showHelp();
    });
    v->addWidget(how, 0, Qt::AlignLeft);
}

void OnboardingView::addShortcuts(QVBoxLayout* v, const Palette& p)
{
    v->addWidget(title(tr("Shortcuts"), tr("Work from anywhere — Vantrel lives in the system tray.")));
    // Each row stacks a name and a detail beside the shortcut's keycaps; the lambda captures p by
    // reference, which holds because it runs only within this call.
    const auto row = [&](const QString& name, const QString& detail, const Shortcut& shortcut) {
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(text(name, 13, QFont::DemiBold, p.ink));
        texts->addWidget(text(detail, 12, QFont::Normal, p.muted));
        auto* h = new QHBoxLayout;
        h->setSpacing(12);
        h->setContentsMargins(12, 12, 12, 12);
        h->addLayout(texts, 1);
        h->addWidget(new Keycaps(shortcut.keycaps()));
        auto* w = new QWidget;
        w->setLayout(h);
        return w;
    };
    auto* rows = new QVBoxLayout;
    rows->setSpacing(0);
    rows->setContentsMargins(0, 0, 0, 0);
    // The keys are read from settings_ each time the step is built, which is why the settings
    // signal rebuilds this step.
    rows->addWidget(row(tr("Capture a table"), tr("Select an area, review, then copy or export."),
                        settings_.captureShortcut()));
    // rows has no spacing or margins, so the card frames the two rows and the hairline between
    // them edge to edge.
    rows->addWidget(hairline(p));
    rows->addWidget(row(tr("Quick capture"), tr("Copies straight to the clipboard when no cell is flagged."),
                        settings_.quickCaptureShortcut()));
    v->addWidget(card(p, rows));
    v->addWidget(note(tr("You can also read an image from the clipboard or open an image file from the tray menu. "
                         "Change shortcuts in Settings."), p));
}

void OnboardingView::addSample(QVBoxLayout* v, const Palette& p)
{
    v->addWidget(title(tr("Try it on a sample table"),
                       tr("Open a sample table and capture it the way you will capture your own: you get rows and "
                          "columns, with any cell worth checking highlighted.")));
    // The tile is made at 44 pixels and then given a 22-pixel icon, leaving room around the icon
    // for the tinted background.
    auto* tile = symbol(QStringLiteral("tablecells"), p.accent, 44);
    tile->setPixmap(AppResources::symbol(QStringLiteral("tablecells"), p.accent).pixmap(QSize(22, 22)));
    QColor tint = p.accent;
    // 0.14 × 255 is about 36 alpha; HexArgb keeps that alpha in the style sheet.
    tint.setAlphaF(0.14f);
    tile->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 10px; }").arg(tint.name(QColor::HexArgb)));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(text(tr("Quarterly revenue by region"), 13, QFont::DemiBold, p.ink));
    texts->addWidget(text(tr("8 rows × 6 columns, invented figures"), 12, QFont::Normal, p.muted));
    auto* open = new ThemedButton(tr("Open Sample Table"), ThemedButton::Style::secondary);
    open->setObjectName(QStringLiteral("openSample"));
    connect(open, &QPushButton::clicked, this, [this] {
        // Finish first: the sample window is where the first real capture happens.
        Actions actions = actions_;
        if (actions.onDone)
            actions.onDone();
        if (actions.openSampleTable)
            actions.openSampleTable();
    });
    auto* h = new QHBoxLayout;
    h->setSpacing(12);
    h->setContentsMargins(12, 12, 12, 12);
    h->addWidget(tile);
    h->addLayout(texts, 1);
    h->addWidget(open);
    v->addWidget(card(p, h));
    v->addWidget(note(tr("Help is in the tray menu any time."), p));
}

}  // namespace Kestrow
