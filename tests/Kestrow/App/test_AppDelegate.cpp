/*
 * Drives AppDelegate end to end through a Shell of fakes for hotkeys, region selection, clipboard,
 * alerts, window stacking and the tray panel, with a real settings file, history folder and engine
 * service in a temporary directory. Each test builds its own Shell and calls launch or a single
 * entry point such as showResult, askMapping or allowsCapture. It then checks the menus, windows,
 * settings and log lines the delegate leaves behind. Asynchronous work is awaited with waitFor,
 * which also serves as a plain pause when its predicate never holds. Screenshots go to disk only
 * when the screenshots variable names a folder.
 */
#include "Kestrow/Capture/CaptureConsent.hpp"
#include "Kestrow/Capture/RegionSelector.hpp"
#include "Kestrow/History/HistoryStore.hpp"
#include "Kestrow/History/HistoryView.hpp"
#include "Kestrow/History/HistoryWindow.hpp"
#include "Kestrow/Editor/GridContainer.hpp"
#include "Kestrow/Editor/GridTableView.hpp"
#include "Kestrow/Platform/FakeHotkeys.hpp"
#include "Kestrow/Platform/FakeWindowStacking.hpp"
#include "Kestrow/Platform/TrayPanel.hpp"
#include "Kestrow/Result/ResultView.hpp"
#include "Kestrow/Settings/SettingsView.hpp"
#include "Kestrow/Settings/SettingsWindow.hpp"
#include "Kestrow/App/AppDelegate.hpp"
#include "Kestrow/Services/Log.hpp"
#include "Kestrow/App/NoTrayHint.hpp"
#include "Kestrow/Kit/HUDPill.hpp"
#include "Kestrow/Kit/Theme.hpp"
#include "Kestrow/Services/WindowFrames.hpp"
#include "Kestrow/Kit/Toast.hpp"
#include "Kestrow/Kit/AppResources.hpp"
#include "Kestrow/Kit/ProgressHUD.hpp"
#include "Kestrow/Services/TaskbarWindow.hpp"
#include "Kestrow/Services/Clipboard.hpp"
#include "KestrowSupport/FakeAlertPresenter.hpp"
#include "KestrowSupport/NoEngine.hpp"
#include "KestrowSupport/WaitFor.hpp"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMimeData>
#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QTemporaryDir>

using namespace Kestrow;
using KestrowTest::waitFor;

namespace {

// Members are built in declaration order, and the initializers rely on it: dir comes before
// settingsPath, whose default is a file inside it; settings comes before history, which keeps a
// pointer to its defaults; app comes last because it takes references to every fake above it.
// Passing a settingsPath outside dir is how a test keeps its settings across two Shells.
struct Shell {
    // settingsPath: a settings file kept from an earlier run; none: a new one.
    explicit Shell(const QString& settingsPath = {})
        : settingsPath(settingsPath.isEmpty() ? dir.filePath("settings.conf") : settingsPath)
    {
    }
    QTemporaryDir dir;
    QString settingsPath;
    AppSettings settings{Defaults::atPath(settingsPath)};
    FakeHotkeys hotkeys;
    FakeRegionSelector selector;
    FakeClipboardWriter clipboard;
    KestrowTest::FakeAlertPresenter alerts;
    EngineService engine{[] { return EngineService::Built{std::make_shared<KestrowTest::NoEngine>(), "none"}; }};
    HistoryStore history{dir.filePath("History"), &settings.defaults()};
    FakeWindowStacking stacking;
    FakeTrayPanel panel;
    AppDelegate app{{settings, hotkeys, selector, clipboard, alerts, engine, &history, &stacking, nullptr, nullptr, &panel}};
};

// Where a test may leave its pictures for a person to look at.
void keep(const QImage& image, const QString& name)
{
    // Saves only when the variable is set and non-empty; otherwise the image is dropped, so the
    // tests need no folder to pass.
    const QString dir = qEnvironmentVariable("VANTREL_SCREENSHOTS");
    if (!dir.isEmpty())
        image.save(dir + "/" + name + ".png");
}

}  // namespace

