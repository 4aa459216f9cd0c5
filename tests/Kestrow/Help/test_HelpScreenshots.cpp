/*
 * Renders the welcome, help, about and licences windows under the light and then the dark
 * appearance and saves each grab as a PNG for a person to inspect. For each scheme the shared
 * theme is switched first and the views are built afterwards. shoot then resizes, shows and grabs
 * each view, checks the grab's logical size and that it is not one flat colour, and saves it. The
 * theme is set back to the system appearance at the end, because Theme::shared() outlives this
 * test.
 */
#include "Kestrow/Help/AboutView.hpp"
#include "Kestrow/Help/HelpView.hpp"
#include "Kestrow/Help/LicensesView.hpp"
#include "Kestrow/Help/OnboardingView.hpp"
#include "Kestrow/Kit/AppResources.hpp"
#include "Kestrow/Services/AppSettings.hpp"
#include "Kestrow/Kit/Theme.hpp"
#include "Kestrow/TempDefaults.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

using namespace Kestrow;

// Pictures of the welcome, help and about windows in both schemes, for a person to look at.
namespace {

QString shotDir()
{
    // The folder comes from a build-time macro, and mkpath creates it when absent so that the
    // saves in shoot can succeed.
    const QString dir = QStringLiteral(VANTREL_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    return dir;
}

void shoot(QWidget& w, QSize size, const QString& name)
{
    SCOPED_TRACE(name.toStdString());
    w.resize(size);
    w.show();
    const QImage image = w.grab().toImage();
    ASSERT_FALSE(image.isNull());
    // Dividing by the device pixel ratio compares logical sizes, so a 2x screen that grabs 520x460
    // as 1040x920 pixels still passes.
    EXPECT_EQ(image.size() / image.devicePixelRatio(), size);
    // Something is drawn: not one flat colour.
    const QRgb corner = image.pixel(0, 0);
    bool varied = false;
    // Every fourth pixel in each direction is sampled to keep the scan short, and both loops stop
    // at the first pixel that differs from the top-left corner.
    for (int y = 0; y < image.height() && !varied; y += 4)
        for (int x = 0; x < image.width() && !varied; x += 4)
            varied = image.pixel(x, y) != corner;
    EXPECT_TRUE(varied);
    EXPECT_TRUE(image.save(shotDir() + u'/' + name + QStringLiteral(".png")));
}

}  // namespace

TEST(HelpScreenshots, WelcomeHelpAboutAndLicencesLightAndDark)
{
    AppResources::registerFonts();
    TempDefaults tmp;
    AppSettings settings{tmp.make()};
    for (const Appearance scheme : {Appearance::light, Appearance::dark}) {
        Theme::shared().setAppearance(scheme);
        const QString suffix = scheme == Appearance::dark ? QStringLiteral("-dark") : QStringLiteral("-light");

        OnboardingView welcome(false, settings, {}, true, false);
        for (const char* step : {"welcome", "shortcuts", "sample"}) {
            shoot(welcome, {520, 460}, QStringLiteral("welcome-%1%2").arg(QLatin1String(step), suffix));
            // One step forward after each shot, so the three file names follow the guide's step
            // order.
            welcome.go(1);
        }
        // Not granted and with a request pending, the guide opens straight on the permission step,
        // as test_OnboardingView checks.
        OnboardingView wayland(false, settings, {}, false, true);
        shoot(wayland, {520, 460}, QStringLiteral("welcome-permission") + suffix);

        HelpView help(HelpTopic::start, settings, {});
        for (const HelpTopic topic : HelpTopics::all) {
            help.setTopic(topic);
            shoot(help, {720, 500}, QStringLiteral("help-") + HelpTopics::rawValue(topic) + suffix);
        }
        AboutView about(AppResources::appIcon(AppIconChoice::dark), {});
        shoot(about, {380, 330}, QStringLiteral("about") + suffix);
        LicensesView licences;
        shoot(licences, {600, 520}, QStringLiteral("licenses") + suffix);
        licences.showText(QStringLiteral("Leptonica.txt"));
        shoot(licences, {600, 520}, QStringLiteral("licenses-text") + suffix);
    }
    Theme::shared().setAppearance(Appearance::system);
}
