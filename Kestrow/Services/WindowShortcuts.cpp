/*
 * Gives each window a fixed set of keyboard shortcuts whose actions live in an Owner child found
 * by object name. Because of this, install() can run again on the same window to swap commands
 * without adding duplicate shortcuts. The open, quit, undo and redo lambdas read the owner's
 * commands when a key fires, so later replacements take effect at once; close and minimise act on
 * the window directly. setUndoOwner() installs first when needed, then replaces only undo and
 * redo.
 */
#include "Kestrow/Services/WindowShortcuts.hpp"

#include <QCoreApplication>
#include <QShortcut>
#include <QWidget>

namespace Kestrow::WindowShortcuts {

namespace {

// The owner lives in a property-free child, so it goes with the window.
class Owner : public QObject {
public:
    // The object name is how ownerOf() finds this child, searching direct children only.
    explicit Owner(QWidget* window) : QObject(window) { setObjectName(QStringLiteral("windowCommands")); }
    WindowCommands commands;
};

Owner* ownerOf(QWidget* window)
{
    return window->findChild<Owner*>(QStringLiteral("windowCommands"), Qt::FindDirectChildrenOnly);
}

void add(QWidget* window, const QKeySequence& keys, const char* name, std::function<void()> action)
{
    auto* shortcut = new QShortcut(keys, window);
    shortcut->setObjectName(QString::fromLatin1(name));
    // WindowShortcut makes each key fire only while this window is the active one.
    shortcut->setContext(Qt::WindowShortcut);
    // Using the window as the context object drops the connection when the window is destroyed.
    QObject::connect(shortcut, &QShortcut::activated, window, std::move(action));
}

}  // namespace

void install(QWidget* window, WindowCommands commands)
{
    auto* owner = ownerOf(window);
    // A second install on the same window only swaps the stored commands, because the shortcuts
    // already exist.
    if (owner) {
        // A window that already owns its undo (a result window) keeps it.
        if (!commands.undo)
            commands.undo = std::move(owner->commands.undo);
        if (!commands.redo)
            commands.redo = std::move(owner->commands.redo);
        owner->commands = std::move(commands);
        return;
    }
    owner = new Owner(window);
    owner->commands = std::move(commands);
    // Close and minimise capture the window itself; the keys below capture the owner, so they see
    // whatever commands it holds when pressed.
    add(window, QKeySequence(Qt::CTRL | Qt::Key_W), "closeShortcut", [window] { window->close(); });
    add(window, QKeySequence(Qt::CTRL | Qt::Key_M), "minimiseShortcut", [window] { window->showMinimized(); });
    add(window, QKeySequence(Qt::CTRL | Qt::Key_O), "openImageShortcut", [owner] {
        if (owner->commands.openImage)
            owner->commands.openImage();
    });
    add(window, QKeySequence(Qt::CTRL | Qt::Key_Q), "quitShortcut", [owner] {
        if (owner->commands.quit)
            owner->commands.quit();
        else
            QCoreApplication::quit();
    });
    add(window, QKeySequence(Qt::CTRL | Qt::Key_Z), "undoShortcut", [owner] {
        if (owner->commands.undo)
            owner->commands.undo();
    });
    add(window, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), "redoShortcut", [owner] {
        if (owner->commands.redo)
            owner->commands.redo();
    });
}

// Calling install() with empty commands first guarantees an owner and shortcuts exist; then only
// undo and redo are set.
void setUndoOwner(QWidget* window, std::function<void()> undo, std::function<void()> redo)
{
    if (!ownerOf(window))
        install(window, {});
    auto* owner = ownerOf(window);
    owner->commands.undo = std::move(undo);
    owner->commands.redo = std::move(redo);
}

}  // namespace Kestrow::WindowShortcuts