// launch logs its state once and registers two global shortcuts, but preparing the selection
// overlay is deferred: the count is 0 straight after launch and reaches 1 only once events run.
TEST(AppDelegate, LaunchRegistersBothShortcutsAndLogsOnce)
{
    Shell s;
    Log::Capture log;
    s.app.launch();
    EXPECT_TRUE(log.contains("Vantrel: launch — screen recording permission granted, onboarding pending"));
    // The overlay sets up for the first capture once, off the launch itself.
    EXPECT_EQ(s.selector.prepares, 0);
    ASSERT_TRUE(waitFor([&] { return s.selector.prepares == 1; }));
    ASSERT_EQ(s.hotkeys.registered.size(), 2u);
    EXPECT_TRUE(s.settings.shortcutConflicts().empty());
    EXPECT_EQ(s.app.captureItem()->text(), QStringLiteral("Capture Table\tSuper+Shift+T"));
    EXPECT_EQ(s.app.quickItem()->text(), QStringLiteral("Quick Capture\tSuper+Alt+Shift+T"));

    // The hot key opens the selection with the capture hint.
    ASSERT_TRUE(s.hotkeys.press(s.settings.captureShortcut()));
    ASSERT_TRUE(waitFor([&] { return s.selector.begins == 1; }));
    EXPECT_EQ(s.selector.lastHint, QStringLiteral("Drag over a table  ·  Esc to cancel"));
    // Ending the selection with no region cancels it, so no capture is still running when the
    // Shell goes away.
    s.selector.finish(std::nullopt);
}

TEST(AppDelegate, ConflictsAreRecordedAndClearedOnTheNextRegistration)
{
    Shell s;
    const Shortcut capture = s.settings.captureShortcut();
    // Marking the capture combination as taken in the fake makes its registration fail, so only
    // the capture slot is recorded as conflicting.
    s.hotkeys.taken.insert({capture.keyCode, capture.modifiers});
    Log::Capture log;
    s.app.registerHotkeys();
    EXPECT_EQ(s.settings.shortcutConflicts(), (std::set<ShortcutSlot>{ShortcutSlot::capture}));
    EXPECT_TRUE(log.contains("Vantrel: a global shortcut is already in use by another app"));

    s.hotkeys.taken.clear();
    // From here on, every shortcut change re-registers. Giving Quick Capture the same combination
    // as Capture makes the quick slot the conflict, even though the fake no longer refuses
    // anything. Putting its default back clears the conflict.
    s.settings.onShortcutsChanged = [&] { s.app.registerHotkeys(); };
    s.settings.setQuickCaptureShortcut(capture);
    EXPECT_EQ(s.settings.shortcutConflicts(), (std::set<ShortcutSlot>{ShortcutSlot::quickCapture}));
    s.settings.setQuickCaptureShortcut(Shortcut::defaultQuickCapture());
    EXPECT_TRUE(s.settings.shortcutConflicts().empty());
}

TEST(AppDelegate, TheClipboardItemFollowsTheClipboard)
{
    Shell s;
    s.app.launch();
    auto text = std::make_unique<QMimeData>();
    text->setText("words");
    s.clipboard.setMimeData(std::move(text));
    s.app.refreshMenu();
    // A clipboard holding only text leaves the read-image item disabled; an image enables it.
    // refreshMenu is the call that re-reads the clipboard.
    EXPECT_FALSE(s.app.clipboardItem()->isEnabled());
    auto image = std::make_unique<QMimeData>();
    QImage pixels(10, 10, QImage::Format_RGB32);
    pixels.fill(Qt::white);
    image->setImageData(pixels);
    s.clipboard.setMimeData(std::move(image));
    s.app.refreshMenu();
    EXPECT_TRUE(s.app.clipboardItem()->isEnabled());

    const QImage menu = s.app.statusMenu().grab().toImage();
    EXPECT_GT(menu.width(), 150);
    EXPECT_GT(menu.height(), 80);
    keep(menu, "tray-menu");
}

// The tray menu reads in the order of the status-item menu, separators included.
TEST(AppDelegate, TheTrayMenuKeepsItsOrder)
{
    Shell s;
    s.app.launch();
    QStringList titles;
    // Hidden actions are skipped, separators count as "-", and only the text before the tab, where
    // the shortcut is shown, is compared.
    for (const QAction* action : s.app.statusMenu().actions())
        if (action->isVisible() || action->isSeparator())
            titles << (action->isSeparator() ? QStringLiteral("-") : action->text().section(u'\t', 0, 0));
    EXPECT_EQ(titles, (QStringList{"Capture Table", "Quick Capture", "Read Image from Clipboard", "Open Image…", "-",
                                   "History…", "-", "Check for Updates…", "Send Feedback…", "Vantrel Help",
                                   "Show Welcome Again", "About Vantrel", "Settings…", "-", "Quit Vantrel"}))
        << titles.join(u'|').toStdString();
}

