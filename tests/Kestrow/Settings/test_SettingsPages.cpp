/*
 * Tests of the settings pages, each built on a SettingsHarness context so the user's own settings
 * are never touched. They check four things. Pickers, buttons and switches write AppSettings at
 * once. The language row asks for a restart only while the choice differs from the language at
 * launch. The launch-at-login switch shows the real registered state after a failure. The
 * recognition slider maps to a threshold from 0.5 to 0.99.
 */
#include "Kestrow/History/HistorySettingsSection.hpp"
#include "Kestrow/History/HistoryStore.hpp"
#include "Kestrow/Settings/GeneralPage.hpp"
#include "Kestrow/Settings/LaunchAtLoginToggle.hpp"
#include "Kestrow/Settings/RecognitionPage.hpp"
#include "Kestrow/Kit/SettingsRow.hpp"
#include "Kestrow/Settings/SettingsView.hpp"
#include "Kestrow/Settings/UpdatesSettingsSection.hpp"
#include "Kestrow/Kit/SettingsSwitch.hpp"
#include "Kestrow/Kit/Keycaps.hpp"
#include "tests/Kestrow/Settings/SettingsHarness.hpp"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>

using namespace Kestrow;

// A restart is pending exactly when the chosen language differs from the one at launch. Choosing
// system again after english still counts.
TEST(GeneralPage, LanguageChoiceAsksForARestartUntilSetBack)
{
    const struct {
        AppLanguage atLaunch;
        AppLanguage chosen;
        bool pending;
    } cases[] = {
        {AppLanguage::system, AppLanguage::vietnamese, true},
        {AppLanguage::system, AppLanguage::system, false},
        {AppLanguage::english, AppLanguage::system, true},
        {AppLanguage::vietnamese, AppLanguage::vietnamese, false},
        {AppLanguage::vietnamese, AppLanguage::english, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.atLaunch) << " -> " << int(c.chosen));
        TempDefaults temp;
        {
            Defaults d = temp.make();
            AppLanguageText::apply(c.atLaunch, d);
        }
        SettingsHarness h;
        // The harness supplies only the login item, the update controller and the relaunch
        // counter. The page's settings read the store holding the launch language just written.
        AppSettings settings(temp.make());
        SettingsContext context = h.context();
        SettingsContext mine{settings, context.loginItem, context.updates};
        mine.relaunch = context.relaunch;
        GeneralPage page(mine);
        QComboBox* picker = page.languagePicker();
        // Items 1 and 2 show each language's name in that language itself.
        EXPECT_EQ(picker->itemText(1), QStringLiteral("Tiếng Việt"));
        EXPECT_EQ(picker->itemText(2), QStringLiteral("English"));
        // Items are found by their data, the enum's int value, not by position.
        picker->setCurrentIndex(picker->findData(int(c.chosen)));
        EXPECT_EQ(settings.language(), c.chosen);
        // The choice is in the store right away, not only in memory.
        EXPECT_EQ(AppLanguageText::current(temp.make()), c.chosen);
        EXPECT_EQ(page.restartButton()->isHidden(), !c.pending);
        EXPECT_EQ(page.languageRow()->detail(), c.pending ? QStringLiteral("Restart Vantrel to switch the language.")
                                                          : QStringLiteral("English or Tiếng Việt."));
        // Only when a restart is pending is the button shown, and a click reaches the harness's
        // relaunch once.
        if (c.pending) {
            page.restartButton()->click();
            EXPECT_EQ(h.relaunches, 1);
        }
    }
}

