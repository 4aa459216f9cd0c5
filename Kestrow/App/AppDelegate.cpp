/*
 * Runs the tray application: it builds the tray icon and its menu, the global shortcuts and the
 * capture road, and opens the windows the user reaches from them. The road is wired to adapters
 * that call back into this delegate for result windows, mapping questions, own-window checks and
 * busy state. Windows made on demand are held in QPointer fields, the open-window list or the
 * shell-window registry, so a deleted window reads null and the destructor can delete whatever is
 * still alive. Callbacks handed to longer-lived windows and services hold a QPointer to the
 * delegate and do nothing once it is gone.
 */
#include "Kestrow/App/AppDelegate.hpp"

#include "Kestrow/App/AppCaptureDestination.hpp"
#include "Kestrow/App/AppCaptureFeedback.hpp"
#include "Kestrow/App/AppCapturePolicy.hpp"
#include "Kestrow/Capture/DesktopCaptureScreen.hpp"

#include "Kestrow/Capture/CaptureConsent.hpp"
#include "Kestrow/Help/AboutView.hpp"
#include "Kestrow/Help/HelpView.hpp"
#include "Kestrow/Help/LicensesView.hpp"
#include "Kestrow/Help/OnboardingView.hpp"
#include "Kestrow/Help/SampleTable.hpp"
#include "Kestrow/Help/SampleTableView.hpp"
#include "Kestrow/Capture/OwnResultLayers.hpp"
#include "Kestrow/Feedback/FeedbackSender.hpp"
#include "Kestrow/Feedback/FeedbackWindow.hpp"
#include "Kestrow/Feedback/XdgEmailHandoff.hpp"
#include "Kestrow/History/HistoryStore.hpp"
#include "Kestrow/History/HistoryView.hpp"
#include "Kestrow/History/HistoryWindow.hpp"
#include "Kestrow/History/RecentCaptures.hpp"
#include "Kestrow/Platform/LoginItem.hpp"
#include "Kestrow/Platform/TrayPanel.hpp"
#include "Kestrow/Platform/X11Desktop.hpp"
#include "Kestrow/Result/ColumnMappingView.hpp"
#include "Kestrow/Result/ResultWindow.hpp"
#include "Kestrow/Settings/SettingsWindow.hpp"
#include "Kestrow/Settings/UpdateController.hpp"
#include "Kestrow/Services/ResultTitle.hpp"
#include "Kestrow/Kit/Theme.hpp"
#include "Kestrow/Kit/Palette.hpp"
#include "Kestrow/Services/WindowShortcuts.hpp"
#include "Kestrow/Services/Windows.hpp"
#include "Kestrow/Services/WindowFrames.hpp"
#include "Kestrow/Kit/WindowSpec.hpp"
#include "Kestrow/Kit/AppResources.hpp"
#include "Kestrow/Services/Log.hpp"
#include "Kestrow/Kit/HUDPill.hpp"
#include "Kestrow/App/NoTrayHint.hpp"
#include "Kestrow/Services/PermissionFlow.hpp"
#include "Kestrow/Kit/ProgressHUD.hpp"
#include "Kestrow/Kit/Toast.hpp"
#include "Kestrow/Services/TrustWiring.hpp"
#include "Kestrow/Services/TaskbarWindow.hpp"
#include "Kestrow/Services/Clipboard.hpp"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QFileDialog>
#include <QImageReader>
#include <QProcess>
#include <QScreen>
#include <QTimer>

#include <set>