// Trays do not tint their icons: the glyph is the variant that stands out on the panel, in
// the icon the user chose.
TEST(AppDelegate, TheTrayGlyphSuitsThePanelAndTheIconChoice)
{
    const auto pixels = [](const QIcon& icon) { return icon.pixmap(22, 22).toImage(); };
    // The light-panel and dark-panel glyphs must differ, or the comparisons below could pass with
    // the wrong variant.
    ASSERT_NE(pixels(AppResources::trayGlyph(AppIconChoice::dark, false)),
              pixels(AppResources::trayGlyph(AppIconChoice::dark, true)));
    Shell s;
    s.panel.dark = false;
    s.app.launch();
    ASSERT_NE(s.app.trayIcon(), nullptr);
    EXPECT_EQ(pixels(s.app.trayIcon()->icon()), pixels(AppResources::trayGlyph(AppIconChoice::dark, false)));
    s.panel.dark = true;
    // Changing the icon setting redraws the tray at once, using the panel's current darkness,
    // which is dark here.
    s.settings.setAppIcon(AppIconChoice::sparkle);
    EXPECT_EQ(pixels(s.app.trayIcon()->icon()), pixels(AppResources::trayGlyph(AppIconChoice::sparkle, true)));
    // A tray that says nothing of its panel: the desktop's own light or dark decides.
    s.panel.dark.reset();
    // With panel.dark empty, checkStatusItemVisible re-reads the theme, so the expected glyph
    // follows whatever the test machine's desktop prefers.
    s.app.checkStatusItemVisible();
    const bool dark = Theme::shared().systemPrefersDark();
    EXPECT_EQ(pixels(s.app.trayIcon()->icon()), pixels(AppResources::trayGlyph(AppIconChoice::sparkle, dark)));
}

// A capture started while another is read: the progress pill leaves the screen before it is
// frozen (else it is captured and frozen there) and comes back while the reading runs on.
TEST(AppDelegate, TheProgressPillStepsAsideWhileTheScreensAreFrozen)
{
    Shell s;
    s.app.launch();
    ProgressHUD& progress = ProgressHUD::shared();
    // A zero delay shows the pill at once; hideOwnPanels and showOwnPanels then hide it and bring
    // it back.
    progress.begin(QStringLiteral("Reading table…"), 0);
    ASSERT_TRUE(waitFor([&] { return progress.panel() && progress.panel()->isVisible(); }));
    s.app.hideOwnPanels();
    EXPECT_FALSE(progress.panel()->isVisible());
    s.app.showOwnPanels();
    EXPECT_TRUE(progress.panel()->isVisible());

    // Due while the screens are frozen: it waits for the selection to end.
    progress.begin(QStringLiteral("Reading table…"), 0.05);
    s.app.hideOwnPanels();
    // The predicate never holds, so this is a 150 ms pause, long enough for the 0.05 s delay to
    // pass while the panels are hidden. The pill must still be hidden afterwards and appear only
    // on showOwnPanels.
    waitFor([] { return false; }, 150);
    ASSERT_NE(progress.panel(), nullptr);
    EXPECT_FALSE(progress.panel()->isVisible());
    s.app.showOwnPanels();
    EXPECT_TRUE(progress.panel()->isVisible());

    // Ended meanwhile: nothing comes back.
    s.app.hideOwnPanels();
    progress.end();
    s.app.showOwnPanels();
    // end() drops the panel itself, so showOwnPanels has nothing to bring back.
    EXPECT_EQ(progress.panel(), nullptr);
}

TEST(AppDelegate, WithoutATrayTheHintShowsAtMostOncePerDay)
{
    Shell s;
    s.app.launch();
    Log::Capture log;
    s.app.checkStatusItemVisible();
    EXPECT_TRUE(log.contains("Vantrel: status item hidden at"));
    ASSERT_NE(s.app.hint(), nullptr);
    EXPECT_TRUE(s.app.hint()->isVisible());
    // Showing the hint stores the time it was shown; the once-a-day check below is decided by that
    // time.
    EXPECT_TRUE(s.settings.notchHintLastShown());
    for (Appearance appearance : {Appearance::light, Appearance::dark}) {
        Theme::shared().setAppearance(appearance);
        s.app.hint()->update();
        const QImage card = s.app.hint()->grab().toImage();
        // The card keeps a width of 340 in both appearances.
        EXPECT_EQ(card.width(), 340);
        keep(card, appearance == Appearance::dark ? "no-tray-hint-dark" : "no-tray-hint-light");
    }
    // Appearance is shared across tests, so it is put back to following the system.
    Theme::shared().setAppearance(Appearance::system);

    NoTrayHint* first = s.app.hint();
    s.app.checkStatusItemVisible();
    EXPECT_EQ(s.app.hint(), first);  // within a day: not again

    // Backdating the last showing by a full day would let the hint appear again, so the disabled
    // flag alone must stop it. The 50 ms pause lets the first card's close be processed before the
    // check.
    s.settings.setNotchHintLastShown(QDateTime::currentDateTimeUtc().addSecs(-86400));
    s.settings.defaults().setBoolean("notchHintDisabled", true);
    first->close();
    waitFor([] { return false; }, 50);
    s.app.checkStatusItemVisible();
    EXPECT_EQ(s.app.hint(), nullptr);  // turned off for good
}

