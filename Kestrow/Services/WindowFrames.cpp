/*
 * Restores and records window frames between runs. keep() centres the window, then reads the text
 * stored under key(), parses it into a rectangle and applies it only if usable() accepts it on the
 * screens present now. It then attaches a FrameSaver child that writes format()'s text back
 * through Defaults whenever the window shows, moves or resizes. parse() accepts exactly the
 * four-number text that format() writes for a frame of positive size.
 */
#include "Kestrow/Services/WindowFrames.hpp"

#include "Kestrow/Services/Defaults.hpp"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <charconv>

namespace Kestrow::WindowFrames {

namespace {

// Saves the frame of the window it watches when it shows and after every move or resize.
class FrameSaver final : public QObject {
public:
    // Parented to the window, so the saver is deleted with it and needs no other owner.
    FrameSaver(QWidget* window, std::function<void(const QRect&)> save)
        : QObject(window), window_(window), save_(std::move(save))
    {
        window->installEventFilter(this);
    }

private:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto type = event->type();
        // Hidden or minimised windows are skipped so an iconified position is never stored.
        // normalGeometry() is saved rather than geometry(), so a maximised window records the
        // frame it returns to.
        if (watched == window_ && (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show) &&
            window_->isVisible() && !window_->isMinimized())
            save_(window_->normalGeometry());
        // Returning false lets the window still handle the move, resize or show itself.
        return false;
    }

    QWidget* window_;
    std::function<void(const QRect&)> save_;
};

// Available geometry leaves out areas such as taskbars, so a restored frame never sits under them.
std::vector<QRect> availableAreas()
{
    std::vector<QRect> areas;
    for (QScreen* screen : QGuiApplication::screens())
        areas.push_back(screen->availableGeometry());
    return areas;
}

}  // namespace

void centre(QWidget* window)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // move() places the window's frame, title bar included.
    QRect frame = window->frameGeometry();
    // Centring the whole frame rather than the client area keeps the title bar inside the
    // available area.
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

QString key(const char* autosaveName)
{
    // For example, "results" becomes "frames/results".
    return QStringLiteral("frames/") + QLatin1String(autosaveName);
}

QString format(const QRect& frame)
{
    return QStringLiteral("%1 %2 %3 %4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
}

std::optional<QRect> parse(const QString& text)
{
    // Splitting on a single space makes any doubled or leading space produce an extra empty part.
    // For example, "10 20 800 600" yields QRect(10, 20, 800, 600), while "10  20 800 600" has five
    // parts and is rejected.
    const QStringList parts = text.split(u' ');
    if (parts.size() != 4)
        return std::nullopt;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        const QByteArray digits = parts[i].toLatin1();
        const char* end = digits.constData() + digits.size();
        // from_chars takes an optional minus sign but no '+' or whitespace, and reports overflow
        // as an error. The ptr != end check rejects trailing text such as "600px".
        const auto [ptr, ec] = std::from_chars(digits.constData(), end, v[i]);
        if (digits.isEmpty() || ec != std::errc() || ptr != end)
            return std::nullopt;
    }
    // Zero or negative sizes are rejected, while x and y may be negative for screens left of or
    // above the primary.
    if (v[2] <= 0 || v[3] <= 0)
        return std::nullopt;
    return QRect(v[0], v[1], v[2], v[3]);
}

bool usable(const QRect& saved, const QSize& minimum, const std::vector<QRect>& availableAreas)
{
    if (saved.width() < minimum.width() || saved.height() < minimum.height())
        return false;
    // The frame must fit inside a single screen; one that straddles two screens is rejected even
    // if both together would cover it.
    return std::any_of(availableAreas.begin(), availableAreas.end(),
                       [&](const QRect& area) { return area.contains(saved); });
}

void keep(QWidget* window, const WindowSpec& spec, Defaults& defaults)
{
    // Centring first means a window whose saved frame is missing or unusable still opens centred
    // at its default size.
    centre(window);
    if (!spec.autosaveName)
        return;
    const QString name = key(spec.autosaveName);
    // A missing value becomes an empty string, which splits into one part and so parses to no
    // frame.
    if (const auto saved = parse(defaults.string(name).value_or(QString())))
        if (usable(*saved, spec.minimum, availableAreas()))
            window->setGeometry(*saved);
    // Defaults is captured by reference, so it must outlive the window; the key is captured by
    // value.
    new FrameSaver(window, [&defaults, name](const QRect& frame) { defaults.setString(name, format(frame)); });
}

}  // namespace Kestrow::WindowFrames