namespace Kestrow {

namespace {

// Formats a rectangle for the log: QRect(10, 20, 300, 40) gives {{10, 20}, {300, 40}}.
QString rectText(const QRect& r)
{
    return QStringLiteral("{{%1, %2}, {%3, %4}}").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A menu symbol when the application has one by that name.
// A menu symbol drawn in the text colour of the theme in use when the menu paints, so it
// stays visible on a dark menu and greys out with a disabled item.
class ThemedSymbolEngine final : public QIconEngine {
public:
    explicit ThemedSymbolEngine(QString name) : name_(std::move(name)) {}
    // A clone keeps only the symbol name and stores no colour, so copies follow the theme too.
    QIconEngine* clone() const override { return new ThemedSymbolEngine(name_); }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        // The palette is read at paint time rather than at construction, which is what lets one
        // icon change colour when the theme changes.
        const Palette& p = Theme::shared().palette();
        return AppResources::symbol(name_, mode == QIcon::Disabled ? p.muted : p.ink).pixmap(size);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // The rectangle is in logical pixels, so its size is scaled by the device's pixel ratio: a
        // 16×16 rect at ratio 2 asks for a 32×32 pixmap and stays sharp.
        painter->drawPixmap(rect, pixmap(rect.size() * painter->device()->devicePixelRatio(), mode, state));
    }

private:
    QString name_;
};

QIcon menuSymbol(const QString& name)
{
    // An item whose name has no SVG resource gets an empty icon and shows its text alone.
    return QFile::exists(QStringLiteral(":/vantrel/Symbols/") + name + QStringLiteral(".svg"))
               ? QIcon(new ThemedSymbolEngine(name))
               : QIcon();
}

// Builds a file-dialog filter from every format the image reader supports: formats png and jpg
// give "Images (*.png *.jpg)".
QString imageFilter()
{
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return QObject::tr("Images (%1)").arg(patterns.join(u' '));
}

}  // namespace

AppDelegate::AppDelegate(Services services, QObject* parent)
    : QObject(parent), mailHandoff(std::make_unique<XdgEmailHandoff>()), s_(services)
{
    // Result windows are made through this member function object. showResult wraps whatever it
    // returns with delete-on-close, frame keeping and presentation.
    openResult = [this](const CaptureResult& result, const std::optional<QString>& notice) -> QWidget* {
        QPointer<AppDelegate> self(this);
        // Asks the road for a capture that continues from the table this window shows. The guard
        // drops the request if the delegate has gone while the window stayed open.
        auto captureNext = [self, result](const VozudOzev::Table& base) {
            if (self)
                self->road_->startCapture(CaptureRequest::nextPart(base, result));
        };
        // Each result window gets a freshly built environment.
        ResultView* view = ResultWindow::make(result, notice, captureNext, resultEnvironment());
        // An open window shows a new threshold and a new theme at once, the desktop's own too.
        connect(&s_.settings, &AppSettings::changed, view, &ResultView::refresh);
        connect(&Theme::shared(), &Theme::changed, view, [view] { view->setDark(Theme::shared().isDark()); });
        return view;
    };

    // The road is given references to these four parts, so they are made first.
    captureFeedback_ = std::make_unique<AppCaptureFeedback>(*this, s_.selector);
    captureDestination_ = std::make_unique<AppCaptureDestination>(*this, s_.history, s_.clipboard);
    capturePolicy_ = std::make_unique<AppCapturePolicy>(*this, s_.settings);
    captureScreen_ = std::make_unique<DesktopCaptureScreen>();
    road_ = std::make_unique<CaptureRoad>(
        s_.engine, s_.alerts, s_.clipboard,
        CaptureRoad::Parts{*captureFeedback_, *captureDestination_, *capturePolicy_, *captureScreen_});

    // The shell-window registry takes its own open-image and quit commands, with the same guard
    // that installWindowShortcuts uses.
    WindowCommands commands;
    commands.openImage = [self = QPointer<AppDelegate>(this)] {
        if (self)
            self->openImageAction();
    };
    commands.quit = [] { QCoreApplication::quit(); };
    shellWindows_ = std::make_unique<Windows>(std::move(commands));
}

AppDelegate::~AppDelegate()
{
    // Each QPointer reads null once its window has been deleted, for example a result window
    // closed with delete-on-close, and deleting null does nothing.
    if (hint_)
        delete hint_.data();
    delete taskbar_.data();
    for (const QPointer<QWidget>& window : windows_)
        delete window.data();
    delete historyWindow_.data();
    delete settingsWindow_.data();
    // The registry's single windows are deleted while the registry still exists to hand them out.
    for (const WindowKind kind : {WindowKind::onboarding, WindowKind::help, WindowKind::about, WindowKind::sample})
        delete shellWindows_->single(kind);
    delete licensesWindow_.data();
}

void AppDelegate::relaunch()
{
    // The shell sleeps a second and then execs this copy's path, passed as $0, so the new process
    // starts after this one has had time to quit.
    QProcess::startDetached(QStringLiteral("/bin/sh"),
                            {QStringLiteral("-c"), QStringLiteral("sleep 1; exec \"$0\""), CaptureConsent::appPath()});
    QApplication::quit();
}

SettingsWindow* AppDelegate::settingsWindow() const { return settingsWindow_.data(); }

void AppDelegate::showSettings(std::optional<SettingsTab> tab)
{
    // The settings window is built once and reused; later calls only present it on the requested
    // tab.
    if (!settingsWindow_) {
        // A login item from the services is used when one is given; otherwise one is made and
        // owned here, so it lives as long as the window.
        if (!s_.loginItem && !ownLoginItem_)
            ownLoginItem_ = std::make_unique<XdgLoginItem>();
        SettingsContext context{s_.settings, s_.loginItem ? *s_.loginItem : *ownLoginItem_,
                                s_.updates ? *s_.updates : UpdateController::shared()};
        context.history = s_.history;
        if (s_.history)
            context.showHistory = [self = QPointer<AppDelegate>(this)] {
                if (self)
                    self->historyAction();
            };
        context.relaunch = &AppDelegate::relaunch;
        settingsWindow_ = new SettingsWindow(std::move(context), s_.settings.defaults());
        installWindowShortcuts(settingsWindow_);
    }
    settingsWindow_->present(tab);
}

void AppDelegate::launch()
{
    // Attachments of earlier feedback were kept for the user until now.
    FeedbackContext::purgeStaleAttachments(FeedbackContext::attachmentRoot());
    // The appearance hook is optional and is only called when set.
    if (s_.settings.applyAppearance)
        s_.settings.applyAppearance(s_.settings.appearance());

    // The icon goes up first: the fonts, the window icon and the menu are made while the tray
    // takes it in, off the road to the icon.
    tray_ = new QSystemTrayIcon(this);
    applyTrayGlyph();
    // A desktop switching between light and dark usually switches its panel too.
    connect(&Theme::shared(), &Theme::changed, this, &AppDelegate::applyTrayGlyph);
    tray_->setToolTip(QStringLiteral("Vantrel"));
    // A left click opens the same menu, as a right click does.
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Only the Trigger reason, a plain click, is handled here; the context menu already covers
        // right clicks.
        if (reason == QSystemTrayIcon::Trigger)
            menu_->popup(QCursor::pos());
    });
    tray_->show();

    // Fonts are registered after the tray is shown, and their count only goes to the log.
    const int fonts = AppResources::registerFonts();
    Log::line(QStringLiteral("resources at %1, %2 fonts")
                  .arg(AppResources::installedRoot().value_or(QStringLiteral("(checkout)")))
                  .arg(fonts));
    QApplication::setWindowIcon(AppResources::appIcon(s_.settings.appIcon()));
    // Changing the icon in settings updates both the window icon and the tray glyph.
    s_.settings.onIconChanged = [self = QPointer<AppDelegate>(this)] {
        if (!self)
            return;
        QApplication::setWindowIcon(AppResources::appIcon(self->s_.settings.appIcon()));
        self->applyTrayGlyph();
    };
    // The menu must exist before updateTaskbarPresence, which returns early without one, and
    // before the tray takes it as its context menu.
    buildMenu();
    tray_->setContextMenu(menu_.get());
    s_.settings.onDockIconChanged = [self = QPointer<AppDelegate>(this)] {
        if (self)
            self->updateTaskbarPresence();
    };
    updateTaskbarPresence();

    registerHotkeys();
    // Global shortcuts are registered again whenever they change in settings.
    s_.settings.onShortcutsChanged = [self = QPointer<AppDelegate>(this)] {
        if (self)
            self->registerHotkeys();
    };
    // Waiting two seconds gives a tray that starts late a chance to show the icon before its
    // visibility is judged.
    QTimer::singleShot(2000, this, &AppDelegate::checkStatusItemVisible);
    s_.engine.preload();
    // Off the start-up road: the first capture finds the screens' reader and its windows ready.
    QTimer::singleShot(overlayPrepareDelayMs, this, [self = QPointer<AppDelegate>(this)] {
        // The step is skipped when a selection has already begun, so preparing never disturbs a
        // live selection.
        if (self && !self->s_.selector.isSelecting())
            self->s_.selector.prepareAhead();
    });
    TrustWiring::install();
    Log::line(QStringLiteral("launch — screen recording permission %1, onboarding %2")
                  .arg(ScreenAccess::preflight() ? QStringLiteral("granted") : QStringLiteral("missing"),
                       s_.settings.onboardingDone() ? QStringLiteral("done") : QStringLiteral("pending")));
    // A copy of the program that has not shown its getting-started page yet opens it.
    if (s_.settings.onboardingDone()) {
        // The check is keyed by program path: a copy at a new path opens the settings' general tab
        // once and records that path, and the same path never opens it again.
        const QString path = CaptureConsent::appPath();
        Defaults& defaults = s_.settings.defaults();
        if (defaults.string(QStringLiteral("gettingStartedShownPath")) != path) {
            defaults.setString(QStringLiteral("gettingStartedShownPath"), path);
            showSettings(SettingsTab::general);
        }
    }
    // A first run is greeted once; closing the window without finishing greets again next time.
    if (!s_.settings.onboardingDone())
        showOnboarding(false);
}

