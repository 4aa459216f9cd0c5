/*
 * Renders pieces of the capture shell and saves each as a PNG for a person to inspect: the
 * selection overlay over a drawn desktop, progress and toast pills, keycaps and buttons in both
 * appearances, and a sheet of symbols and icons. Every picture goes through expectPicture, which
 * checks the picture's size, checks that it is not one flat colour and checks that the saved file
 * has some weight, then writes it where shotPath points. The keycaps test changes the shared Theme
 * and restores the earlier appearance afterwards, so later tests see the Theme as it was.
 */
#include "Kestrow/Capture/SelectionView.hpp"
#include "Kestrow/Kit/AppResources.hpp"
#include "Kestrow/Kit/HUDPill.hpp"
#include "Kestrow/Kit/Keycaps.hpp"
#include "Kestrow/Kit/Palette.hpp"
#include "Kestrow/Platform/Shortcut.hpp"
#include "Kestrow/Kit/Theme.hpp"
#include "Kestrow/Kit/ThemedButton.hpp"
#include "Kestrow/Kit/Wordmark.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

using namespace Kestrow;

// Pictures of the shell's pieces for a person to look at; the test checks that each came out
// at a sensible size and is not one flat colour.
namespace {

// Uses the directory given by the VANTREL_SCREENSHOT_DIR macro when the build defines it,
// otherwise a screenshots folder beside the test executable; the name "icons" becomes
// <dir>/icons.png.
QString shotPath(const QString& name) {
#ifdef VANTREL_SCREENSHOT_DIR
    const QString dir = QStringLiteral(VANTREL_SCREENSHOT_DIR);
#else
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
#endif
    // mkpath also creates missing parents and succeeds when the folder already exists, so it is
    // safe to call for every picture; its result is not checked, and a folder that could not be
    // made shows up as a failed save in expectPicture.
    QDir().mkpath(dir);
    return dir + u'/' + name + QStringLiteral(".png");
}

void expectPicture(const QImage& image, const QString& name, QSize atLeast) {
    // Tags every failure below with the picture's name, since one test can save several pictures.
    SCOPED_TRACE(name.toStdString());
    // ASSERT on failure returns only from this helper, not from the calling test, so the caller
    // carries on after a null image.
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(image.width(), atLeast.width());
    EXPECT_GE(image.height(), atLeast.height());
    // The centre pixel is the reference. The scan then reads every third pixel in each direction
    // and stops at the first one that differs, so a one-colour image fails, while detail lying
    // only between the sampled points would be missed.
    const QRgb first = image.pixel(image.width() / 2, image.height() / 2);
    bool varied = false;
    for (int y = 0; y < image.height() && !varied; y += 3)
        for (int x = 0; x < image.width() && !varied; x += 3) varied = image.pixel(x, y) != first;
    EXPECT_TRUE(varied);
    const QString path = shotPath(name);
    ASSERT_TRUE(image.save(path));
    // Requires the written file to exceed 500 bytes, a second check against a near-empty picture.
    EXPECT_GT(QFileInfo(path).size(), 500);
}

// A stand-in desktop: a window with a small table on it.
QImage desktop(QSize size) {
    // Paints a blue-grey background, a white 560 × 330 window at (120, 90) with a 28-pixel grey
    // title strip, then a 4 × 3 grid of text and five rules, so the overlay has something with
    // edges to dim and select.
    QImage img(size, QImage::Format_RGB32);
    img.fill(QColor(58, 92, 128));
    QPainter p(&img);
    const QRect window(120, 90, 560, 330);
    p.fillRect(window, Qt::white);
    p.fillRect(window.x(), window.y(), window.width(), 28, QColor(230, 230, 232));
    p.setPen(Qt::black);
    p.setFont(QFont("DejaVu Sans", 11));
    const char* rows[][3] = {{"Region", "Q3 revenue", "Growth"}, {"North", "1,204.50", "4.1%"},
                             {"South", "987.00", "-0.8%"}, {"East", "2,310.25", "12.6%"}};
    // Cells sit 170 pixels apart across and 60 apart down, starting 30 in from the window's left
    // and 50 below its top; the first row is the header.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) p.drawText(QRect(window.x() + 30 + c * 170, window.y() + 50 + r * 60, 160, 40),
                                              Qt::AlignVCenter | Qt::AlignLeft, QString::fromUtf8(rows[r][c]));
    p.setPen(QColor(200, 200, 200));
    // Rules at window top + 45 + r × 60, for r from 0 to 4, land at y = 135, 195, 255, 315 and
    // 375, bracketing the four text rows and staying inside the window, whose bottom is at 420.
    for (int r = 0; r <= 4; ++r) p.drawLine(window.x() + 20, window.y() + 45 + r * 60, window.right() - 20, window.y() + 45 + r * 60);
    return img;
}

