/*
 * Checks the visual theme. It spot-checks fixed palette colours and confirms that Theme::shared
 * switches between the light and dark palettes, emitting changed once per switch. Appearance raw
 * names must be lower case, keycaps get spoken names, and the grid is limited to regular or bold
 * weights. Forcing an appearance rewrites the application palette, and `system` restores the
 * desktop's. Tests that touch the shared theme save its appearance first and put it back at the
 * end, because the singleton outlives each test.
 */
#include "Kestrow/Kit/Appearance.hpp"
#include "Kestrow/Kit/Keycaps.hpp"
#include "Kestrow/Kit/Palette.hpp"
#include "Kestrow/Kit/Theme.hpp"
#include "Kestrow/Kit/Typography.hpp"

#include <gtest/gtest.h>

#include <QGuiApplication>

using namespace Kestrow;

TEST(Theme, PaletteSpotChecks) {
    EXPECT_EQ(Palette::light().bar, QColor(250, 250, 250));
    EXPECT_EQ(Palette::dark().bg, QColor(7, 8, 10));
    EXPECT_EQ(Palette::dark().primaryFill, QColor(Qt::white));
    EXPECT_EQ(Palette::light().progress[1], QColor(47, 107, 255));
    // flagFill is translucent, so its alpha and its opaque rgb() are checked separately.
    EXPECT_NEAR(Palette::dark().flagFill.alphaF(), 0.18, 1e-4);
    EXPECT_EQ(Palette::dark().flagFill.rgb(), QColor(255, 197, 51).rgb());
    EXPECT_NEAR(Palette::light().bar.redF(), 250 / 255.0, 1e-6);
}

TEST(Theme, AppearancePicksThePalette) {
    Theme& t = Theme::shared();
    const Appearance before = t.appearance();
    int changes = 0;
    auto c = QObject::connect(&t, &Theme::changed, [&] { ++changes; });
    t.setAppearance(Appearance::dark);
    // Compares addresses: palette() hands back the very static palette object, so identity is what
    // is tested.
    EXPECT_EQ(&t.palette(), &Palette::dark());
    t.setAppearance(Appearance::light);
    EXPECT_EQ(&t.palette(), &Palette::light());
    // One signal per switch: dark, then light, gives 2.
    EXPECT_EQ(changes, 2);
    QObject::disconnect(c);
    t.setAppearance(before);
}

TEST(Theme, AppearanceRawValuesAreLowerCase) {
    EXPECT_EQ(AppearanceText::fromRawValue("dark"), Appearance::dark);
    EXPECT_FALSE(AppearanceText::fromRawValue("Dark").has_value());
    EXPECT_EQ(AppearanceText::label(Appearance::system), QStringLiteral("Match System"));
}

TEST(Theme, SpokenKeycaps) {
    const struct {
        QStringList keys;
        const char* want;
    } cases[] = {
        {{}, ""},
        {{"F5"}, "F5"},
        {{QStringLiteral("\u2303"), QStringLiteral("\u21E7"), "1"}, "Ctrl Shift 1"},
        {{QStringLiteral("\u2318"), QStringLiteral("\u2325"), "K"}, "Super Alt K"},
        {{"Super", "Shift", "T"}, "Super Shift T"},
        {{QStringLiteral("\u238B"), QStringLiteral("\u232B"), QStringLiteral("\u21A9")}, "Escape Delete Return"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(Keycaps::spoken(c.keys), QString::fromUtf8(c.want));
    }
    Keycaps caps({"Super", "Shift", "T"});
    EXPECT_EQ(caps.accessibleName(), QStringLiteral("Super Shift T"));
}

// The grid uses Inter regular or bold only; medium is regular.
TEST(Theme, GridFontWeights) {
    EXPECT_EQ(Typography::grid(11, QFont::Medium).weight(), QFont::Normal);
    // DemiBold becomes Bold only when Inter is available; otherwise the requested weight stands.
    EXPECT_EQ(Typography::grid(11, QFont::DemiBold).weight(), Typography::interAvailable() ? QFont::Bold : QFont::DemiBold);
    EXPECT_EQ(Typography::ui(13, QFont::Medium).pixelSize(), 13);
    EXPECT_EQ(Typography::keycap().weight(), QFont::Medium);
}

// Standard widgets follow a forced appearance and go back to the desktop's colours for `system`.
TEST(Theme, StandardWidgetsFollowTheAppearance) {
    Theme& t = Theme::shared();
    const Appearance before = t.appearance();
    // Read before any forced appearance, so the later `system` check has the desktop's own colour
    // to compare with.
    const QColor desktopWindow = QGuiApplication::palette().color(QPalette::Window);
    t.setAppearance(Appearance::dark);
    EXPECT_EQ(QGuiApplication::palette().color(QPalette::Window), Palette::dark().window);
    t.setAppearance(Appearance::light);
    EXPECT_EQ(QGuiApplication::palette().color(QPalette::Text), Palette::light().ink);
    t.setAppearance(Appearance::system);
    EXPECT_EQ(QGuiApplication::palette().color(QPalette::Window), desktopWindow);
    t.setAppearance(before);
}
