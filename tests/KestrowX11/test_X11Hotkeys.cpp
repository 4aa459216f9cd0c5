/*
 * Exercises X11Hotkeys against a live X server. Shortcuts are grabbed on the root window, real key
 * presses are sent with xdotool, and the Qt event loop is pumped so the events reach the
 * callbacks. Tests cover a grab already held by a second connection, refused entries,
 * re-registration when settings change, and autorepeat filtering by feeding hand-made events
 * straight to `filter`.
 */
#include "Kestrow/Platform/Hotkeys.hpp"
#include "Kestrow/Platform/X11Hotkeys.hpp"
#include "Kestrow/Services/AppSettings.hpp"
#include "tests/Kestrow/TempDefaults.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QThread>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

using namespace Kestrow;

namespace {

const Shortcut capture = Shortcut::defaultCapture();         // Super+Shift+T
const Shortcut quick = Shortcut::defaultQuickCapture();      // Super+Alt+Shift+T

void pump(int ms) {
    QElapsedTimer t;
    t.start();
    // Dispatches events for up to 5 ms per round with 2 ms sleeps until `ms` has passed, so key
    // events read from the connection reach the callbacks.
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
}

void press(const char* keys) {
    // `--clearmodifiers` lifts modifiers held at that moment. The ASSERT returns only from
    // `press`, not from the calling test.
    ASSERT_EQ(QProcess::execute("xdotool", {"key", "--clearmodifiers", QString::fromLatin1(keys)}), 0);
    pump(250);
}

std::unique_ptr<X11Hotkeys> makeHotkeys() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return std::make_unique<X11Hotkeys>(x11->connection(), std::uint32_t(DefaultRootWindow(x11->display())));
}

// Another X client that holds a key, as a second application would.
struct OtherClient {
    // A separate connection is a separate client, so its grab conflicts with ours until the
    // destructor disconnects it.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    OtherClient(std::uint8_t key, std::uint16_t mods) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        // A checked request returns its error synchronously; null means the grab took hold.
        xcb_generic_error_t* e = xcb_request_check(
            c, xcb_grab_key_checked(c, 1, root, mods, key, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        EXPECT_EQ(e, nullptr);
        std::free(e);
    }
    ~OtherClient() { xcb_disconnect(c); }
};

}  // namespace

TEST(X11Hotkeys, PlatformBackendIsX11) {
    auto keys = Hotkeys::forPlatform();
    EXPECT_NE(dynamic_cast<X11Hotkeys*>(keys.get()), nullptr);
    EXPECT_TRUE(keys->registerAll({}).empty());
}

TEST(X11Hotkeys, KeyHeldByAnotherClientIsAConflict) {
    OtherClient other(std::uint8_t(capture.keyCode), X11Hotkeys::xModifiers(capture.modifiers));
    auto keys = makeHotkeys();
    int a = 0, b = 0;
    // One result per entry, in order: capture is held by the other client, while quick still
    // registers.
    EXPECT_EQ(keys->registerAll({{capture, [&] { ++a; }}, {quick, [&] { ++b; }}}), (std::vector<bool>{false, true}));
    press("super+alt+shift+t");
    EXPECT_EQ(b, 1);
    press("super+shift+t");
    EXPECT_EQ(a, 0);
}

TEST(X11Hotkeys, FiresWithNumLockOnAndRunsAfterTheEvent) {
    auto keys = makeHotkeys();
    int fired = 0;
    ASSERT_EQ(keys->registerAll({{capture, [&] { ++fired; }}}), (std::vector<bool>{true}));
    press("super+shift+t");
    EXPECT_EQ(fired, 1);
    // Num_Lock toggles a lock modifier; the shortcut must still fire with it on, and the second
    // press turns it back off.
    press("Num_Lock");
    press("super+shift+t");
    press("Num_Lock");
    EXPECT_EQ(fired, 2);
}

TEST(X11Hotkeys, RepeatedEntriesAndInvalidKeysAreRefused) {
    auto keys = makeHotkeys();
    // Only the first entry passes; the duplicate of capture and the three hand-built shortcuts are
    // refused.
    EXPECT_EQ(keys->registerAll({{capture, [] {}}, {capture, [] {}}, {{28, 0}, [] {}}, {{3, 0x1200}, [] {}},
                                 {{28, Shortcut::shift}, [] {}}}),
              (std::vector<bool>{true, false, false, false, false}));
}

TEST(X11Hotkeys, ChangingTheShortcutReRegisters) {
    TempDefaults t;
    AppSettings settings(t.make());
    settings.applyAppearance = nullptr;
    auto keys = makeHotkeys();
    int fired = 0;
    auto registerKeys = [&] { keys->registerAll({{settings.captureShortcut(), [&] { ++fired; }}}); };
    // `setCaptureShortcut` then re-runs the registration, so the old T shortcut stops firing and
    // the new one starts.
    settings.onShortcutsChanged = registerKeys;
    registerKeys();
    settings.setCaptureShortcut({29, Shortcut::control | Shortcut::shift});  // Super+Shift+Y
    press("super+shift+t");
    EXPECT_EQ(fired, 0);
    press("super+shift+y");
    EXPECT_EQ(fired, 1);
    // After unregistering, nothing fires.
    keys->unregisterAll();
    press("super+shift+y");
    EXPECT_EQ(fired, 1);
}

// A held key repeats as presses without releases, or as release-press pairs with one timestamp.
TEST(X11Hotkeys, AutorepeatIsIgnored) {
    auto keys = makeHotkeys();
    int fired = 0;
    ASSERT_EQ(keys->registerAll({{capture, [&] { ++fired; }}}), (std::vector<bool>{true}));
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    const std::uint32_t root = std::uint32_t(DefaultRootWindow(x11->display()));
    const std::uint16_t mods = X11Hotkeys::xModifiers(capture.modifiers);
    auto send = [&](std::uint8_t type, std::uint32_t time, std::uint16_t state, std::uint32_t window = 0,
                    std::uint8_t key = 0) {
        xcb_key_press_event_t e{};
        e.response_type = type;
        e.detail = key ? key : std::uint8_t(capture.keyCode);
        e.event = window ? window : root;
        e.root = root;
        e.time = time;
        e.state = state;
        keys->filter(&e);
    };
    send(XCB_KEY_PRESS, 100, mods);
    // A press with no release since 100 is a repeat and is ignored.
    send(XCB_KEY_PRESS, 140, mods);              // detectable repeat
    send(XCB_KEY_RELEASE, 180, mods);
    send(XCB_KEY_PRESS, 180, mods);              // classic repeat pair
    // A release still counts though its state shows only mod4.
    send(XCB_KEY_RELEASE, 300, XCB_MOD_MASK_4);  // shift already let go
    // This press fires, for a count of 2; 600 makes 3.
    send(XCB_KEY_PRESS, 400, mods);              // a new press
    // The overlay's keyboard grab takes the release: it still counts.
    send(XCB_KEY_RELEASE, 450, mods, root + 1);
    send(XCB_KEY_PRESS, 600, mods);
    // A release that never came does not block the key for good.
    send(XCB_KEY_PRESS, 3000, mods);
    // Its release lost (the overlay was closed before the key came up), but the modifiers
    // came up after it: a press within the second is a new one.
    send(XCB_KEY_RELEASE, 3030, mods, 0, 50);
    // This press makes 5; the presses at 100, 400, 600, 3000 and 3300 are the ones that fire.
    send(XCB_KEY_PRESS, 3300, mods);
    // The count is read only after pumping the event loop.
    pump(50);
    EXPECT_EQ(fired, 5);
}