// adjustSize first lets a widget that was never shown take its size hint, so grab renders it at
// the size its contents ask for; the image comes back in device pixels.
QImage grabWidget(QWidget& w) {
    w.adjustSize();
    return w.grab().toImage();
}

}  // namespace

class Screenshots : public ::testing::Test {
protected:
    // Runs once before the suite's first test, so every picture here is drawn after
    // AppResources::registerFonts has been called.
    static void SetUpTestSuite() { AppResources::registerFonts(); }
};

TEST_F(Screenshots, OverlayWithHintAndSelection) {
    const QRect geometry(0, 0, 800, 500);
    // The frame pairs a screen named S, whose two rects both equal the 800 × 500 geometry at scale
    // 1.0, with the drawn desktop.
    SelectionView view({{"S", geometry, geometry, 1.0}, desktop(geometry.size())});
    view.hint = QStringLiteral("Drag over a table. Esc cancels.");
    // This first render comes before any mouse event, so it shows the hint with no selection.
    expectPicture(view.render(), "overlay-hint", {800, 500});
    // A press at (140, 130) then a move to (650, 400) with the left button held, and no release,
    // leaves a selection in progress for the second render. Local and global points match because
    // the screen sits at the origin.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(140, 130), QPointF(140, 130), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, QPointF(650, 400), QPointF(650, 400), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &press);
    QCoreApplication::sendEvent(&view, &move);
    expectPicture(view.render(), "overlay-selection", {800, 500});
}

TEST_F(Screenshots, Pills) {
    HUDPill progress(QStringLiteral("Reading table…"), HUDPill::Leading::spinner, true);
    expectPicture(grabWidget(progress), "progress-pill", {100, 30});
    HUDPill success(QStringLiteral("Copied 12 × 4 table"), HUDPill::Leading::success, true);
    expectPicture(grabWidget(success), "toast-success", {100, 30});
    HUDPill warning(QStringLiteral("Nothing to capture here: the selection is on a screen Vantrel can't read, "
                                   "so choose an area on another screen and try again."),
                    HUDPill::Leading::warning, true);
    // The long warning makes the pill wrap. Its width must stay within HUDPill::maxWidth, scaled
    // by the image's device pixel ratio because grab measures in device pixels, and its minimum
    // height is taller than the one-line pills'.
    const QImage wrapped = grabWidget(warning);
    EXPECT_LE(wrapped.width(), HUDPill::maxWidth * wrapped.devicePixelRatio());
    expectPicture(wrapped, "toast-warning-wrapped", {300, 50});
}

