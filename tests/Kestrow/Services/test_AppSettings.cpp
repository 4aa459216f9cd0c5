/*
 * Checks AppSettings against a throwaway TempDefaults file, sometimes seeded first through
 * writeIni or a raw Defaults. Tests then read the getters, call the setters, or count the hooks
 * and the changed signal. Persistence is shown by letting one instance write and a second instance
 * on the same file read the values back. The Settings fixture clears applyAppearance on each
 * instance it makes, and only AppearanceIsApplied sets it.
 */
#include "Kestrow/Services/AppSettings.hpp"
#include "tests/Kestrow/TempDefaults.hpp"

#include <gtest/gtest.h>

#include <QFile>

#include <clocale>
#include <locale>
#include <memory>

using namespace Kestrow;

namespace {

// Replaces the file with body under a [General] header, the group Qt's INI format uses for
// ungrouped keys; on a failed open, ASSERT_TRUE returns from this helper, not from the calling
// test.
void writeIni(const QString& path, const QByteArray& body) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[General]\n" + body);
}

struct Settings : TempDefaults {
    // Shadows TempDefaults::make, so tests that want the bare Defaults must name it as
    // t.TempDefaults::make().
    std::unique_ptr<AppSettings> make() const {
        auto s = std::make_unique<AppSettings>(TempDefaults::make());
        // Cleared so that setAppearance, which calls this hook, reaches nothing outside the store
        // unless a test installs its own.
        s->applyAppearance = nullptr;
        return s;
    }
};

}  // namespace

TEST(AppSettings, FreshStoreGivesDefaultsAndWritesNothing) {
    Settings t;
    {
        AppSettings s(t.TempDefaults::make());
        s.applyAppearance = nullptr;
        EXPECT_EQ(s.appearance(), Appearance::system);
        EXPECT_EQ(s.captureShortcut(), (Shortcut{28, 0x1200}));
        EXPECT_EQ(s.quickCaptureShortcut(), (Shortcut{28, 0x1A00}));
        EXPECT_DOUBLE_EQ(s.flagThreshold(), 0.8);
        EXPECT_FALSE(s.onboardingDone());
        EXPECT_EQ(s.appIcon(), AppIconChoice::dark);
        EXPECT_EQ(s.dockIcon(), DockIconMode::whileWindowOpen);
        EXPECT_EQ(s.language(), AppLanguage::system);
        EXPECT_TRUE(s.shortcutConflicts().empty());
        EXPECT_FALSE(s.notchHintLastShown().has_value());
        // Flushes anything the instance may have stored, so an absent or empty file afterwards
        // shows that reading every default wrote nothing.
        s.defaults().sync();
    }
    EXPECT_FALSE(QFile::exists(t.path()) && QFile(t.path()).size() > 0);
}

// Every unreadable stored value falls back to its default.
TEST(AppSettings, UnreadableValuesFallBack) {
    // Each line breaks one key: an unknown or wrong-case word, trailing junk or nan in a number, a
    // shortcut without modifiers, a negative, quoted, fractional or 2^32 keyCode, a non-JSON byte
    // array, a language that isn't a JSON array, an empty array, or a known tag placed after an
    // unknown first one.
    const struct {
        const char* line;
    } cases[] = {
        {"dockIcon=sometimes"},
        {"appIcon=neon"},
        {"appearance=Dark"},
        {"flagThreshold=abc"},
        {"flagThreshold=0.8abc"},
        {"flagThreshold=nan"},
        {"onboardingDone=yes please"},
        {"captureShortcut=\"{\\\"keyCode\\\":28}\""},
        {"captureShortcut=\"{\\\"keyCode\\\":-1,\\\"modifiers\\\":4608}\""},
        {"captureShortcut=\"{\\\"keyCode\\\":\\\"28\\\",\\\"modifiers\\\":4608}\""},
        {"captureShortcut=\"{\\\"keyCode\\\":4294967296,\\\"modifiers\\\":4608}\""},
        {"captureShortcut=\"{\\\"keyCode\\\":28.5,\\\"modifiers\\\":4608}\""},
        {"captureShortcut=@ByteArray(not json)"},
        {"languages=fr"},
        {"languages=\"[\\\"fr-FR\\\",\\\"vi\\\"]\""},
        {"languages=\"[]\""},
        {"notchHintLastShown=yesterday"},
    };
    // Each case gets a fresh store, and every getter is checked rather than only the broken key's,
    // so one bad value must not disturb the others.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Settings t;
        writeIni(t.path(), QByteArray(c.line) + "\n");
        auto owned = t.make();
        AppSettings& s = *owned;
        EXPECT_EQ(s.appearance(), Appearance::system);
        EXPECT_EQ(s.captureShortcut(), Shortcut::defaultCapture());
        EXPECT_DOUBLE_EQ(s.flagThreshold(), 0.8);
        EXPECT_FALSE(s.onboardingDone());
        EXPECT_EQ(s.appIcon(), AppIconChoice::dark);
        EXPECT_EQ(s.dockIcon(), DockIconMode::whileWindowOpen);
        EXPECT_EQ(s.language(), AppLanguage::system);
        EXPECT_FALSE(s.notchHintLastShown().has_value());
    }
}

