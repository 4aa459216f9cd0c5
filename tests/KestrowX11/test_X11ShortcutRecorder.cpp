/*
 * Records a new capture shortcut through the settings page using real key presses, then checks
 * that the X11 hotkey grab follows at once. `AppSettings` holds the shortcut. Its
 * `onShortcutsChanged` calls `registerKeys`, which registers the current capture shortcut with
 * `X11Hotkeys` and marks the capture slot as conflicting when the grab is refused. The recorder
 * must be clicked into recording while the window has keyboard focus, so that xdotool's keys reach
 * it rather than the hotkey grab.
 */
#include "Kestrow/Platform/X11Hotkeys.hpp"
#include "Kestrow/Settings/ShortcutRecorder.hpp"
#include "Kestrow/Settings/ShortcutsPage.hpp"
#include "Kestrow/Services/AppSettings.hpp"
#include "tests/Kestrow/TempDefaults.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <QVBoxLayout>

#include <X11/Xlib.h>

using namespace Kestrow;

namespace {

void pumpFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
}

// `--clearmodifiers` keeps modifiers that happen to be held from joining the chord. The 300 ms
// pump lets the key events and any grab reach their handlers before the next check.
void key(const char* keys)
{
    ASSERT_EQ(QProcess::execute("xdotool", {"key", "--clearmodifiers", QString::fromLatin1(keys)}), 0);
    pumpFor(300);
}

}  // namespace

// A shortcut recorded from real key presses is grabbed at once: the new keys fire the capture,
// the old ones no longer do.
TEST(X11ShortcutRecorder, RecordedShortcutFiresTheCaptureAtOnce)
{
    TempDefaults t;
    AppSettings settings(t.make());
    settings.applyAppearance = nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Keys are grabbed on the root window of the display, so they fire whichever window has focus.
    X11Hotkeys keys(x11->connection(), std::uint32_t(DefaultRootWindow(x11->display())));
    int captures = 0;
    auto registerKeys = [&] {
        const auto ok = keys.registerAll({{settings.captureShortcut(), [&] { ++captures; }}});
        // `ok` has one entry per registered shortcut. A refused grab puts the capture slot into
        // the conflict set; that set is what the warning checked at the end reflects.
        settings.setShortcutConflicts(ok.at(0) ? std::set<ShortcutSlot>{} : std::set<ShortcutSlot>{ShortcutSlot::capture});
    };
    // Hooked up before the page exists, so a recorded shortcut re-registers the grab immediately.
    settings.onShortcutsChanged = registerKeys;
    registerKeys();

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* page = new ShortcutsPage(settings);
    layout->addWidget(page);
    window.show();
    window.raise();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // No window manager runs under Xvfb: focus is given directly.
    ASSERT_EQ(QProcess::execute("xdotool", {"windowfocus", "--sync", QString::number(window.winId())}), 0);
    pumpFor(200);
    page->captureRecorder()->click();
    ASSERT_TRUE(page->captureRecorder()->recording().isRecording());

    key("ctrl+alt+t");
    EXPECT_FALSE(page->captureRecorder()->recording().isRecording());
    const Shortcut recorded{28, Shortcut::command | Shortcut::option};
    EXPECT_EQ(settings.captureShortcut(), recorded);
    EXPECT_EQ(page->captureRecorder()->shownText(), QStringLiteral("Alt+Ctrl+T"));
    EXPECT_EQ(captures, 0) << "the recorded press itself is no capture";

    // The same chord now reaches the grab instead of the recorder; the next press, the earlier
    // chord, must no longer count.
    key("ctrl+alt+t");
    EXPECT_EQ(captures, 1);
    key("super+shift+t");
    EXPECT_EQ(captures, 1);
    EXPECT_TRUE(page->captureWarning()->isHidden());
    // Releases the root-window grabs so that later tests can use these keys.
    keys.unregisterAll();
}