TEST(GeneralPage, PickersWriteTheSettingsAndLinuxRowsSayWhatIsTrue)
{
    SettingsHarness h;
    GeneralPage page(h.context());
    page.themePicker()->setCurrentIndex(page.themePicker()->findData(int(Appearance::dark)));
    EXPECT_EQ(h.settings.appearance(), Appearance::dark);
    page.iconPicker()->setCurrentIndex(page.iconPicker()->findData(int(AppIconChoice::sparkle)));
    EXPECT_EQ(h.settings.appIcon(), AppIconChoice::sparkle);
    // A shortcut changed elsewhere shows here at once.
    h.settings.setCaptureShortcut({29, Shortcut::command | Shortcut::option});
    EXPECT_EQ(page.captureKeys()->keys(), (Shortcut{29, Shortcut::command | Shortcut::option}.keycaps()));
    // No row is about a Dock or a menu bar; the tray row tells whether a tray exists.
    for (SettingsRow* row : page.findChildren<SettingsRow*>()) {
        EXPECT_FALSE(row->title().contains("Dock")) << row->title().toStdString();
        EXPECT_FALSE(row->detail().contains("menu bar")) << row->detail().toStdString();
    }
    // trayDetail is a static text that depends only on whether a tray exists.
    EXPECT_NE(GeneralPage::trayDetail(true), GeneralPage::trayDetail(false));
    EXPECT_TRUE(GeneralPage::trayDetail(false).contains("no system tray"));
    // The harness's screenAccess answers true, so the row reads as allowed.
    EXPECT_EQ(page.screenRow()->detail(), QStringLiteral("Allowed. Vantrel can read the area you select."));
}

// The taskbar setting is on the page, and the tray row offers to show Vantrel there.
TEST(GeneralPage, TheTaskbarPickerAndButtonWriteTheSetting)
{
    SettingsHarness h;
    GeneralPage page(h.context());
    QComboBox* picker = page.taskbarPicker();
    ASSERT_NE(picker, nullptr);
    // The picker offers three modes, starting at whileWindowOpen.
    EXPECT_EQ(picker->count(), 3);
    EXPECT_EQ(picker->itemText(0), QStringLiteral("Always"));
    EXPECT_EQ(picker->currentData().toInt(), int(DockIconMode::whileWindowOpen));
    int changes = 0;
    h.settings.onDockIconChanged = [&] { ++changes; };
    picker->setCurrentIndex(picker->findData(int(DockIconMode::never)));
    EXPECT_EQ(h.settings.dockIcon(), DockIconMode::never);
    // The change notice fires once for a single pick.
    EXPECT_EQ(changes, 1);
    // The button is shown while the mode is not always.
    EXPECT_FALSE(page.showInTaskbarButton()->isHidden());
    // The button writes always, moves the picker to match and then hides itself.
    page.showInTaskbarButton()->click();
    EXPECT_EQ(h.settings.dockIcon(), DockIconMode::always);
    EXPECT_EQ(picker->currentData().toInt(), int(DockIconMode::always));
    EXPECT_TRUE(page.showInTaskbarButton()->isHidden());
}

TEST(LaunchAtLoginToggle, AlwaysShowsTheRealStateAndTheReasonForAFailure)
{
    FakeLoginItem fake;
    LaunchAtLoginToggle toggle(fake);
    EXPECT_FALSE(toggle.isChecked());
    // A failing enable leaves the switch off, with the failure as its tooltip.
    fake.failure = QStringLiteral("No autostart folder");
    toggle.click();
    EXPECT_FALSE(toggle.isChecked());
    EXPECT_EQ(toggle.toolTip(), QStringLiteral("No autostart folder"));
    fake.failure.reset();
    toggle.click();
    EXPECT_TRUE(toggle.isChecked());
    EXPECT_TRUE(toggle.toolTip().isEmpty());
    // When turning off fails, the entry stays registered, so the switch stays on.
    fake.failure = QStringLiteral("read-only");
    toggle.click();
    EXPECT_TRUE(toggle.isChecked()) << "still registered";

    // The real entry: a config folder that cannot hold one leaves the switch off, with the reason.
    QTemporaryDir dir;
    // A plain file sits where the config folder should be, so no entry can be created under it.
    const QString blocked = dir.path() + QStringLiteral("/config");
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The executable path holds a space, a dollar sign and double quotes.
    XdgLoginItem item(blocked, dir.path() + QStringLiteral("/my $apps/\"v\"/vantrel"));
    LaunchAtLoginToggle real(item);
    real.click();
    EXPECT_FALSE(real.isChecked());
    EXPECT_FALSE(real.toolTip().isEmpty());
    // With a usable folder the entry is written and then removed even for that path; turning off
    // deletes the entry file.
    XdgLoginItem good(dir.path() + QStringLiteral("/ok"), dir.path() + QStringLiteral("/my $apps/\"v\"/vantrel"));
    LaunchAtLoginToggle works(good);
    works.click();
    EXPECT_TRUE(works.isChecked());
    EXPECT_TRUE(good.isEnabled());
    works.click();
    EXPECT_FALSE(works.isChecked());
    EXPECT_FALSE(QFile::exists(good.entryPath()));
}