TEST(AppSettings, ReadsWhatItWrote) {
    Settings t;
    {
        auto owned = t.make();
        AppSettings& s = *owned;
        // This instance writes and is destroyed at the closing brace; everything below is read by
        // a second instance from the same file.
        s.setAppearance(Appearance::dark);
        s.setCaptureShortcut({38, Shortcut::command | Shortcut::shift});
        s.setQuickCaptureShortcut({39, Shortcut::option});
        s.setFlagThreshold(0.65);
        s.setOnboardingDone(true);
        s.setAppIcon(AppIconChoice::sparkle);
        s.setDockIcon(DockIconMode::never);
        s.setLanguage(AppLanguage::vietnamese);
        s.setNotchHintLastShown(QDateTime(QDate(2026, 3, 1), QTime(8, 30), Qt::UTC));
    }
    auto owned = t.make();
    AppSettings& s = *owned;
    EXPECT_EQ(s.appearance(), Appearance::dark);
    EXPECT_EQ(s.captureShortcut(), (Shortcut{38, 0x300}));
    EXPECT_EQ(s.quickCaptureShortcut(), (Shortcut{39, 0x800}));
    EXPECT_DOUBLE_EQ(s.flagThreshold(), 0.65);
    EXPECT_TRUE(s.onboardingDone());
    EXPECT_EQ(s.appIcon(), AppIconChoice::sparkle);
    EXPECT_EQ(s.dockIcon(), DockIconMode::never);
    EXPECT_EQ(s.language(), AppLanguage::vietnamese);
    ASSERT_TRUE(s.notchHintLastShown().has_value());
    EXPECT_EQ(*s.notchHintLastShown(), QDateTime(QDate(2026, 3, 1), QTime(8, 30), Qt::UTC));
    // Clearing the time removes the key rather than storing an empty value.
    s.setNotchHintLastShown(std::nullopt);
    EXPECT_FALSE(s.defaults().contains(QStringLiteral("notchHintLastShown")));
}

// The number is written in the C locale whatever the process locale says.
TEST(AppSettings, ThresholdIgnoresTheUserLocale) {
    // std::locale::global returns the old global locale, kept so it can be restored; the C++
    // locale is held at classic while the C library's LC_NUMERIC switches to German, which uses a
    // comma as the decimal separator.
    const std::locale before = std::locale::global(std::locale::classic());
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    Settings t;
    {
        auto owned = t.make();
        AppSettings& s = *owned;
        s.setFlagThreshold(0.75);
    }
    // A fresh instance reading back exactly 0.75 shows the number was stored with a dot.
    EXPECT_DOUBLE_EQ(t.make()->flagThreshold(), 0.75);
    // Restores both locales so later tests in the process don't run under German numbers.
    std::setlocale(LC_NUMERIC, "C");
    std::locale::global(before);
}

TEST(AppSettings, HooksFireEvenForAnEqualValue) {
    Settings t;
    auto owned = t.make();
    AppSettings& s = *owned;
    int shortcuts = 0, icon = 0, dock = 0, changed = 0;
    s.onShortcutsChanged = [&] { ++shortcuts; };
    s.onIconChanged = [&] { ++icon; };
    s.onDockIconChanged = [&] { ++dock; };
    QObject::connect(&s, &AppSettings::changed, [&] { ++changed; });
    // An equal value still counts: shortcuts reaches 2 from this call plus the new quick shortcut,
    // icon fires for the already-default dark, and changed fires once for each of the five
    // setters, including flagThreshold, which has no hook.
    s.setCaptureShortcut(s.captureShortcut());
    s.setQuickCaptureShortcut({29, 0x1200});
    s.setAppIcon(AppIconChoice::dark);
    s.setDockIcon(DockIconMode::always);
    s.setFlagThreshold(0.5);
    EXPECT_EQ(shortcuts, 2);
    EXPECT_EQ(icon, 1);
    EXPECT_EQ(dock, 1);
    EXPECT_EQ(changed, 5);
    EXPECT_TRUE(s.defaults().contains(QStringLiteral("captureShortcut")));
}

TEST(AppSettings, LanguageAtLaunchStaysPut) {
    const struct {
        const char* stored;
        AppLanguage want;
    } cases[] = {
        {"[\"vi-VN\"]", AppLanguage::vietnamese},
        {"[\"en-GB\",\"vi\"]", AppLanguage::english},
        {"[\"fr\"]", AppLanguage::system},
        {"[1]", AppLanguage::system},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Settings t;
        {
            // The raw Defaults is scoped so it is destroyed before AppSettings opens the same
            // file.
            Defaults d = t.TempDefaults::make();
            d.setString(QStringLiteral("languages"), QString::fromUtf8(c.stored));
        }
        auto owned = t.make();
        AppSettings& s = *owned;
        EXPECT_EQ(s.language(), c.want);
        // Choosing system removes the stored key, yet languageAtLaunch still reports the value
        // read at construction.
        s.setLanguage(AppLanguage::system);
        EXPECT_FALSE(s.defaults().contains(QStringLiteral("languages")));
        EXPECT_EQ(s.languageAtLaunch(), c.want);
    }
}

TEST(AppSettings, AppearanceIsApplied) {
    Settings t;
    auto owned = t.make();
    AppSettings& s = *owned;
    std::optional<Appearance> applied;
    s.applyAppearance = [&](Appearance a) { applied = a; };
    s.setAppearance(Appearance::light);
    EXPECT_EQ(applied, Appearance::light);
    // Appearance is stored as the lowercase word, which is why the capitalised Dark in
    // UnreadableValuesFallBack is rejected.
    EXPECT_EQ(s.defaults().string(QStringLiteral("appearance")), QStringLiteral("light"));
}
