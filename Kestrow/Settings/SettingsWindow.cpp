/*
 * A top-level settings window that holds one SettingsView, filling it with no margins. present
 * selects the tab asked for and places the window on its first call only, using the saved frame
 * kept in the given defaults. It then restores the window if minimised and brings it to the front.
 */
#include "Kestrow/Settings/SettingsWindow.hpp"

#include "Kestrow/Settings/SettingsView.hpp"
#include "Kestrow/Services/Defaults.hpp"
#include "Kestrow/Services/WindowFrames.hpp"
#include "Kestrow/Kit/WindowSpec.hpp"

#include <QGuiApplication>
#include <QVBoxLayout>

namespace Kestrow {

SettingsWindow::SettingsWindow(SettingsContext context, Defaults& frames, QWidget* parent)
    : QWidget(parent, Qt::Window), frames_(frames)
{
    setObjectName(QStringLiteral("SettingsWindow"));
    setWindowTitle(tr("Settings"));
    setWindowIcon(QGuiApplication::windowIcon());
    const WindowSpec spec = WindowSpec::of(WindowKind::settings);
    setMinimumSize(spec.minimum);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new SettingsView(std::move(context), this);
    layout->addWidget(view_);
    // Starts at the spec's content size; the first present may then move or resize the window to
    // the saved frame.
    resize(spec.content);
}

void SettingsWindow::present(std::optional<SettingsTab> tab)
{
    if (tab)
        view_->selectTab(*tab);
    // Placement runs only on the first present, so later calls leave a window the user has moved
    // where it is.
    if (!placed_) {
        placed_ = true;
        // Centred at 620 × 580, or on the saved frame when it still fits a screen.
        WindowFrames::keep(this, WindowSpec::of(WindowKind::settings), frames_);
    }
    // show() alone does not bring a minimised window back, so it is restored first.
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

}  // namespace Kestrow
