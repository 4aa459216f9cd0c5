#include "Kestrow/Capture/CaptureOverlay.hpp"
#include "Kestrow/Capture/X11ShmScreenSource.hpp"
#include "Kestrow/History/HistoryStore.hpp"
#include "Kestrow/Platform/ClipboardWriter.hpp"
#include "Kestrow/Platform/Hotkeys.hpp"
#include "Kestrow/Platform/X11TrayPanel.hpp"
#include "Kestrow/Platform/X11WindowStacking.hpp"
#include "Kestrow/Services/AlertPresenter.hpp"
#include "Kestrow/App/AppDelegate.hpp"
#include "Kestrow/Services/AppSettings.hpp"
#include "Kestrow/Services/AppTranslator.hpp"
#include "Kestrow/Services/EngineService.hpp"
#include "Kestrow/Services/Log.hpp"
#include "Kestrow/App/NoTrayHint.hpp"
#include "Kestrow/Services/SingleInstance.hpp"
#include "Kestrow/Kit/Toast.hpp"

#include <QApplication>
#include <QTranslator>

#include <X11/Xlib.h>

#include "Kestrow/History/QuitOnTerminate.hpp"

#include <cstdlib>

namespace {

// Qt aborts when it cannot reach its display; find out first and say so.
bool displayReachable()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return true;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        Kestrow::Log::line(QStringLiteral("no display to show on (DISPLAY is not set)"));
        return false;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        Kestrow::Log::line(QStringLiteral("cannot open the display ") + qEnvironmentVariable("DISPLAY"));
        return false;
    }
    XCloseDisplay(display);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    // Hot keys and screen capture need X11: on a Wayland desktop run through XWayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    if (!displayReachable())
        return 1;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    QApplication::setOrganizationName(QStringLiteral("Vantrel"));
    QGuiApplication::setDesktopFileName(QStringLiteral("vantrel"));
    // A tray application: closing the last window must not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    // A session ending sends SIGTERM: quit normally so pending history writes are flushed.
    Kestrow::QuitOnTerminate::install();

    // Before anything that lives until quitting connects to aboutToQuit: a quitting copy
    // stops answering first of all.
    Kestrow::SingleInstance instance(Kestrow::SingleInstance::standardName());
    switch (instance.claim()) {
    case Kestrow::SingleInstance::Claim::handedOver:
        Kestrow::Log::line(QStringLiteral("already running; asked it to reopen"));
        return 0;
    case Kestrow::SingleInstance::Claim::noAnswer:
        Kestrow::Log::line(QStringLiteral("another copy is running but does not answer"));
        return 1;
    case Kestrow::SingleInstance::Claim::first:
        break;
    }

    Kestrow::AppSettings& settings = Kestrow::AppSettings::shared();
    // The chosen language applies from start to quit; a change needs a restart.
    QTranslator translator;
    Kestrow::AppTranslator::install(translator, settings.languageAtLaunch());
    std::unique_ptr<Kestrow::Hotkeys> hotkeys = Kestrow::Hotkeys::forPlatform();
    Kestrow::X11ShmScreenSource screens;
    Kestrow::CaptureOverlay overlay(screens);
    Kestrow::SystemClipboardWriter clipboard;
    Kestrow::MessageBoxAlertPresenter alerts;
    Kestrow::X11WindowStacking stacking;
    Kestrow::X11TrayPanel trayPanel;
    Kestrow::AppDelegate delegate({settings, *hotkeys, overlay, clipboard, alerts, Kestrow::EngineService::shared(),
                                   &Kestrow::HistoryStore::shared(), &stacking, nullptr, nullptr, &trayPanel});
    overlay.prepare = [&delegate] { delegate.hideOwnPanels(); };
    overlay.restore = [&delegate] { delegate.showOwnPanels(); };
    QObject::connect(&instance, &Kestrow::SingleInstance::reopenRequested, &delegate, &Kestrow::AppDelegate::reopen);
    delegate.launch();
    return QApplication::exec();
}