namespace {

// Both helpers find the taskbar window's rows by the object name "command". command returns null
// when no row has the title, and the test asserts against that.
QStringList commandTitles(const QWidget* window)
{
    QStringList titles;
    for (const QAbstractButton* row : window->findChildren<QAbstractButton*>(QStringLiteral("command")))
        titles << row->text();
    return titles;
}

QAbstractButton* command(const QWidget* window, const QString& title)
{
    for (QAbstractButton* row : window->findChildren<QAbstractButton*>(QStringLiteral("command")))
        if (row->text() == title)
            return row;
    return nullptr;
}

// The card's body is its first word-wrapping label; an empty string is returned if no label wraps.
QString cardBody(const NoTrayHint* card)
{
    for (const QLabel* label : card->findChildren<QLabel*>())
        if (label->wordWrap())
            return label->text();
    return {};
}

}  // namespace

// Without a tray the menu stays in the taskbar, in a window with the menu's commands; the
// card says so. A command runs once the window is back in the taskbar.
TEST(AppDelegate, WithoutATrayTheMenuStaysInTheTaskbar)
{
    Shell s;
    // Overriding the probes before launch makes the delegate see no tray but a running window
    // manager, which is the case that keeps a taskbar window.
    s.app.trayAvailable = [] { return false; };
    s.app.windowManagerRunning = [] { return true; };
    s.app.launch();
    TaskbarWindow* window = s.app.taskbarWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isKept());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isMinimized());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Vantrel"));
    EXPECT_EQ(commandTitles(window),
              (QStringList{"Capture Table", "Quick Capture", "Read Image from Clipboard", "Open Image…", "History…",
                           "Check for Updates…", "Send Feedback…", "Vantrel Help", "Show Welcome Again",
                           "About Vantrel", "Settings…", "Quit Vantrel"}));

    auto image = std::make_unique<QMimeData>();
    QImage pixels(40, 20, QImage::Format_RGB32);
    pixels.fill(Qt::white);
    image->setImageData(pixels);
    s.clipboard.setMimeData(std::move(image));
    // The image goes on the clipboard before present, so the Read Image command is already enabled
    // when the window shows.
    window->present();
    EXPECT_FALSE(window->isMinimized());
    QAbstractButton* read = command(window, QStringLiteral("Read Image from Clipboard"));
    ASSERT_NE(read, nullptr);
    ASSERT_TRUE(read->isEnabled());
    read->click();
    // Running a command minimises the window again. The result window made from the clipboard
    // image arrives later, hence the wait of up to 5 s.
    EXPECT_TRUE(window->isMinimized());
    EXPECT_TRUE(waitFor([&] { return s.app.windows().size() == 1; }, 5000));

    // Closed, it goes back to the taskbar rather than away.
    window->present();
    window->close();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isMinimized());

    s.app.checkStatusItemVisible();
    ASSERT_NE(s.app.hint(), nullptr);
    // bodyText(true) is the wording for a kept taskbar window, and the card must show exactly that
    // text.
    EXPECT_EQ(cardBody(s.app.hint()), NoTrayHint::bodyText(true));
    EXPECT_TRUE(cardBody(s.app.hint()).contains("Vantrel window on the taskbar"));
}

