/*
 * Checks the settings window and the parts it is built from. It checks the title, the minimum size
 * and how present() picks and keeps tabs. It checks the width and centring of the page column, and
 * when a saved frame is restored. It also checks how SettingsGroup counts the hairlines between
 * visible rows, and that SettingsRow wraps a long detail. Last, it checks how AppTranslator picks
 * a language and which catalogue strings it installs. Each test makes its own SettingsHarness, and
 * the window reads its context and frames from it.
 */
#include "Kestrow/Kit/SettingsGroup.hpp"
#include "Kestrow/Kit/SettingsRow.hpp"
#include "Kestrow/Settings/SettingsTabButton.hpp"
#include "Kestrow/Settings/SettingsView.hpp"
#include "Kestrow/Settings/SettingsWindow.hpp"
#include "Kestrow/Services/AppTranslator.hpp"
#include "Kestrow/Services/WindowFrames.hpp"
#include "tests/Kestrow/Settings/SettingsHarness.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QScrollArea>
#include <QTranslator>
#include <QVBoxLayout>

using namespace Kestrow;

TEST(SettingsWindow, OpensOnGeneralAndSwitchesTabsInPlace)
{
    SettingsHarness h;
    SettingsWindow window(h.context(), h.frames);
    EXPECT_EQ(window.windowTitle(), "Settings");
    // 620 × 580 is also the size a window falls back to when a saved frame is rejected.
    EXPECT_EQ(window.minimumSize(), QSize(620, 580));
    // A first present() with no tab opens on the general tab.
    window.present();
    SettingsView& view = window.view();
    EXPECT_EQ(view.tab(), SettingsTab::general);
    QStringList titles;
    // The buttons are read in the order of SettingsTabText::all, so this order must match the tab
    // row.
    for (SettingsTab tab : SettingsTabText::all)
        titles << view.button(tab)->text();
    EXPECT_EQ(titles, (QStringList{"General", "Shortcuts", "Recognition", "History"}));

    // Asking for a tab while open switches at once; no tab keeps the current one.
    window.present(SettingsTab::history);
    EXPECT_EQ(view.tab(), SettingsTab::history);
    EXPECT_TRUE(view.page(SettingsTab::history)->isVisible());
    EXPECT_FALSE(view.page(SettingsTab::general)->isVisible());
    EXPECT_TRUE(view.button(SettingsTab::history)->isChecked());
    // Closing and presenting again with no tab keeps the history tab; closing does not reset it.
    window.close();
    window.present();
    EXPECT_EQ(view.tab(), SettingsTab::history);
    // A click on a tab button switches tabs and unchecks the button that was checked, so only one
    // stays checked.
    view.button(SettingsTab::shortcuts)->click();
    EXPECT_EQ(view.tab(), SettingsTab::shortcuts);
    EXPECT_FALSE(view.button(SettingsTab::history)->isChecked());

    // Each tab's raw value must map back to the same tab.
    for (SettingsTab tab : SettingsTabText::all)
        EXPECT_EQ(SettingsTabText::fromRawValue(SettingsTabText::rawValue(tab)), tab);
    // The shown title "General" is not a raw value, so raw values and English titles are kept
    // apart.
    EXPECT_EQ(SettingsTabText::fromRawValue("General"), std::nullopt);
}

TEST(SettingsWindow, PageColumnIsAtMost820WideAndCentred)
{
    SettingsHarness h;
    SettingsWindow window(h.context(), h.frames);
    window.present();
    // At 620 the column takes all the viewport can give, so the min() below allows for a viewport
    // narrower than the window. At 1200 it stops at 820.
    const struct { int width; int column; } cases[] = {{620, 620}, {1200, 820}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        window.resize(c.width, 600);
        // Lets the layout apply the resize before anything is measured.
        QCoreApplication::processEvents();
        auto* column = window.findChild<QWidget*>("pageColumn");
        const int viewport = window.view().scrollArea()->viewport()->width();
        EXPECT_EQ(column->width(), std::min(c.column, viewport));
        // Centred to within a pixel. For example, a 1180 viewport with an 820 column puts x at 180
        // and the centre at 590.
        EXPECT_NEAR(column->x() + column->width() / 2, viewport / 2, 1);
    }
}

