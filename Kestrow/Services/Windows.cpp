/*
 * Creates and presents every top-level window. show() keeps one window per kind in singles_,
 * making it on demand or replacing it when the kind's spec says so; open() takes new content each
 * time and tracks it in transients_. Both go through prepare(), which detaches, sizes, titles and
 * centres the widget, installs the shortcuts and this object's event filter, and then present().
 * The filter drops a transient on close, deletes it later and emits windowsChanged(); singles only
 * hide on close and wait for reuse.
 */
#include "Kestrow/Services/Windows.hpp"

#include "Kestrow/Services/WindowFrames.hpp"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>

namespace Kestrow {

Windows::Windows(WindowCommands commands, QObject* parent) : QObject(parent), commands_(std::move(commands))
{
}

QWidget* Windows::show(WindowKind kind, const Make& make)
{
    const WindowSpec spec = WindowSpec::of(kind);
    // operator[] inserts a null QPointer for a kind not seen before, so the !slot branch below
    // makes it.
    QPointer<QWidget>& slot = singles_[kind];
    if (slot && spec.reuse == WindowSpec::Reuse::replaced) {
        slot->close();
        // deleteLater() frees the old window once control returns to the event loop, not inside
        // the current call.
        slot->deleteLater();
        // The slot is cleared at once because deleteLater() has not run yet, and the QPointer
        // would otherwise still point at the old window.
        slot = nullptr;
    }
    if (!slot) {
        QWidget* window = make();
        prepare(window, spec, QCoreApplication::translate("Windows", spec.title));
        slot = window;
    }
    present(slot);
    return slot;
}

QWidget* Windows::open(WindowKind kind, QWidget* content, const QString& title)
{
    const WindowSpec spec = WindowSpec::of(kind);
    prepare(content, spec, title.isEmpty() ? QCoreApplication::translate("Windows", spec.title) : title);
    // Kept as a QPointer, so content destroyed elsewhere shows up as null and openWindows() skips
    // it.
    transients_.emplace_back(content);
    present(content);
    emit windowsChanged();
    return content;
}

QWidget* Windows::single(WindowKind kind) const
{
    const auto found = singles_.find(kind);
    return found == singles_.end() ? nullptr : found->second.data();
}

void Windows::forget(WindowKind kind)
{
    const auto found = singles_.find(kind);
    if (found == singles_.end())
        return;
    if (QWidget* window = found->second) {
        window->close();
        window->deleteLater();
    }
    // The entry is erased, not just nulled, so single() returns null and the next show() makes a
    // fresh window.
    singles_.erase(found);
}

std::vector<QWidget*> Windows::openWindows() const
{
    std::vector<QWidget*> open;
    for (const auto& window : transients_)
        if (window)
            open.push_back(window);
    return open;
}

void Windows::prepare(QWidget* window, const WindowSpec& spec, const QString& title)
{
    // Detaching with Qt::Window makes the content top-level even if it was created inside another
    // widget.
    window->setParent(nullptr, Qt::Window);
    // Closing therefore only hides the window; deletion of transients happens in eventFilter()
    // instead.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setWindowTitle(title);
    window->setWindowIcon(QGuiApplication::windowIcon());
    window->setMinimumSize(spec.minimum);
    if (spec.maximum)
        window->setMaximumSize(*spec.maximum);
    window->resize(spec.content);
    // Centring after the resize places the window by its final size.
    WindowFrames::centre(window);
    WindowShortcuts::install(window, commands_);
    window->installEventFilter(this);
}

void Windows::present(QWidget* window)
{
    // showNormal() first brings a minimised window back, since show() alone would leave it
    // iconified.
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
}

bool Windows::eventFilter(QObject* watched, QEvent* event)
{
    // Only close events that are still marked accepted when they reach the filter are handled;
    // everything else passes through.
    if (event->type() != QEvent::Close || !event->isAccepted())
        return QObject::eventFilter(watched, event);
    auto* window = qobject_cast<QWidget*>(watched);
    if (!window)
        return false;
    // Single windows are not in transients_, so closing one leaves it alive for the next show().
    const auto transient = std::find(transients_.begin(), transients_.end(), window);
    if (transient != transients_.end()) {
        transients_.erase(transient);
        // Deleted after its own close handling ran (a result window saves its edits first).
        window->deleteLater();
        emit windowsChanged();
    }
    // Returning false lets the window's own close handling run.
    return false;
}

}  // namespace Kestrow