// The taskbar setting decides, as the settings page describes it.
TEST(AppDelegate, TheTaskbarSettingKeepsOrLetsGoOfTheWindow)
{
    // Each row holds the taskbar setting, whether a tray exists, whether a window manager runs,
    // and whether a kept, visible taskbar window is expected.
    const struct {
        DockIconMode mode;
        bool tray, windowManager, kept;
    } cases[] = {
        {DockIconMode::always, true, true, true},
        {DockIconMode::whileWindowOpen, true, true, false},
        {DockIconMode::whileWindowOpen, false, true, true},
        {DockIconMode::never, false, true, false},
        {DockIconMode::always, true, false, false},  // no window manager, so no taskbar
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << DockIconModeText::rawValue(c.mode).toStdString() << c.tray
                                        << c.windowManager);
        Shell s;
        // The probes capture the case by reference. Each Shell ends with its loop iteration, so
        // the probes never outlive the case.
        s.app.trayAvailable = [&] { return c.tray; };
        s.app.windowManagerRunning = [&] { return c.windowManager; };
        s.settings.setDockIcon(c.mode);
        s.app.launch();
        const TaskbarWindow* window = s.app.taskbarWindow();
        EXPECT_EQ(window && window->isKept() && window->isVisible(), c.kept);
    }

    // Changed while running: at once.
    Shell s;
    s.app.trayAvailable = [] { return true; };
    s.app.windowManagerRunning = [] { return true; };
    s.app.launch();
    // With a tray and the default setting, no taskbar window exists until the setting is changed.
    EXPECT_EQ(s.app.taskbarWindow(), nullptr);
    s.settings.setDockIcon(DockIconMode::always);
    ASSERT_NE(s.app.taskbarWindow(), nullptr);
    EXPECT_TRUE(s.app.taskbarWindow()->isVisible());
    s.settings.setDockIcon(DockIconMode::never);
    EXPECT_FALSE(s.app.taskbarWindow()->isVisible());
}

// Where no window stays in the taskbar, the card's own button opens the menu's commands.
TEST(AppDelegate, TheCardOpensTheMenuWhereNoneStaysInTheTaskbar)
{
    Shell s;
    s.settings.setDockIcon(DockIconMode::never);
    s.app.launch();
    s.app.checkStatusItemVisible();
    ASSERT_NE(s.app.hint(), nullptr);
    // With the setting at never, the card gets the bodyText(false) wording and an Open Menu button
    // instead.
    EXPECT_EQ(cardBody(s.app.hint()), NoTrayHint::bodyText(false));
    QPushButton* open = nullptr;
    for (QPushButton* button : s.app.hint()->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Open Menu"))
            open = button;
    ASSERT_NE(open, nullptr);
    open->click();
    TaskbarWindow* window = s.app.taskbarWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isMinimized());
    // Opened from the card, the window is shown but not kept, so closing it hides it rather than
    // minimising it.
    EXPECT_FALSE(window->isKept());
    window->close();
    EXPECT_FALSE(window->isVisible());
}

namespace {

// Cells hold "0" to "3" row by row, with no image and default confidence. The source name supplies
// the window title, which the test below expects as "Invoice · 2 × 2".
CaptureResult twoByTwo()
{
    CaptureResult result;
    VozudOzev::Table table;
    table.rows = 2;
    table.cols = 2;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
            VozudOzev::Cell cell;
            cell.row = r;
            cell.col = c;
            cell.text = std::to_string(r * 2 + c);
            table.cells.push_back(cell);
        }
    result.extraction.output.tables = {table};
    result.extraction.output.selectedTable = 0;
    result.sourceName = "Invoice.png";
    return result;
}

}  // namespace