void AppDelegate::buildMenu()
{
    // Rebuilding replaces any earlier menu, and the item pointers below point into the new one.
    menu_ = std::make_unique<QMenu>();
    captureItem_ = menu_->addAction(menuSymbol(QStringLiteral("capture")), tr("Capture Table"));
    connect(captureItem_, &QAction::triggered, this, [this] { road_->startCapture(CaptureRequest::normal()); });
    quickItem_ = menu_->addAction(menuSymbol(QStringLiteral("quick")), tr("Quick Capture"));
    connect(quickItem_, &QAction::triggered, this, [this] { road_->startCapture(CaptureRequest::quick()); });
    clipboardItem_ =
        menu_->addAction(menuSymbol(QStringLiteral("clipboard")), tr("Read Image from Clipboard"));
    connect(clipboardItem_, &QAction::triggered, this, [this] { road_->clipboardAction(); });
    QAction* openImage = menu_->addAction(menuSymbol(QStringLiteral("image")), tr("Open Image…"));
    connect(openImage, &QAction::triggered, this, &AppDelegate::openImageAction);
    menu_->addSeparator();
    // This disabled header marks where RecentCaptures inserts the recent items on each refresh.
    recentHeader_ = menu_->addAction(tr("Recent"));
    recentHeader_->setEnabled(false);
    recentHeader_->setProperty("header", true);
    // The History item is added only when a history store exists.
    if (s_.history) {
        QAction* history = menu_->addAction(menuSymbol(QStringLiteral("history")), tr("History…"));
        // A widget shortcut shows the key in the menu without taking it globally; windows get
        // their own Ctrl+Y and Ctrl+, from installWindowShortcuts.
        history->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
        history->setShortcutContext(Qt::WidgetShortcut);
        connect(history, &QAction::triggered, this, &AppDelegate::historyAction);
    }
    menu_->addSeparator();
    // The update item comes from the given update controller or the shared one, the same choice
    // that showSettings makes.
    QAction* updates = (s_.updates ? *s_.updates : UpdateController::shared()).makeMenuItem(menu_.get());
    updates->setIcon(menuSymbol(QStringLiteral("updates")));
    menu_->addAction(updates);
    QAction* feedback = menu_->addAction(menuSymbol(QStringLiteral("feedback")), tr("Send Feedback…"));
    // The menu's feedback item opens a bug report with an empty context.
    connect(feedback, &QAction::triggered, this, [this] { showFeedback(FeedbackKind::bug, {}); });
    helpItem_ = menu_->addAction(menuSymbol(QStringLiteral("help")), tr("Vantrel Help"));
    helpItem_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Question));
    helpItem_->setShortcutContext(Qt::WidgetShortcut);
    connect(helpItem_, &QAction::triggered, this, [this] { showHelp(HelpTopic::start); });
    welcomeItem_ = menu_->addAction(menuSymbol(QStringLiteral("welcome")), tr("Show Welcome Again"));
    connect(welcomeItem_, &QAction::triggered, this, [this] { showOnboarding(true); });
    aboutItem_ = menu_->addAction(menuSymbol(QStringLiteral("info")), tr("About Vantrel"));
    connect(aboutItem_, &QAction::triggered, this, &AppDelegate::showAbout);
    QAction* settings = menu_->addAction(menuSymbol(QStringLiteral("gear")), tr("Settings…"));
    settings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    settings->setShortcutContext(Qt::WidgetShortcut);
    connect(settings, &QAction::triggered, this, [this] { showSettings(); });
    menu_->addSeparator();
    QAction* quit = menu_->addAction(tr("Quit Vantrel"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setShortcutContext(Qt::WidgetShortcut);
    connect(quit, &QAction::triggered, qApp, &QCoreApplication::quit);
    // Each opening of the menu refreshes the shortcut texts, the clipboard item and the recent
    // list.
    connect(menu_.get(), &QMenu::aboutToShow, this, &AppDelegate::refreshMenu);
    // Some tray hosts never say the menu is about to open; keep it current anyway.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &AppDelegate::refreshMenu);
    // The menu is refreshed once now, so its first showing is current even where no refresh signal
    // arrives.
    refreshMenu();
}

void AppDelegate::showShortcut(const Shortcut& shortcut, QAction* item)
{
    // The menu shows the global shortcut as text; the item itself never takes the key.
    QString title = item->text().section(u'\t', 0, 0);
    const QString key = Shortcut::keyName(shortcut.keyCode);
    // Only a key named by a single letter or digit is shown: key 2 appends a tab and the keycaps
    // joined by +, while a key named F5 leaves the title bare.
    if (key.size() == 1 && key[0].isLetterOrNumber())
        title += u'\t' + shortcut.keycaps().join(u'+');
    item->setText(title);
}

void AppDelegate::refreshMenu()
{
    showShortcut(s_.settings.captureShortcut(), captureItem_);
    showShortcut(s_.settings.quickCaptureShortcut(), quickItem_);
    // Reading from the clipboard is only offered while the clipboard holds an image.
    clipboardItem_->setEnabled(s_.clipboard.hasImage());
    if (!s_.history) {
        // With no history store, the Recent header is hidden.
        recentHeader_->setVisible(false);
    } else {
        RecentCaptures::rebuild(
            *menu_, *recentHeader_, recentItems_, *s_.history,
            [](const QString& source, const VozudOzev::Table* table) {
                // A table is copied into an optional for the title maker, and a null table passes
                // nullopt.
                return ResultTitle::make(source, table ? std::optional<VozudOzev::Table>(*table) : std::nullopt);
            },
            [this](const std::string& id) {
                // The capture may have been deleted since the menu was built.
                if (const HistoryItem* item = s_.history->find(id))
                    showResult(s_.history->captureResult(*item), std::nullopt);
            });
    }
    // The taskbar window mirrors the menu, so it is rebuilt along with it.
    if (taskbar_)
        taskbar_->rebuild();
}

bool AppDelegate::hasTray() const
{
    // When the availability hook is set, it answers instead of Qt's own check.
    return trayAvailable ? trayAvailable() : QSystemTrayIcon::isSystemTrayAvailable();
}

bool AppDelegate::keepsTaskbarWindow() const
{
    // Without a window manager there is no taskbar to stand in: the window would only
    // stand in the screen's corner.
    const bool managed = windowManagerRunning ? windowManagerRunning() : X11Desktop::windowManagerRunning();
    // The window is kept only when a window manager runs and TaskbarWindow wants it for the
    // dock-icon setting and tray availability.
    return managed && TaskbarWindow::wanted(s_.settings.dockIcon(), hasTray());
}

TaskbarWindow* AppDelegate::taskbarWindow() const { return taskbar_.data(); }

TaskbarWindow& AppDelegate::ensureTaskbarWindow()
{
    // The window is made on first use and shares the tray's menu, so refreshing when it asks for
    // its commands keeps both current.
    if (!taskbar_) {
        taskbar_ = new TaskbarWindow(*menu_);
        connect(taskbar_, &TaskbarWindow::aboutToShowCommands, this, &AppDelegate::refreshMenu);
        installWindowShortcuts(taskbar_);
    }
    return *taskbar_;
}

void AppDelegate::updateTaskbarPresence()
{
    if (!menu_)
        return;
    if (keepsTaskbarWindow()) {
        // A newly made or hidden window is shown minimized; a window the user already has open is
        // left as it is.
        const bool fresh = !taskbar_;
        TaskbarWindow& window = ensureTaskbarWindow();
        window.setKept(true);
        // In the taskbar, not in the way: the entry is there, the window opens when chosen.
        if (fresh || !window.isVisible())
            window.showMinimized();
        return;
    }
    // When no longer wanted, the window is unmarked and hidden only if minimized or not shown, so
    // an open window stays until the user closes it.
    if (!taskbar_)
        return;
    taskbar_->setKept(false);
    if (taskbar_->isMinimized() || !taskbar_->isVisible())
        taskbar_->hide();
}

void AppDelegate::showCommands()
{
    // Nothing can be offered before the menu exists.
    if (!menu_)
        return;
    TaskbarWindow& window = ensureTaskbarWindow();
    // The window may be made here even when it is not kept, as a route to the commands without a
    // tray.
    window.setKept(keepsTaskbarWindow());
    window.present();
}

void AppDelegate::historyAction()
{
    if (!s_.history)
        return;
    // The history window is made once. Its copy handler reads the copy mode on each copy, so a
    // changed preference applies without a new window.
    if (!historyWindow_) {
        historyWindow_ = new HistoryWindow(*s_.history, [this](const CaptureResult& result) {
            showResult(result, std::nullopt);
        });
        // Copied as the result window and a quick capture copy: in the user's copy mode.
        historyWindow_->view().setCopyHandler([this](const VozudOzev::Table& table) {
            Clipboard::copy(table, Clipboard::defaultCopyMode(s_.settings.defaults().string(QStringLiteral("copyMode"))),
                            s_.clipboard);
        });
        installWindowShortcuts(historyWindow_);
    }
    historyWindow_->present();
}

void AppDelegate::registerHotkeys()
{
    const Shortcut capture = s_.settings.captureShortcut();
    const Shortcut quick = s_.settings.quickCaptureShortcut();
    QPointer<AppDelegate> self(this);
    // Results come back in registration order: index 0 is the capture shortcut and index 1 is
    // quick capture. A missing entry counts as a failure.
    const std::vector<bool> ok = s_.hotkeys.registerAll({
        {capture, [self] { if (self) self->road_->startCapture(CaptureRequest::normal()); }},
        {quick, [self] { if (self) self->road_->startCapture(CaptureRequest::quick()); }},
    });
    const bool captureOk = ok.size() > 0 && ok[0];
    const bool quickOk = ok.size() > 1 && ok[1];
    if (!captureOk || !quickOk)
        Log::line(QStringLiteral("a global shortcut is already in use by another app"));
    std::set<ShortcutSlot> conflicts;
    if (!captureOk)
        conflicts.insert(ShortcutSlot::capture);
    // Two slots with the same shortcut mark quick capture as conflicting, even if both registered.
    if (!quickOk || capture == quick)
        conflicts.insert(ShortcutSlot::quickCapture);
    // Settings are written only when the set of conflicts has changed.
    if (conflicts != s_.settings.shortcutConflicts())
        s_.settings.setShortcutConflicts(conflicts);
}

void AppDelegate::checkStatusItemVisible()
{
    // A tray that came up after us (or went away) may change what stands for us, and where.
    applyTrayGlyph();
    updateTaskbarPresence();
    // The icon counts as visible only when it is shown and a tray hosts it.
    const bool visible = tray_ && tray_->isVisible() && hasTray();
    Log::line(QStringLiteral("status item %1 at %2")
                  .arg(visible ? QStringLiteral("visible") : QStringLiteral("hidden"),
                       rectText(tray_ ? tray_->geometry() : QRect())));
    if (visible)
        return;
    Defaults& defaults = s_.settings.defaults();
    // The user can turn this hint off for good from the hint itself.
    if (defaults.boolean(QStringLiteral("notchHintDisabled")).value_or(false))
        return;
    const std::optional<QDateTime> last = s_.settings.notchHintLastShown();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The hint shows at most once a day. Shown 3 hours ago gives 10800 seconds, under 86400, and
    // returns; a last time in the future gives a negative age and does not hold it back.
    if (last && last->secsTo(now) < 86400 && last->secsTo(now) >= 0)
        return;
    s_.settings.setNotchHintLastShown(now);
    // An earlier hint is deleted before a new one takes its place.
    if (hint_)
        delete hint_.data();
    // The hint is given the capture keys and whether a taskbar window is kept.
    hint_ = new NoTrayHint(s_.settings.captureShortcut().keycaps(), taskbar_ && taskbar_->isKept());
    connect(hint_, &NoTrayHint::openMenuRequested, this, &AppDelegate::showCommands);
    connect(hint_, &NoTrayHint::dontRemindRequested, this,
            [this] { s_.settings.defaults().setBoolean(QStringLiteral("notchHintDisabled"), true); });
    hint_->showOn(QGuiApplication::primaryScreen());
}

void AppDelegate::hideOwnPanels()
{
    // Only the progress pill comes back in showOwnPanels; the toast is dismissed and the hint
    // stays hidden.
    Toast::dismiss();
    if (hint_)
        hint_->hide();
    ProgressHUD::shared().suspend();
}

void AppDelegate::showOwnPanels()
{
    ProgressHUD::shared().resume();
}

void AppDelegate::setBusy(bool busy)
{
    busy_ = busy;
    applyTrayGlyph();
}

bool AppDelegate::darkPanel() const
{
    // The tray panel's answer for where the icon sits wins; with no panel, or no answer from it,
    // the system's dark preference decides.
    if (s_.trayPanel)
        if (const std::optional<bool> dark = s_.trayPanel->isDark(tray_ ? tray_->geometry() : QRect()))
            return *dark;
    return Theme::shared().systemPrefersDark();
}

void AppDelegate::applyTrayGlyph()
{
    if (!tray_)
        return;
    const QIcon glyph = AppResources::trayGlyph(s_.settings.appIcon(), darkPanel());
    // While busy, the tray shows the glyph's disabled 22-pixel rendering.
    tray_->setIcon(busy_ ? QIcon(glyph.pixmap(QSize(22, 22), QIcon::Disabled)) : glyph);
}

void AppDelegate::openImageAction()
{
    const QString path = QFileDialog::getOpenFileName(nullptr, tr("Open Image…"), QString(), imageFilter());
    // A cancelled dialog returns an empty path, and nothing is read.
    if (!path.isEmpty())
        road_->processFile(path);
}

QWidget* AppDelegate::showResult(const CaptureResult& result, const std::optional<QString>& notice)
{
    QWidget* window = openResult(result, notice);
    // When openResult returns no window, nothing is shown and null goes back to the caller.
    if (!window)
        return nullptr;
    // After the window closes and is deleted, its entry in the open-window list reads null.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The window's frame is kept in the stored defaults under the result window's spec.
    WindowFrames::keep(window, WindowSpec::of(WindowKind::result), s_.settings.defaults());
    present(window);
    return window;
}

bool AppDelegate::allowsCapture(const QRect& rect)
{
    // With no stacking source there is nothing to compare against, so any region is allowed.
    if (!s_.stacking)
        return true;
    // Measures how much of the selected grid lies over this application's own result windows.
    const double share = KestrowEditor::OwnResultGuard::gridShare(
        {double(rect.x()), double(rect.y()), double(rect.width()), double(rect.height())},
        OwnResultLayers::current(windows(), *s_.stacking));
    // Below refuseShare the capture goes on; at or above it the user hears a beep, sees a warning
    // and the capture is refused.
    if (share < KestrowEditor::OwnResultGuard::refuseShare)
        return true;
    QApplication::beep();
    AppCaptureFeedback::showToast(tr("That's Vantrel's own result. Select the original table instead."),
                                  ToastKind::warning);
    return false;
}

QWidget* AppDelegate::askMapping(const VozudOzev::StitchTables::MappingRequest& request,
                                 CaptureRoad::MappingAnswer answer)
{
    // The window closes itself before the answer goes on: a stitch may open the next window.
    auto window = std::make_shared<QPointer<QWidget>>();
    auto closeWindow = [window] {
        if (*window)
            (*window)->close();
    };
    // Accepting passes the mapping and cancelling passes nothing; both close the window first. The
    // third callback passes nothing with true and leaves the window open.
    auto* view = new ColumnMappingView(
        request,
        [closeWindow, answer](const VozudOzev::StitchTables::Mapping& mapping) {
            closeWindow();
            answer(mapping, false);
        },
        [closeWindow, answer] {
            closeWindow();
            answer(std::nullopt, false);
        },
        [answer] { answer(std::nullopt, true); });
    *window = view;
    const WindowSpec spec = WindowSpec::of(WindowKind::columnMapping);
    view->setWindowTitle(QCoreApplication::translate("Windows", spec.title));
    // The mapping window takes a fixed size from its spec.
    view->setFixedSize(spec.content);
    view->setAttribute(Qt::WA_DeleteOnClose);
    present(view);
    return view;
}

QWidget* AppDelegate::showFeedback(FeedbackKind kind, const FeedbackContext& context)
{
    // The sender is made on first use and reused for every later feedback window.
    if (!feedback_)
        feedback_ = std::make_unique<FeedbackSender>(*mailHandoff, s_.clipboard);
    QWidget* window = FeedbackWindow::make(kind, context, *feedback_);
    present(window);
    return window;
}

QList<QWidget*> AppDelegate::windows() const
{
    QList<QWidget*> open;
    // Windows that have been deleted drop out here, since their pointers read null.
    for (const QPointer<QWidget>& window : windows_)
        if (window)
            open.append(window.data());
    return open;
}

void AppDelegate::present(QWidget* window)
{
    installWindowShortcuts(window);
    // Every presented window is recorded for windows(), which reopen and allowsCapture read.
    windows_.append(window);
    window->show();
    window->raise();
    window->activateWindow();
}

void AppDelegate::installWindowShortcuts(QWidget* window)
{
    WindowCommands commands;
    commands.openImage = [self = QPointer<AppDelegate>(this)] {
        if (self)
            self->openImageAction();
    };
    commands.quit = [] { QCoreApplication::quit(); };
    WindowShortcuts::install(window, std::move(commands));
    // The action is parented to the window and goes with it; the WindowShortcut context makes
    // Ctrl+Y work anywhere in that window.
    auto* history = new QAction(window);
    history->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
    history->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(history, &QAction::triggered, window, [this] { historyAction(); });
    window->addAction(history);
    auto* settings = new QAction(window);
    settings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    settings->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(settings, &QAction::triggered, window, [this] { showSettings(); });
    window->addAction(settings);
}

ResultEnvironment AppDelegate::resultEnvironment()
{
    ResultEnvironment env;
    // The environment starts from the real services, with the clipboard and toast replaced by this
    // application's own.
    env.services = ResultServices::real();
    env.services.setClipboard = [this](std::unique_ptr<QMimeData> data) { s_.clipboard.setMimeData(std::move(data)); };
    env.services.toast = [](const QString& text) { Toast::show(text, ToastKind::success); };
    // Preferences are read at each call, so export follows the current copy mode, header mode and
    // threshold.
    env.preferences = [this] {
        ExportPreferences prefs;
        const Defaults& defaults = s_.settings.defaults();
        prefs.copyNormalized =
            Clipboard::defaultCopyMode(defaults.string(QStringLiteral("copyMode"))) == Clipboard::CopyMode::normalized;
        prefs.aiHeaderMode = Clipboard::aiHeaderMode(defaults.string(QStringLiteral("aiHeaderMode")));
        prefs.flagThreshold = s_.settings.flagThreshold();
        prefs.localeOverrides = Clipboard::xlsxOverrides;
        prefs.normalizer = Clipboard::normalizer;
        return prefs;
    };
    env.reanalyze = [](const VozudOzev::Table& table, double threshold) { return TrustWiring::reanalyze(table, threshold); };
    // The application's own history: a window may write back after the shell is gone.
    env.writeBack = [history = QPointer<HistoryStore>(s_.history)](const QUuid& id,
                                                                   const std::vector<VozudOzev::Table>& tables, int index) {
        // Once the store is gone, a write-back is dropped.
        if (history)
            history->update(id, tables, index);
    };
    env.historyItem = [history = QPointer<HistoryStore>(s_.history)](
                          const QUuid& id) -> std::optional<ResultEnvironment::HistoryItem> {
        // A missing store or an unknown id gives no item.
        const auto item = history ? history->item(id) : std::nullopt;
        if (!item)
            return std::nullopt;
        // The stored time point becomes milliseconds since the epoch and is read back as a UTC
        // QDateTime.
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(item->date.time_since_epoch()).count();
        return ResultEnvironment::HistoryItem{QString::fromStdString(item->sourceName),
                                              QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC)};
    };
    env.showHelp = [self = QPointer<AppDelegate>(this)] {
        if (self)
            self->showHelp(HelpTopic::reading);
    };
    env.reportMisread = [self = QPointer<AppDelegate>(this)](const QImage& image,
                                                            const std::optional<VozudOzev::Table>& table) {
        if (!self)
            return;
        FeedbackContext context;
        // Only a non-null image is attached to the report.
        if (!image.isNull())
            context.image = image;
        context.table = table;
        self->showFeedback(FeedbackKind::misreadTable, context);
    };
    // The theme is read once here; open windows follow later changes through the connection made
    // in openResult.
    env.dark = Theme::shared().isDark();
    return env;
}