TEST(RecognitionPage, SliderShowsTwoDecimalsAndOpeningNeverWrites)
{
    // The slider's value is the threshold times 1000.
    const struct {
        const char* name;
        std::optional<double> stored;
        const char* label;
        int slider;
    } cases[] = {
        {"default", std::nullopt, "0.80", 800},
        {"lowest", 0.5, "0.50", 500},
        {"highest", 0.99, "0.99", 990},
        {"below the range", 0.3, "0.30", 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDefaults temp;
        if (c.stored) {
            Defaults d = temp.make();
            d.setNumber("flagThreshold", *c.stored);
        }
        AppSettings settings(temp.make());
        RecognitionPage page(settings, {});
        page.show();
        EXPECT_EQ(page.valueLabel()->text(), c.label);
        EXPECT_EQ(page.slider()->value(), c.slider);
        // Opening and showing the page leaves the store as it was: still empty for the default
        // case, and not clamped for 0.3.
        EXPECT_EQ(temp.make().number("flagThreshold"), c.stored);
    }
    TempDefaults temp;
    AppSettings settings(temp.make());
    RecognitionPage page(settings, {});
    // Out-of-range values clamp to the slider's ends: 0 gives 500, so 0.5, and 2000 gives 990, so
    // 0.99.
    page.slider()->setValue(0);
    EXPECT_DOUBLE_EQ(settings.flagThreshold(), 0.5);
    page.slider()->setValue(2000);
    EXPECT_DOUBLE_EQ(settings.flagThreshold(), 0.99);
    // 723 is stored in full as 0.723, while the label rounds it to two decimals, "0.72".
    page.slider()->setValue(723);
    EXPECT_DOUBLE_EQ(settings.flagThreshold(), 0.723);
    EXPECT_EQ(page.valueLabel()->text(), "0.72");
    // With no update host the network row says the app never goes online. With one, the row names
    // that host.
    EXPECT_TRUE(page.networkRow()->detail().contains("never goes online"));
    EXPECT_TRUE(RecognitionPage(settings, "updates.vantrel.org").networkRow()->detail().contains("updates.vantrel.org"));
}

TEST(UpdatesSettingsSection, UnconfiguredBuildSaysSoAndDisablesEverything)
{
    // The harness builds the update controller with an empty configuration, so every control in
    // the section is off.
    SettingsHarness h;
    UpdatesSettingsSection section(h.updates);
    EXPECT_EQ(section.row()->detail(), QStringLiteral("Updates aren't set up in this build."));
    EXPECT_FALSE(section.checkNow()->isEnabled());
    EXPECT_FALSE(section.automatic()->isEnabled());
    EXPECT_FALSE(section.automatic()->isChecked());
}

TEST(SettingsView, HistoryTabHoldsTheHistorySettingsWithShowHistory)
{
    SettingsHarness h;
    QTemporaryDir dir;
    // The history store gets its own Defaults file in the temporary folder.
    Defaults store_defaults = Defaults::atPath(dir.path() + "/h.ini");
    HistoryStore store(dir.path() + "/History", &store_defaults);
    int shown = 0;
    SettingsContext context = h.context();
    context.history = &store;
    context.showHistory = [&] { ++shown; };
    SettingsView view(context);
    auto* section = qobject_cast<HistorySettingsSection*>(view.page(SettingsTab::history));
    ASSERT_NE(section, nullptr);
    // The button and the switch are found by their object names.
    auto* button = section->findChild<QPushButton*>("showHistory");
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_EQ(shown, 1);
    EXPECT_NE(section->findChild<SettingsSwitch*>("enabled"), nullptr);
}