TEST(AppDelegate, ResultWindowsAreTrackedAndCopyTheirTable)
{
    Shell s;
    QWidget* window = s.app.showResult(twoByTwo(), QStringLiteral("A notice"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Invoice · 2 × 2"));
    EXPECT_EQ(s.app.windows().size(), 1);
    auto* view = qobject_cast<ResultView*>(window);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->doc()->cell(KestrowEditor::CellPos(1, 1))->text, "3");
    view->copy();
    // Copy joins cells with tabs and rows with newlines, in row order.
    EXPECT_EQ(s.clipboard.data()->text(), QStringLiteral("0\t1\n2\t3"));
    keep(window->grab().toImage(), "result-window");
    window->close();
    // Closing removes the window from the delegate's list later, not at once, hence the wait.
    waitFor([&] { return s.app.windows().isEmpty(); }, 2000);
    EXPECT_TRUE(s.app.windows().isEmpty());
}

// An open result window shows a new flag threshold at once: its cells are marked afresh and
// the cells to check counted again, with no click in the window.
TEST(AppDelegate, OpenResultWindowsShowANewThresholdAtOnce)
{
    Shell s;
    CaptureResult result = twoByTwo();
    // Confidences become 0.5, 0.6, 0.7 and about 0.8 in cell order. The test expects three cells
    // counted at a threshold of 0.8, and only the 0.5 cell at 0.55.
    for (std::size_t i = 0; i < 4; ++i)
        result.extraction.output.tables[0].cells[i].confidence = 0.5 + 0.1 * double(i);  // 0.5 ... 0.8
    auto* view = qobject_cast<ResultView*>(s.app.showResult(result, std::nullopt));
    ASSERT_NE(view, nullptr);
    auto* toCheck = view->findChild<QPushButton*>(QStringLiteral("nextToCheck"));
    s.settings.setFlagThreshold(0.8);
    EXPECT_TRUE(toCheck->text().startsWith(QStringLiteral("3 cells to check"))) << toCheck->text().toStdString();
    s.settings.setFlagThreshold(0.55);
    EXPECT_TRUE(toCheck->text().startsWith(QStringLiteral("1 cells to check"))) << toCheck->text().toStdString();
    EXPECT_EQ(view->grid()->threshold(), 0.55);
    view->close();
}

// An open result window takes a new theme at once, chosen in Settings or the desktop's own.
TEST(AppDelegate, OpenResultWindowsFollowTheTheme)
{
    Shell s;
    Theme& theme = Theme::shared();
    // Appearance and the application palette are shared across tests; both are saved here and
    // restored at the end.
    const Appearance before = theme.appearance();
    const QPalette desktop = QApplication::palette();
    theme.setAppearance(Appearance::light);
    auto* view = qobject_cast<ResultView*>(s.app.showResult(twoByTwo(), std::nullopt));
    ASSERT_NE(view, nullptr);
    const auto toolbar = [&] {
        return view->findChild<QWidget*>(QStringLiteral("toolbar"))->palette().color(QPalette::Window);
    };
    EXPECT_EQ(toolbar(), Palette::light().bar);
    theme.setAppearance(Appearance::dark);
    EXPECT_TRUE(view->isDark());
    EXPECT_EQ(toolbar(), Palette::dark().bar);
    EXPECT_EQ(view->grid()->style().window, Palette::dark().window);

    // Following the desktop, which turns dark and light again by itself.
    theme.setAppearance(Appearance::system);
    QPalette night = desktop;
    night.setColor(QPalette::Window, QColor(30, 31, 34));
    QApplication::setPalette(night);
    // Setting a dark window colour simulates the desktop turning dark. The rest runs only when the
    // theme actually reports dark from that palette.
    if (theme.isDark()) {  // unless a settings portal says otherwise
        EXPECT_TRUE(view->isDark());
        QPalette day = desktop;
        day.setColor(QPalette::Window, QColor(246, 246, 246));
        QApplication::setPalette(day);
        EXPECT_FALSE(view->isDark());
        EXPECT_EQ(toolbar(), Palette::light().bar);
    }
    QApplication::setPalette(desktop);
    theme.setAppearance(before);
    view->close();
}

// The frame a result window is left with comes back in the next run, unless it no longer
// fits on a screen or was stored damaged.
TEST(AppDelegate, ResultWindowFrameIsKeptAcrossRuns)
{
    // The settings file lives in this directory, outside every Shell, so each Shell below reads
    // what the previous one wrote.
    QTemporaryDir kept;
    const QString path = kept.filePath("settings.conf");
    CaptureResult result;
    result.extraction.output.tables = {VozudOzev::Table{}};
    const QRect moved(40, 50, 700, 450);
    {
        // The first run moves a result window to a known frame and closes it, which stores that
        // frame.
        Shell run(path);
        QWidget* window = run.app.showResult(result, std::nullopt);
        window->setGeometry(moved);
        window->close();
    }
    struct Case {
        const char* name;
        std::optional<QString> stored;  // none: as the last run left it
        bool restored;
    };
    // Each stored value overwrites the setting before the window opens. Only the untouched value
    // is expected back; every other case falls back to the default size, centred.
    const Case cases[] = {
        {"as left", std::nullopt, true},
        {"off every screen", "5000 5000 700 450", false},
        {"cut by the screen's edge", "300 300 700 450", false},
        {"below the minimum", "10 10 300 200", false},
        {"damaged", "40 50 seven 450", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shell run(path);
        if (c.stored)
            run.settings.defaults().setString("frames/ResultWindow", *c.stored);
        QWidget* window = run.app.showResult(result, std::nullopt);
        if (c.restored) {
            EXPECT_EQ(window->geometry(), moved);
        } else {
            EXPECT_EQ(window->size(), QSize(900, 600));
            // Centred, give or take the frame the platform draws around it.
            const QPoint off = window->geometry().center() - window->screen()->availableGeometry().center();
            EXPECT_LE(off.manhattanLength(), 8) << off.x() << "," << off.y();
        }
        const QSize shown = window->size();
        window->close();
        // The frame shown is what the next run starts from: a damaged value does not stay.
        const auto stored = WindowFrames::parse(run.settings.defaults().string("frames/ResultWindow").value_or(""));
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->size(), shown);
    }
}

TEST(AppDelegate, ACaptureEntersTheHistoryAndComesBackFromTheRecentList)
{
    Shell s;
    s.app.launch();
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    int finished = 0;
    QObject::connect(&s.app.road(), &CaptureRoad::finished, [&] { ++finished; });
    CaptureRequest request;
    request.sourceName = QStringLiteral("Calc");
    // run feeds the image straight into the road with a source name, with no selection. With the
    // NoEngine the capture still finishes, enters history and opens one window.
    s.app.road().run(image, 1.0, request);
    ASSERT_TRUE(waitFor([&] { return finished == 1; }));
    ASSERT_EQ(s.history.items().size(), 1u);
    EXPECT_EQ(s.app.windows().size(), 1);

    s.app.refreshMenu();
    QAction* recent = nullptr;
    // The recent entry is found by its trimmed text, which is the source name; triggering it opens
    // the capture again as a second window.
    for (QAction* action : s.app.statusMenu().actions())
        if (action->text().trimmed() == QStringLiteral("Calc"))
            recent = action;
    ASSERT_NE(recent, nullptr);
    recent->trigger();
    EXPECT_EQ(s.app.windows().size(), 2);
}

// History's Copy copies in the user's copy mode, as the result window and a quick capture do.
TEST(AppDelegate, HistoryCopiesInTheCopyMode)
{
    Shell s;
    s.app.launch();
    CaptureResult capture = twoByTwo();
    capture.image = QImage(20, 10, QImage::Format_RGB32);
    s.history.add(capture, QStringLiteral("Calc"), QStringLiteral("B"));
    // Clipboard::normalizer is global: the original is saved here and restored after the cases, so
    // later tests get the real one.
    const auto normalizer = Clipboard::normalizer;
    Clipboard::normalizer = [](const VozudOzev::Table& t) {
        VozudOzev::Table out = t;
        for (VozudOzev::Cell& c : out.cells)
            c.text = "n" + c.text;
        return out;
    };
    QAction* history = nullptr;
    for (QAction* action : s.app.statusMenu().actions())
        if (action->text() == QStringLiteral("History…"))
            history = action;
    ASSERT_NE(history, nullptr);
    history->trigger();
    ASSERT_NE(s.app.historyWindow(), nullptr);
    const struct {
        const char* mode;
        const char* copied;
    } cases[] = {{"normalized", "n0\tn1\nn2\tn3"}, {"asShown", "0\t1\n2\t3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // The copy mode is read from settings at each copy, so changing it between calls switches
        // between normalised text (prefixed with "n") and the text as shown.
        s.settings.defaults().setString(QStringLiteral("copyMode"), QString::fromLatin1(c.mode));
        s.app.historyWindow()->view().copy(s.history.items().front().id);
        ASSERT_NE(s.clipboard.data(), nullptr);
        EXPECT_EQ(s.clipboard.data()->text(), QString::fromLatin1(c.copied));
    }
    Clipboard::normalizer = normalizer;
    s.app.historyWindow()->close();
}

TEST(AppDelegate, SettingsOpenOnceFromTheMenuAndOnATab)
{
    Shell s;
    s.app.launch();
    QAction* item = nullptr;
    for (QAction* action : s.app.statusMenu().actions())
        if (action->text() == QStringLiteral("Settings…"))
            item = action;
    ASSERT_NE(item, nullptr);
    // Ctrl+Comma is the shortcut attached to the Settings item.
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    EXPECT_EQ(s.app.settingsWindow(), nullptr);
    item->trigger();
    SettingsWindow* window = s.app.settingsWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->view().tab(), SettingsTab::general);
    // showSettings with a tab reuses the open window rather than making a second. After a close,
    // showSettings with no tab shows the same window on the tab it was left on.
    s.app.showSettings(SettingsTab::history);
    EXPECT_EQ(s.app.settingsWindow(), window);
    EXPECT_EQ(window->view().tab(), SettingsTab::history);
    window->close();
    s.app.showSettings();
    EXPECT_EQ(s.app.settingsWindow(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->view().tab(), SettingsTab::history);
}

TEST(AppDelegate, SettingsOpenAtTheFirstStartPastTheGuideAndOnReopen)
{
    {
        // At first start past onboarding, launch opens settings and records the app path. A second
        // launch with that path stored opens nothing until reopen, which opens settings on the
        // general tab.
        Shell s;
        s.settings.setOnboardingDone(true);
        s.app.launch();
        ASSERT_NE(s.app.settingsWindow(), nullptr);
        EXPECT_TRUE(s.app.settingsWindow()->isVisible());
        EXPECT_EQ(s.settings.defaults().string("gettingStartedShownPath"), CaptureConsent::appPath());
    }
    Shell s;
    s.settings.setOnboardingDone(true);
    s.settings.defaults().setString("gettingStartedShownPath", CaptureConsent::appPath());
    s.app.launch();
    EXPECT_EQ(s.app.settingsWindow(), nullptr);
    s.app.reopen();
    ASSERT_NE(s.app.settingsWindow(), nullptr);
    EXPECT_TRUE(s.app.settingsWindow()->isVisible());
    EXPECT_EQ(s.app.settingsWindow()->view().tab(), SettingsTab::general);
}

TEST(AppDelegate, ASelectionMostlyOverOurOwnGridIsRefused)
{
    Shell s;
    // Without a result window the window stacking is not even read.
    EXPECT_TRUE(s.app.allowsCapture(QRect(0, 0, 200, 200)));
    EXPECT_EQ(s.stacking.reads, 0);

    QWidget* window = s.app.showResult(twoByTwo(), std::nullopt);
    window->move(100, 80);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QWidget* grid = window->findChild<GridContainer*>()->tableView();
    const QRect onGrid(grid->mapToGlobal(QPoint(0, 0)), grid->size());
    const QRect beside(window->geometry().right() + 40, 80, 200, 150);
    // The stacking lists another window beside the result window, then the result window itself. A
    // region inset 5 px into the grid is refused with a toast after one read of the stacking.
    s.stacking.windows = {{1, beside}, {window->winId(), window->geometry()}};
    EXPECT_FALSE(s.app.allowsCapture(onGrid.adjusted(5, 5, -5, -5)));
    EXPECT_EQ(s.stacking.reads, 1);
    ASSERT_NE(Toast::current(), nullptr);
    EXPECT_EQ(Toast::current()->windowTitle(),
              QStringLiteral("That's Vantrel's own result. Select the original table instead."));
    EXPECT_TRUE(s.app.allowsCapture(beside));
    // Another program's window in front of the grid: its own table may be captured.
    s.stacking.windows.insert(s.stacking.windows.begin(), {2, onGrid});
    EXPECT_TRUE(s.app.allowsCapture(onGrid.adjusted(5, 5, -5, -5)));
    // A minimised result window shows no grid.
    s.stacking.windows.erase(s.stacking.windows.begin());
    // With that window removed again but the result window minimised, the grid no longer counts as
    // shown.
    window->showMinimized();
    EXPECT_TRUE(s.app.allowsCapture(onGrid.adjusted(5, 5, -5, -5)));
    window->close();
}

TEST(AppDelegate, MatchColumnsIsAWindowOfItsOwnThatClosesOnItsAnswer)
{
    Shell s;
    // askMapping opens a fixed-size window; record collects each answer together with whether it
    // came from closing.
    const VozudOzev::StitchTables::MappingRequest request{{"Item", "Qty"}, {"Item", "Price"}, {0, 1}, "Why"};
    std::vector<std::pair<std::optional<VozudOzev::StitchTables::Mapping>, bool>> answers;
    const auto record = [&](std::optional<VozudOzev::StitchTables::Mapping> m, bool closed) {
        answers.emplace_back(std::move(m), closed);
    };
    QPointer<QWidget> stitched = s.app.askMapping(request, record);
    ASSERT_NE(stitched, nullptr);
    EXPECT_EQ(stitched->windowTitle(), QStringLiteral("Match Columns"));
    EXPECT_EQ(stitched->size(), QSize(520, 420));
    EXPECT_EQ(stitched->minimumSize(), stitched->maximumSize());
    EXPECT_EQ(s.app.windows().size(), 1);
    // Clicking Stitch answers with the proposed mapping {0, 1} and closed false; closing a second
    // window answers with nothing and closed true. Both windows delete themselves, which QPointer
    // tracks here.
    stitched->findChild<QPushButton*>("stitchButton")->click();
    QPointer<QWidget> closed = s.app.askMapping(request, record);
    closed->close();
    ASSERT_TRUE(waitFor([&] { return !stitched && !closed; }, 2000));
    EXPECT_TRUE(s.app.windows().isEmpty());
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0], std::make_pair(std::optional(VozudOzev::StitchTables::Mapping{0, 1}), false));
    EXPECT_EQ(answers[1], std::make_pair(std::optional<VozudOzev::StitchTables::Mapping>(), true));
}
