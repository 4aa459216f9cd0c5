#pragma once

#include "Kestrow/Services/DockIconMode.hpp"

#include <QPointer>
#include <QWidget>

class QAction;
class QMenu;
class QVBoxLayout;

namespace Kestrow {

// The window that stands for Vantrel in the taskbar: the tray menu's commands in a column,
// for desktops without a tray and for users who want Vantrel in the taskbar. Kept, it starts
// minimised so only its taskbar entry shows, and goes back there when closed or when a
// command is chosen; shown on request only, it hides instead.
class TaskbarWindow final : public QWidget {
    Q_OBJECT
public:
    // A chosen command runs once the window has left the screen: a capture freezes the
    // screen as it is.
    static constexpr int leaveMs = 200;
    static constexpr int width = 300;

    explicit TaskbarWindow(QMenu& menu, QWidget* parent = nullptr);

    // Whether the window stands in the taskbar for good: when chosen, and without a tray
    // unless the user chose never to.
    static bool wanted(DockIconMode mode, bool trayAvailable);

    // Lays the menu's items out again: recent captures and enabled states change.
    void rebuild();
    void setKept(bool kept) { kept_ = kept; }
    bool isKept() const { return kept_; }
    // Shown in front with the first command focused (a second launch, the no-tray card).
    void present();
    // Sends the window away as a chosen command does: to the taskbar when kept, else hidden.
    void leave();

signals:
    // The window is about to show the commands: the menu should be brought up to date.
    void aboutToShowCommands();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void run(QAction* action);
    void focusFirst();
    void applyTheme();

    QMenu& menu_;
    QVBoxLayout* list_ = nullptr;
    bool kept_ = true;
    bool quitting_ = false;
};

}  // namespace Kestrow
