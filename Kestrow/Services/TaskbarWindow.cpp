/*
 * Shows the tray menu's commands as a column of rows in a top-level window that can stand in the
 * taskbar. rebuild reads the menu's visible actions into rows, headers and hairlines, and choosing
 * a row sends the window away and triggers its action a moment later. kept_ decides whether
 * leaving and closing minimise or hide the window. quitting_, set by an application-wide event
 * filter when Quit passes, lets a kept window close when the application quits.
 */
#include "Kestrow/Services/TaskbarWindow.hpp"

#include "Kestrow/Kit/Theme.hpp"
#include "Kestrow/Kit/Typography.hpp"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace Kestrow {

namespace {

// Sizes are in pixels: each row is 28 high, its symbol is 16 square, and its content sits 10 in
// from both sides.
constexpr int rowHeight = 28;
constexpr int symbolSize = 16;
constexpr int inset = 10;

// One command of the menu: its symbol, its title and the shortcut the menu shows beside it.
class CommandRow final : public QAbstractButton {
public:
    CommandRow(QAction* action, QWidget* parent) : QAbstractButton(parent), action_(action)
    {
        setObjectName(QStringLiteral("command"));
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_Hover);
        setFont(Typography::ui(13, QFont::Normal));
        // The enabled state is copied once, so a later change reaches the row only when rebuild
        // makes new rows.
        setEnabled(action->isEnabled());
        setText(action->text().section(u'\t', 0, 0).trimmed());
        // The action text holds the title and the shortcut separated by a tab: "Capture\tCtrl+1"
        // gives the title "Capture" and the shortcut "Ctrl+1".
        shortcut_ = action->text().section(u'\t', 1);
        setAccessibleName(text());
    }
    QSize sizeHint() const override { return {TaskbarWindow::width, rowHeight}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Palette& p = Theme::shared().palette();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Hover and focus both draw the card background, but only focus adds the accent outline;
        // disabled rows are never highlighted.
        if (isEnabled() && (underMouse() || hasFocus())) {
            painter.setPen(hasFocus() ? QPen(p.accent, 1) : Qt::NoPen);
            painter.setBrush(p.card);
            painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        }
        int x = inset;
        if (action_ && !action_->icon().isNull())
            action_->icon().paint(&painter, QRect(x, (height() - symbolSize) / 2, symbolSize, symbolSize),
                                  Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
        x += symbolSize + 10;
        QRect room(x, 0, width() - x - inset, height());
        painter.setFont(font());
        if (!shortcut_.isEmpty()) {
            painter.setPen(p.muted);
            painter.drawText(room, Qt::AlignRight | Qt::AlignVCenter, shortcut_);
            // The shortcut is drawn right-aligned first; the title then gets the room to its left,
            // less a 12-pixel gap, and is elided to fit.
            room.setRight(room.right() - painter.fontMetrics().horizontalAdvance(shortcut_) - 12);
        }
        painter.setPen(isEnabled() ? p.ink : p.muted);
        painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(text(), Qt::ElideRight, room.width()));
    }

private:
    // The QPointer turns null if the action is deleted, so painting then skips the icon.
    QPointer<QAction> action_;
    QString shortcut_;
};

// This is only a one-pixel placeholder; TaskbarWindow::paintEvent draws the line at its geometry.
QWidget* hairline(QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setObjectName(QStringLiteral("hairline"));
    line->setFixedHeight(1);
    line->setAutoFillBackground(false);
    return line;
}

}  // namespace

bool TaskbarWindow::wanted(DockIconMode mode, bool trayAvailable)
{
    switch (mode) {
    case DockIconMode::always: return true;
    case DockIconMode::never: return false;
    case DockIconMode::whileWindowOpen: break;
    }
    // With a tray the application's own windows stand in the taskbar while they are open;
    // without one this window is the only way to the menu.
    return !trayAvailable;
}

TaskbarWindow::TaskbarWindow(QMenu& menu, QWidget* parent) : QWidget(parent, Qt::Window), menu_(menu)
{
    setObjectName(QStringLiteral("taskbarWindow"));
    // The name the taskbar shows, as the tray icon's tooltip reads.
    setWindowTitle(QStringLiteral("Vantrel"));
    setWindowIcon(QGuiApplication::windowIcon());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 12, 8, 8);
    column->setSpacing(6);
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(inset, 0, inset, 4);
    titleRow->setSpacing(8);
    auto* icon = new QLabel(this);
    icon->setPixmap(QGuiApplication::windowIcon().pixmap(22, 22));
    titleRow->addWidget(icon);
    auto* title = new QLabel(QStringLiteral("Vantrel"), this);
    title->setObjectName(QStringLiteral("title"));
    title->setFont(Typography::ui(14, QFont::DemiBold));
    titleRow->addWidget(title, 1);
    column->addLayout(titleRow);
    list_ = new QVBoxLayout;
    list_->setSpacing(0);
    column->addLayout(list_);
    // The column's margins add 8 on each side, so rows of 300 make the window 316 wide.
    setFixedWidth(width + 16);
    connect(&Theme::shared(), &Theme::changed, this, &TaskbarWindow::applyTheme);
    // Watching the application object lets eventFilter see Quit, which closeEvent needs to tell
    // quitting apart from closing.
    qApp->installEventFilter(this);
    rebuild();
}