TEST_F(Screenshots, KeycapsAndButtonsLightAndDark) {
    // Theme::shared() is one object for the whole process, so its appearance is saved here and
    // restored at the end; expectPicture's assertions return only from the helper, so the restore
    // still runs after a failed picture.
    Theme& theme = Theme::shared();
    const Appearance before = theme.appearance();
    for (Appearance a : {Appearance::light, Appearance::dark}) {
        theme.setAppearance(a);
        QWidget panel;
        // autoFillBackground with the theme's window colour makes the panel paint its own
        // background, so the grab shows that appearance's colour behind the widgets.
        panel.setAutoFillBackground(true);
        QPalette pal = panel.palette();
        pal.setColor(QPalette::Window, theme.palette().window);
        panel.setPalette(pal);
        // The layouts parent every new widget to panel, which deletes them when it goes out of
        // scope at the end of each pass.
        auto* column = new QVBoxLayout(&panel);
        column->setContentsMargins(16, 16, 16, 16);
        column->addWidget(new Wordmark(28));
        column->addWidget(new Keycaps(Shortcut::defaultCapture().keycaps()));
        column->addWidget(new Keycaps(Shortcut::defaultQuickCapture().keycaps()));
        auto* row = new QHBoxLayout;
        auto* pressed = new ThemedButton(QStringLiteral("Pressed"), ThemedButton::Style::primary);
        // setDown shows the pressed look without sending any mouse event.
        pressed->setDown(true);
        row->addWidget(new ThemedButton(QStringLiteral("Show Icon in Taskbar"), ThemedButton::Style::primary));
        row->addWidget(pressed);
        row->addWidget(new ThemedButton(QStringLiteral("Don't Remind Me"), ThemedButton::Style::secondary));
        column->addLayout(row);
        expectPicture(grabWidget(panel), a == Appearance::light ? "keycaps-light" : "keycaps-dark", {200, 100});
    }
    theme.setAppearance(before);
}

// Every drawn symbol and icon, for a look: menu symbols tinted for light and dark menus, tray
// glyphs on both panel colours, the application icons.
TEST_F(Screenshots, IconSheet) {
    // Seventeen names make the sheet 40 × 17 + 20 = 700 pixels wide; each symbol gets a 40-pixel
    // column and is drawn at 32 × 32.
    const QStringList symbols{"capture", "quick", "clipboard", "image", "history", "updates", "mail", "help",
                              "info", "gear", "welcome", "feedback", "quit", "copy", "tablecells", "check", "hand"};
    QImage sheet(40 * symbols.size() + 20, 260, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    // The top band stays white for the symbols tinted with the light ink; the band from y = 40 to
    // 80 takes the dark palette's window colour for the symbols tinted with the dark ink.
    p.fillRect(0, 40, sheet.width(), 40, Palette::dark().window);
    for (int i = 0; i < symbols.size(); ++i) {
        const QIcon light = AppResources::symbol(symbols[i], Palette::light().ink);
        const QIcon dark = AppResources::symbol(symbols[i], Palette::dark().ink);
        // Only the light variant is checked for a pixmap; both variants are painted.
        EXPECT_FALSE(light.pixmap(32, 32).isNull()) << symbols[i].toStdString();
        light.paint(&p, QRect(10 + 40 * i, 4, 32, 32));
        dark.paint(&p, QRect(10 + 40 * i, 44, 32, 32));
    }
    int x = 10;
    for (AppIconChoice c : {AppIconChoice::dark, AppIconChoice::sparkle}) {
        // The glyph asked for with true lands on a 40-pixel dark square; the one asked for with
        // false lands 42 pixels to the right, on the white sheet.
        p.fillRect(x, 90, 40, 40, QColor(30, 30, 32));
        AppResources::trayGlyph(c, true).paint(&p, QRect(x + 2, 92, 36, 36));
        AppResources::trayGlyph(c, false).paint(&p, QRect(x + 42, 92, 36, 36));
        x += 100;
    }
    x = 10;
    // Three 112-pixel icons at x = 10, 134 and 258 end at x = 370 and y = 252, inside the 700 ×
    // 260 sheet.
    for (AppIconChoice c : {AppIconChoice::dark, AppIconChoice::light, AppIconChoice::sparkle}) {
        const QIcon icon = AppResources::appIcon(c);
        EXPECT_FALSE(icon.isNull());
        icon.paint(&p, QRect(x, 140, 112, 112));
        x += 124;
    }
    // The painter must end before the image is saved, so that all of its drawing is in the
    // picture.
    p.end();
    expectPicture(sheet, "icons", {400, 200});
}