void AppDelegate::reopen()
{
    // The most recently presented open window is raised first; the history window counts only when
    // no other window is open.
    QList<QWidget*> open = windows();
    if (open.isEmpty() && historyWindow_ && historyWindow_->isVisible())
        open.append(historyWindow_.data());
    if (!open.isEmpty()) {
        QWidget* last = open.last();
        last->showNormal();
        last->raise();
        last->activateWindow();
        return;
    }
    // After onboarding: a visible settings window, then history if it has items, otherwise the
    // settings' general tab. Before onboarding, the onboarding window opens.
    if (s_.settings.onboardingDone()) {
        if (settingsWindow_ && settingsWindow_->isVisible())
            settingsWindow_->present();
        else if (s_.history && !s_.history->items().empty())
            historyAction();
        else
            showSettings(SettingsTab::general);
        return;
    }
    showOnboarding(false);
}

void AppDelegate::showHelp(HelpTopic topic)
{
    QPointer<AppDelegate> self(this);
    // The factory goes to the registry, and each action it wires is guarded because the view may
    // outlive the delegate.
    shellWindows_->show(WindowKind::help, [this, self, topic] {
        HelpView::Actions actions;
        actions.openSampleTable = [self] {
            if (self)
                self->openSampleTable();
        };
        actions.showSettings = [self] {
            if (self)
                self->showSettings();
        };
        actions.showFeedback = [self] {
            if (self)
                self->showFeedback(FeedbackKind::bug, {});
        };
        return new HelpView(topic, s_.settings, std::move(actions));
    });
}