void TaskbarWindow::rebuild()
{
    // Checked before the rows are deleted, because focus goes back to a row below only if the
    // window was active.
    const bool focused = isActiveWindow();
    while (QLayoutItem* item = list_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (QAction* action : menu_.actions()) {
        if (!action->isVisible())
            continue;
        if (action->isSeparator()) {
            list_->addSpacing(4);
            list_->addWidget(hairline(this));
            list_->addSpacing(4);
        } else if (action->property("header").toBool()) {
            auto* header = new QLabel(action->text(), this);
            header->setObjectName(QStringLiteral("header"));
            header->setFont(Typography::ui(11, QFont::DemiBold));
            header->setContentsMargins(inset, 4, inset, 2);
            list_->addWidget(header);
        } else {
            auto* row = new CommandRow(action, this);
            connect(row, &QAbstractButton::clicked, this, [this, action] { run(action); });
            list_->addWidget(row);
        }
    }
    applyTheme();
    // adjustSize lets the height follow the number of rows, while the width stays fixed.
    adjustSize();
    if (focused)
        focusFirst();
}

void TaskbarWindow::run(QAction* action)
{
    leave();
    // The action is the timer's context, so the trigger is dropped if the action is deleted within
    // the 200 ms.
    QTimer::singleShot(leaveMs, action, [action] { action->trigger(); });
}

void TaskbarWindow::leave()
{
    if (kept_)
        showMinimized();
    else
        hide();
}

void TaskbarWindow::present()
{
    // Emitted before the window shows, so listeners can bring the menu up to date first.
    emit aboutToShowCommands();
    showNormal();
    raise();
    activateWindow();
    focusFirst();
}

void TaskbarWindow::focusFirst()
{
    // The first enabled command in child order gets focus; if none is enabled, focus stays where
    // it was.
    for (auto* row : findChildren<QAbstractButton*>(QStringLiteral("command")))
        if (row->isEnabled()) {
            row->setFocus(Qt::OtherFocusReason);
            return;
        }
}

void TaskbarWindow::closeEvent(QCloseEvent* event)
{
    // Closed while kept: back to the taskbar. Quitting closes every window and must not be
    // refused, or the application would not quit.
    if (kept_ && !quitting_) {
        event->ignore();
        showMinimized();
        return;
    }
    QWidget::closeEvent(event);
}

bool TaskbarWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Returns false so every event still reaches its target; the flag is never cleared.
    if (watched == qApp && event->type() == QEvent::Quit)
        quitting_ = true;
    return false;
}

void TaskbarWindow::changeEvent(QEvent* event)
{
    // Brought back from the taskbar: the commands as the menu has them now.
    if (event->type() == QEvent::WindowStateChange && !(windowState() & Qt::WindowMinimized) &&
        (static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized))
        emit aboutToShowCommands();
    QWidget::changeEvent(event);
}

void TaskbarWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Down:
        focusNextChild();
        return;
    case Qt::Key_Up:
        focusPreviousChild();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter acts only on an enabled button that has focus, exactly as a click would.
        if (auto* row = qobject_cast<QAbstractButton*>(focusWidget()); row && row->isEnabled())
            row->click();
        return;
    case Qt::Key_Escape:
        leave();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TaskbarWindow::paintEvent(QPaintEvent*)
{
    const Palette& p = Theme::shared().palette();
    QPainter painter(this);
    painter.fillRect(rect(), p.window);
    painter.setPen(Qt::NoPen);
    painter.setBrush(p.hairline);
    // The lines are drawn on the window behind its children, 10 in from each end.
    for (const QWidget* line : findChildren<QWidget*>(QStringLiteral("hairline")))
        painter.drawRect(line->geometry().adjusted(inset, 0, -inset, 0));
}

void TaskbarWindow::applyTheme()
{
    const Palette& p = Theme::shared().palette();
    for (QLabel* label : findChildren<QLabel*>()) {
        QPalette colours = label->palette();
        // Labels named "header" get the muted colour and every other label the ink colour; update
        // repaints the rows and hairlines, which read the palette when painting.
        colours.setColor(QPalette::WindowText, label->objectName() == QStringLiteral("header") ? p.muted : p.ink);
        label->setPalette(colours);
    }
    update();
}

}  // namespace Kestrow
