/*
 * Builds a small frameless card that stays on top and never takes the keyboard focus. It shows the
 * application icon, a title, a body text that depends on whether the taskbar window is kept, the
 * capture shortcut as key caps, and two buttons; each button emits its signal and then closes the
 * card. Label colours follow the shared theme at construction and on every theme change. The
 * window is cut to a rounded rectangle on each resize and painted with the same radius, and a
 * timer closes the card after lifetimeMs.
 */
#include "Kestrow/App/NoTrayHint.hpp"

#include "Kestrow/Kit/AppResources.hpp"
#include "Kestrow/Kit/Keycaps.hpp"
#include "Kestrow/Kit/Theme.hpp"
#include "Kestrow/Kit/ThemedButton.hpp"
#include "Kestrow/Kit/Typography.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace Kestrow {

namespace {
// Shared by the window mask and the painted border so the two outlines line up.
constexpr int radius = 12;
}

// The two texts differ only in where they send the user to reach the menu.
QString NoTrayHint::bodyText(bool inTaskbar)
{
    if (inTaskbar)
        return tr("Its icon can't be shown because this desktop has no system tray. Its menu is in the Vantrel "
                  "window on the taskbar.");
    return tr("Its icon can't be shown because this desktop has no system tray. Open Menu shows its commands in a "
              "window.");
}

// Bypassing the window manager keeps it from placing or decorating the card; together with
// WindowDoesNotAcceptFocus and WA_ShowWithoutActivating, focus stays with the window the user was
// in.
NoTrayHint::NoTrayHint(const QStringList& captureKeycaps, bool inTaskbar, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Every close, whether from a button or the timer, destroys the card, so anything holding it
    // must expect the pointer to go away.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("noTrayHint"));
    setWindowTitle(tr("Vantrel is running"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    auto* icon = new QLabel(this);
    icon->setPixmap(AppResources::appIcon(AppIconChoice::dark).pixmap(22, 22));
    titleRow->addWidget(icon);
    auto* title = new QLabel(tr("Vantrel is running"), this);
    title->setFont(Typography::ui(14, QFont::DemiBold));
    // applyTheme gives the ink colour only to labels named "ink"; every other label, the icon
    // included, gets the muted colour.
    title->setObjectName(QStringLiteral("ink"));
    titleRow->addWidget(title, 1);
    column->addLayout(titleRow);

    auto* body = new QLabel(bodyText(inTaskbar), this);
    body->setWordWrap(true);
    body->setFont(Typography::ui(12, QFont::Normal));
    body->setObjectName(QStringLiteral("muted"));
    column->addWidget(body);

    auto* keysRow = new QHBoxLayout;
    keysRow->setSpacing(6);
    auto* with = new QLabel(tr("Capture a table with"), this);
    with->setFont(Typography::ui(12, QFont::Normal));
    with->setObjectName(QStringLiteral("muted"));
    keysRow->addWidget(with);
    keysRow->addWidget(new Keycaps(captureKeycaps, this));
    keysRow->addStretch(1);
    column->addLayout(keysRow);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->setContentsMargins(0, 2, 0, 0);
    auto* openMenu = new ThemedButton(tr("Open Menu"), ThemedButton::Style::primary, this);
    auto* dontRemind = new ThemedButton(tr("Don't Remind Me"), ThemedButton::Style::secondary, this);
    // The signal goes out before close(), while the card still exists, so the receiver runs before
    // the deferred delete.
    connect(openMenu, &QAbstractButton::clicked, this, [this] {
        emit openMenuRequested();
        close();
    });
    connect(dontRemind, &QAbstractButton::clicked, this, [this] {
        emit dontRemindRequested();
        close();
    });
    buttons->addWidget(openMenu);
    buttons->addWidget(dontRemind);
    buttons->addStretch(1);
    column->addLayout(buttons);

    applyTheme();
    connect(&Theme::shared(), &Theme::changed, this, &NoTrayHint::applyTheme);
    // The width is fixed first so that adjustSize only grows the height to fit the wrapped body;
    // showOn centres using this width.
    setFixedWidth(340);
    adjustSize();
    // The timer is tied to the card, so it does not fire once the card has been destroyed.
    QTimer::singleShot(lifetimeMs, this, &QWidget::close);
}

void NoTrayHint::applyTheme()
{
    const Palette& p = Theme::shared().palette();
    for (QLabel* label : findChildren<QLabel*>()) {
        QPalette colours = label->palette();
        colours.setColor(QPalette::WindowText, label->objectName() == QStringLiteral("ink") ? p.ink : p.muted);
        label->setPalette(colours);
    }
    update();
}

void NoTrayHint::showOn(QScreen* screen)
{
    if (screen) {
        const QRect frame = screen->geometry();
        // Example: with a 1920-wide screen at the origin whose available area starts at y 32, the
        // inset is 32 and the card goes to x 960 − 170 = 790, y 40. With no top panel the inset
        // has a floor of 24, giving y 32.
        const int topInset = std::max(screen->availableGeometry().top() - frame.top(), 24);
        move(frame.center().x() - width() / 2, frame.top() + topInset + 8);
    }
    // With a null screen the card is shown wherever the window system places it.
    show();
}

void NoTrayHint::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No compositor can be assumed: the rounded card is cut out of the window itself.
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), radius, radius);
    // The mask is a plain polygon with no antialiasing; the border drawn in paintEvent covers its
    // stepped edge.
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void NoTrayHint::paintEvent(QPaintEvent*)
{
    const Palette& p = Theme::shared().palette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(p.hairline, 1));
    painter.setBrush(p.window);
    // The half-pixel inset keeps the 1-pixel pen inside the pixels the mask leaves, so the border
    // is not clipped.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

}  // namespace Kestrow