void AppDelegate::showAbout()
{
    QPointer<AppDelegate> self(this);
    shellWindows_->show(WindowKind::about, [this, self] {
        AboutView::Actions actions;
        actions.showHelp = [self] {
            if (self)
                self->showHelp(HelpTopic::start);
        };
        actions.showFeedback = [self] {
            if (self)
                self->showFeedback(FeedbackKind::bug, {});
        };
        actions.showLicenses = [self] {
            if (self)
                self->showLicenses();
        };
        // The About view shows the icon chosen in settings.
        return new AboutView(AppResources::appIcon(s_.settings.appIcon()), std::move(actions));
    });
}

void AppDelegate::showLicenses()
{
    // The licenses window is made once and reused; each call shows, raises and focuses it.
    if (!licensesWindow_) {
        licensesWindow_ = new LicensesView;
        licensesWindow_->setWindowTitle(tr("Third-Party Licenses"));
        licensesWindow_->setWindowIcon(QGuiApplication::windowIcon());
        licensesWindow_->resize(600, 520);
        installWindowShortcuts(licensesWindow_);
    }
    licensesWindow_->show();
    licensesWindow_->raise();
    licensesWindow_->activateWindow();
}

void AppDelegate::showOnboarding(bool fromStart)
{
    // When opened from the menu, the registry first forgets any earlier onboarding window.
    if (fromStart)
        shellWindows_->forget(WindowKind::onboarding);
    QPointer<AppDelegate> self(this);
    shellWindows_->show(WindowKind::onboarding, [this, self, fromStart] {
        OnboardingView::Actions actions;
        actions.onDone = [self] {
            if (!self)
                return;
            // Finishing also records this copy's path, so the next launch does not open the
            // getting-started settings again for it.
            self->s_.settings.setOnboardingDone(true);
            self->s_.settings.defaults().setString(QStringLiteral("gettingStartedShownPath"), CaptureConsent::appPath());
            self->shellWindows_->forget(WindowKind::onboarding);
        };
        actions.showHelp = [self] {
            if (self)
                self->showHelp(HelpTopic::start);
        };
        actions.openSampleTable = [self] {
            if (self)
                self->openSampleTable();
        };
        // The view is told whether screen access is granted and whether consent is still pending
        // for this copy's path.
        const bool pending = CaptureConsent::isPending(s_.settings.defaults(), CaptureConsent::appPath());
        return new OnboardingView(fromStart, s_.settings, std::move(actions), ScreenAccess::preflight(), pending);
    });
}

