/*
 * Builds the General settings page from SettingsGroup rows and keeps its controls in step with
 * AppSettings. Each control writes through an AppSettings setter as soon as the user changes it.
 * AppSettings::changed then calls refresh(), which sets every picker under a QSignalBlocker, so
 * showing a stored value never writes it back. Screen access is not a setting: pollScreenAccess()
 * re-reads it on construction, on every show and once a second from poll_ while the page is
 * visible. SettingsContext callbacks, when set, replace the platform checks and enable the Allow
 * and Restart buttons.
 */
#include "Kestrow/Settings/GeneralPage.hpp"

#include "Kestrow/Settings/LaunchAtLoginToggle.hpp"
#include "Kestrow/Kit/SettingsGroup.hpp"
#include "Kestrow/Kit/SettingsRow.hpp"
#include "Kestrow/Settings/UpdatesSettingsSection.hpp"
#include "Kestrow/Services/AppSettings.hpp"
#include "Kestrow/Kit/Keycaps.hpp"
#include "Kestrow/Services/PermissionFlow.hpp"
#include "Kestrow/Kit/ThemedButton.hpp"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSystemTrayIcon>
#include <QVBoxLayout>

namespace Kestrow {

namespace {

QComboBox* picker(const QString& name)
{
    auto* box = new QComboBox;
    box->setObjectName(name);
    // AdjustToContents with a fixed size policy makes the box exactly as wide as its longest item.
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return box;
}

// Values are matched by item data, not by index, so the order of items does not matter to callers.
void select(QComboBox* box, int value)
{
    // Blocking signals keeps currentIndexChanged from firing, so selecting the stored value does
    // not call a setter again. If the value is not listed, findData() returns -1 and the box shows
    // no selection.
    const QSignalBlocker block(box);
    box->setCurrentIndex(box->findData(value));
}

}  // namespace

GeneralPage::GeneralPage(SettingsContext context, QWidget* parent) : QWidget(parent), c_(std::move(context))
{
    AppSettings& s = c_.settings;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto* started = new SettingsGroup(tr("Getting started"), {}, this);
    // Read once here, so the tray row's text does not change later while the page exists.
    const bool tray = c_.trayAvailable ? c_.trayAvailable() : QSystemTrayIcon::isSystemTrayAvailable();
    showInTaskbar_ = new ThemedButton(tr("Show in Taskbar"), ThemedButton::Style::secondary);
    showInTaskbar_->setObjectName(QStringLiteral("showInTaskbar"));
    // After the setter runs, refresh() hides this button because the mode is then "always".
    connect(showInTaskbar_, &QPushButton::clicked, this, [this] { c_.settings.setDockIcon(DockIconMode::always); });
    trayRow_ = new SettingsRow(QStringLiteral("tray"), tr("Tray icon"), trayDetail(tray), showInTaskbar_);
    started->addRow(trayRow_);
    captureKeys_ = new Keycaps(s.captureShortcut().keycaps());
    started->addRow(new SettingsRow(QStringLiteral("capture"), tr("Capture a table"),
                                    tr("Select an area, review, then copy or export."), captureKeys_));
    quickKeys_ = new Keycaps(s.quickCaptureShortcut().keycaps());
    started->addRow(new SettingsRow(QStringLiteral("quick"), tr("Quick capture"),
                                    tr("Copies straight to the clipboard when no cell is flagged."), quickKeys_));
    // Without a request callback, allow_ stays null and the screen row gets no control;
    // pollScreenAccess() checks for null before touching it.
    if (c_.requestScreenAccess) {
        allow_ = new ThemedButton(tr("Allow…"), ThemedButton::Style::primary);
        allow_->setObjectName(QStringLiteral("allowScreen"));
        connect(allow_, &QPushButton::clicked, this, [this] { c_.requestScreenAccess(); });
    }
    // The symbol and detail given here are placeholders; pollScreenAccess() below sets both from
    // the real state.
    screenRow_ = new SettingsRow(QStringLiteral("checkcircle"), tr("Screen capture"), {}, allow_);
    started->addRow(screenRow_);
    column->addWidget(started);

    column->addWidget(makeAppearance());

    auto* system = new SettingsGroup(tr("System"), {}, this);
    login_ = new LaunchAtLoginToggle(c_.loginItem);
    login_->setObjectName(QStringLiteral("openAtLogin"));
    system->addRow(new SettingsRow(QStringLiteral("power"), tr("Open at login"),
                                   tr("Start Vantrel in the system tray when you log in."), login_));
    auto* languageControl = new QWidget;
    auto* line = new QHBoxLayout(languageControl);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    restart_ = new ThemedButton(tr("Restart Now"), ThemedButton::Style::secondary, languageControl);
    restart_->setObjectName(QStringLiteral("restartNow"));
    language_ = picker(QStringLiteral("language"));
    // The two languages are always named in their own language.
    language_->addItem(tr("Match System"), static_cast<int>(AppLanguage::system));
    language_->addItem(QStringLiteral("Tiếng Việt"), static_cast<int>(AppLanguage::vietnamese));
    language_->addItem(QStringLiteral("English"), static_cast<int>(AppLanguage::english));
    language_->setAccessibleName(tr("Language"));
    line->addWidget(restart_);
    line->addWidget(language_);
    languageRow_ = new SettingsRow(QStringLiteral("globe"), tr("Language"), {}, languageControl);
    system->addRow(languageRow_);
    column->addWidget(system);

    column->addWidget(new UpdatesSettingsSection(c_.updates, this));

    // Connected only after every item is added, because adding the first item to an empty box sets
    // index 0 and would otherwise write a language.
    connect(language_, &QComboBox::currentIndexChanged, this,
            [this] { c_.settings.setLanguage(static_cast<AppLanguage>(language_->currentData().toInt())); });
    connect(restart_, &QPushButton::clicked, this, [this] {
        if (c_.relaunch)
            c_.relaunch();
    });
    // The interval is set here, but the timer only starts in showEvent(), so a page that is never
    // shown never polls.
    connect(&poll_, &QTimer::timeout, this, &GeneralPage::pollScreenAccess);
    poll_.setInterval(1000);
    connect(&s, &AppSettings::changed, this, &GeneralPage::refresh);
    // Both run once so the page is correct before its first show.
    pollScreenAccess();
    refresh();
}

QWidget* GeneralPage::makeAppearance()
{
    auto* look = new SettingsGroup(tr("Appearance"), {}, this);
    theme_ = picker(QStringLiteral("theme"));
    for (Appearance a : {Appearance::system, Appearance::light, Appearance::dark})
        theme_->addItem(AppearanceText::label(a), static_cast<int>(a));
    theme_->setAccessibleName(tr("Theme"));
    look->addRow(new SettingsRow(QStringLiteral("theme"), tr("Theme"),
                                 tr("Follows the desktop by default; or always Light or Dark."), theme_));
    icon_ = picker(QStringLiteral("appIcon"));
    for (AppIconChoice i : {AppIconChoice::dark, AppIconChoice::light, AppIconChoice::sparkle})
        icon_->addItem(AppIconChoiceText::label(i), static_cast<int>(i));
    icon_->setAccessibleName(tr("App icon"));
    look->addRow(new SettingsRow(QStringLiteral("appicon"), tr("App icon"),
                                 tr("Used in the system tray and on Vantrel's windows."), icon_));
    taskbar_ = picker(QStringLiteral("taskbar"));
    for (DockIconMode m : {DockIconMode::always, DockIconMode::whileWindowOpen, DockIconMode::never})
        taskbar_->addItem(DockIconModeText::label(m), static_cast<int>(m));
    taskbar_->setAccessibleName(tr("Taskbar"));
    look->addRow(new SettingsRow(QStringLiteral("taskbar"), tr("Taskbar"),
                                 tr("Keeps a window with Vantrel's menu in the taskbar. “While a window is open” does "
                                    "so only on desktops without a system tray."),
                                 taskbar_));
    // As with the language box, connecting after the items are added keeps the initial index from
    // writing a setting.
    connect(theme_, &QComboBox::currentIndexChanged, this,
            [this] { c_.settings.setAppearance(static_cast<Appearance>(theme_->currentData().toInt())); });
    connect(icon_, &QComboBox::currentIndexChanged, this,
            [this] { c_.settings.setAppIcon(static_cast<AppIconChoice>(icon_->currentData().toInt())); });
    connect(taskbar_, &QComboBox::currentIndexChanged, this,
            [this] { c_.settings.setDockIcon(static_cast<DockIconMode>(taskbar_->currentData().toInt())); });
    return look;
}

QString GeneralPage::trayDetail(bool trayAvailable)
{
    if (trayAvailable)
        return tr("Vantrel lives in the system tray. If you can't find its icon there, use the shortcuts.");
    return tr("This desktop shows no system tray, so Vantrel has no icon there. Use the shortcuts to capture; its "
              "menu can stay in the taskbar (see Taskbar below).");
}

void GeneralPage::pollScreenAccess()
{
    // A context callback, when given, takes the place of ScreenAccess::preflight().
    granted_ = c_.screenAccess ? c_.screenAccess() : ScreenAccess::preflight();
    screenRow_->setSymbol(granted_ ? QStringLiteral("checkcircle") : QStringLiteral("lock"));
    screenRow_->setDetail(granted_ ? tr("Allowed. Vantrel can read the area you select.")
                                   : tr("Not allowed yet. Vantrel needs it to read the area you select."));
    if (allow_)
        allow_->setVisible(!granted_);
}

void GeneralPage::showEvent(QShowEvent* event)
{
    pollScreenAccess();
    // Open at login can change outside the application, so its state is read again on each show.
    login_->refresh();
    // The poll above already ran, so the first timed poll comes one second later.
    poll_.start();
    QWidget::showEvent(event);
}

void GeneralPage::hideEvent(QHideEvent* event)
{
    // Stopping here keeps a hidden page from polling in the background.
    poll_.stop();
    QWidget::hideEvent(event);
}

void GeneralPage::refresh()
{
    const AppSettings& s = c_.settings;
    captureKeys_->setKeys(s.captureShortcut().keycaps());
    quickKeys_->setKeys(s.quickCaptureShortcut().keycaps());
    select(theme_, static_cast<int>(s.appearance()));
    select(icon_, static_cast<int>(s.appIcon()));
    select(taskbar_, static_cast<int>(s.dockIcon()));
    // The button only makes sense while the taskbar mode is something other than "always".
    showInTaskbar_->setVisible(s.dockIcon() != DockIconMode::always);
    select(language_, static_cast<int>(s.language()));
    // The setting can differ from the language the process started with. For example, starting in
    // English and then picking Tiếng Việt makes pending true; picking English again clears it.
    const bool pending = AppLanguageText::rawValue(s.language()) != AppLanguageText::rawValue(s.languageAtLaunch());
    languageRow_->setDetail(pending ? tr("Restart Vantrel to switch the language.") : tr("English or Tiếng Việt."));
    // The Restart button also needs a relaunch callback; without one, only the detail text asks
    // for a restart.
    restart_->setVisible(pending && c_.relaunch);
}

}  // namespace Kestrow