TEST(SettingsWindow, SavedFrameIsUsedOnlyWhenItFitsAScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char* name;
        QRect saved;
        bool used;
    } cases[] = {
        {"fits", QRect(screen.x() + 10, screen.y() + 10, 640, 590), true},
        {"smaller than the minimum", QRect(screen.x() + 10, screen.y() + 10, 600, 590), false},
        {"off every screen", QRect(screen.right() + 100, screen.y(), 640, 590), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh harness for each case, so a frame stored by one case cannot reach the next.
        SettingsHarness h;
        {
            // The frame a closed window left behind.
            SettingsWindow first(h.context(), h.frames);
            first.present();
            first.setGeometry(c.saved);
            first.close();
        }
        // Writes c.saved under the window's key, so the second window reads exactly this frame
        // whatever the first close stored.
        h.frames.setString(WindowFrames::key("SettingsWindow"), WindowFrames::format(c.saved));
        SettingsWindow second(h.context(), h.frames);
        second.present();
        EXPECT_EQ(second.geometry() == c.saved, c.used);
        // A rejected frame gives the minimum size, not a clipped version of the saved one.
        EXPECT_EQ(second.size(), c.used ? c.saved.size() : QSize(620, 580));
    }
}

TEST(SettingsGroup, HairlinesOnlyBetweenVisibleRows)
{
    // A hidden value of -1 hides nothing. n visible rows give n - 1 dividers, and hiding the
    // first, middle or last of three leaves one.
    const struct { int rows; int hidden; int dividers; } cases[] = {
        {0, -1, 0}, {1, -1, 0}, {3, -1, 2}, {3, 1, 1}, {3, 0, 1}, {3, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, hidden " << c.hidden);
        // With an empty title, the group must make no groupTitle label.
        SettingsGroup group({}, {});
        for (int i = 0; i < c.rows; ++i)
            group.addRow(new SettingsRow("gear", QString::number(i), {}, nullptr));
        if (c.hidden >= 0)
            group.rows()[c.hidden]->hide();
        EXPECT_EQ(group.visibleDividers(), c.dividers);
        EXPECT_EQ(group.findChildren<QLabel*>("groupTitle").size(), 0);
    }
}

TEST(SettingsRow, LongDetailWrapsAndMakesTheRowTaller)
{
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    auto* shortRow = new SettingsRow("gear", "Title", "Short.", new QLabel("control"));
    auto* longRow = new SettingsRow("gear", "Title", QString("A detail that goes on and on. ").repeated(12),
                                    new QLabel("control"));
    layout->addWidget(shortRow);
    layout->addWidget(longRow);
    // A fixed 420 width forces the long detail onto several lines.
    host.setFixedWidth(420);
    host.show();
    QCoreApplication::processEvents();
    // The 20-pixel margin asks for at least one extra wrapped line, not just rounding.
    EXPECT_GT(longRow->height(), shortRow->height() + 20);
    // The control stays centred on the taller row.
    const QWidget* control = longRow->control();
    EXPECT_NEAR(control->geometry().center().y(), longRow->height() / 2, 2);
}

TEST(AppTranslator, ChoosesTheLanguageAndLoadsTheVietnameseCatalogue)
{
    const struct {
        AppLanguage choice;
        QStringList desktop;
        const char* language;
    } cases[] = {
        {AppLanguage::vietnamese, {"en-US"}, "vi"},
        {AppLanguage::english, {"vi-VN"}, "en"},
        {AppLanguage::system, {"vi-VN", "en-US"}, "vi"},
        {AppLanguage::system, {"de-DE", "vi"}, "vi"},
        {AppLanguage::system, {"fr_FR", "en_GB"}, "en"},
        {AppLanguage::system, {"de-DE"}, "en"},
        {AppLanguage::system, {}, "en"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppTranslator::languageFor(c.choice, c.desktop), c.language) << c.desktop.join(',').toStdString();

    QTranslator translator;
    // ASSERT, because every check below needs the Vietnamese catalogue loaded.
    ASSERT_TRUE(AppTranslator::install(translator, AppLanguage::vietnamese));
    SettingsHarness h;
    {
        SettingsWindow window(h.context(), h.frames);
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Cài đặt"));
        EXPECT_EQ(window.view().button(SettingsTab::shortcuts)->text(), QStringLiteral("Phím tắt"));
    }
    const auto counted = [](int n) {
        // Passing n picks the plural form the catalogue gives for that count.
        return QCoreApplication::translate("Kestrow::ResultView", "%n cells to check", nullptr, n);
    };
    EXPECT_EQ(counted(1), QStringLiteral("1 ô cần kiểm tra"));
    // Removed before the same QTranslator object is loaded with the English catalogue.
    QCoreApplication::removeTranslator(&translator);
    // English counts too: one cell, not "1 cells".
    ASSERT_TRUE(AppTranslator::install(translator, AppLanguage::english));
    EXPECT_EQ(counted(1), QStringLiteral("1 cell to check"));
    EXPECT_EQ(counted(3), QStringLiteral("3 cells to check"));
    EXPECT_EQ(QCoreApplication::translate("Stitching", "Added %n rows", nullptr, 1), QStringLiteral("Added 1 row"));
    // Removed again so later tests in this process see untranslated text.
    QCoreApplication::removeTranslator(&translator);
}