void AppDelegate::openSampleTable()
{
    QPointer<AppDelegate> self(this);
    QWidget* window = shellWindows_->show(WindowKind::sample, [this, self] {
        // The sample is captured for real: through the overlay and the whole capture road.
        auto* view = new SampleTableView(
            [self] {
                if (self)
                    self->road_->startCapture(CaptureRequest::normal());
            },
            s_.settings.captureShortcut().keycaps(), Theme::shared().isDark(), SampleTable::folder());
        // The shown shortcut and the theme follow later changes while the sample is open.
        connect(&s_.settings, &AppSettings::changed, view,
                [this, view] { view->setShortcutKeys(s_.settings.captureShortcut().keycaps()); });
        connect(&Theme::shared(), &Theme::changed, view, [view] { view->setDark(Theme::shared().isDark()); });
        return view;
    });
    Q_UNUSED(window);
}

QWidget* AppDelegate::onboardingWindow() const { return shellWindows_->single(WindowKind::onboarding); }
QWidget* AppDelegate::helpWindow() const { return shellWindows_->single(WindowKind::help); }
QWidget* AppDelegate::aboutWindow() const { return shellWindows_->single(WindowKind::about); }
// Returns null when the history window has not been made or has been deleted.
HistoryWindow* AppDelegate::historyWindow() const { return historyWindow_; }
QWidget* AppDelegate::sampleWindow() const { return shellWindows_->single(WindowKind::sample); }

}  // namespace Kestrow
