/*
 * Tests the sample table from onboarding. It checks the hint text, the choice of light or dark
 * picture, and that recognising each rendered picture gives back the cells of the source TSV. It
 * also checks the sample window's picture, hint and capture button, and how SamplePicture fits its
 * image into a widget. The recognition test compares the engine's grid cell by cell against the
 * rows read from the source tree. The window test saves its grabs in a folder beside the test
 * binary.
 */
#include "Kestrow/Help/SamplePicture.hpp"
#include "Kestrow/Help/SampleTable.hpp"
#include "Kestrow/Help/SampleTableView.hpp"

#include "Kestrow/Services/EngineService.hpp"
#include "VozudOzev/Extraction/StructureAssembler.hpp"
#include "VozudOzev/OCR/ImageLoader.hpp"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Kestrow;

namespace {

std::vector<QStringList> sourceRows()
{
    QFile file(QStringLiteral(VANTREL_SOURCE_DIR "/Resources/Samples/sample-table.tsv"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    std::vector<QStringList> rows;
    // A file ending in a newline splits into an empty last piece, and empty lines are skipped so
    // that the row count is the table's own.
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.isEmpty())
            rows.push_back(QString::fromUtf8(line).split(QLatin1Char('\t')));
    return rows;
}

QString screenshotDir()
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    return dir;
}

}  // namespace

TEST(SampleTable, HintNamesTheShortcutOrTheButton)
{
    EXPECT_EQ(SampleTable::hint({QStringLiteral("Super"), QStringLiteral("Shift"), QStringLiteral("T")}),
              QStringLiteral("Press Super+Shift+T and drag over this table."));
    // With no keys, the hint points to the capture button instead of a shortcut.
    EXPECT_EQ(SampleTable::hint({}), QStringLiteral("Click Capture This Table, then drag over the table below."));
}

TEST(SampleTable, ImagePathPicksTheSchemeAndNeedsAFolder)
{
    EXPECT_TRUE(SampleTable::imagePath(true, QStringLiteral("/x"))->endsWith(QStringLiteral("sample-table-dark.png")));
    EXPECT_TRUE(SampleTable::imagePath(false, QStringLiteral("/x"))->endsWith(QStringLiteral("sample-table-light.png")));
    EXPECT_FALSE(SampleTable::imagePath(true, std::nullopt));
    // Both the recognition test and the window test load pictures from this folder, so it must be
    // set.
    ASSERT_TRUE(SampleTable::folder()) << "the build renders the sample pictures";
}

// The pictures are rendered from the source table; what the user captures must come back
// as those cells. The title above the table is left out, as a user dragging over the table does.
TEST(SampleTable, RecognisingEachPictureGivesTheSourceTable)
{
    const std::vector<QStringList> want = sourceRows();
    // The source table has eight rows, header included.
    ASSERT_EQ(want.size(), 8u);
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const VozudOzev::Image picture = VozudOzev::ImageLoader::load(SampleTable::imagePath(dark)->toStdString());
        const VozudOzev::Image table = picture.cropped(0, 150, picture.width, picture.height);
        // A fresh pipeline with the standard options and no override is built for each scheme.
        const auto engine = VozudOzev::Pipeline::make(Kestrow::EngineService::standardOptions(std::nullopt));
        const auto output = engine->extract(table, {144, 144}, "sample").output;
        ASSERT_TRUE(output.selected());
        const auto grid = output.selected()->grid();
        // Row counts are checked before any cell is read, so a missed or extra row fails here
        // instead of indexing past the end.
        ASSERT_EQ(grid.size(), want.size());
        for (size_t r = 0; r < want.size(); ++r) {
            // ASSERT ends the test at the first row whose cell count differs, so the cells below
            // it are never indexed out of range.
            ASSERT_EQ(grid[r].size(), static_cast<size_t>(want[r].size())) << "row " << r;
            for (int c = 0; c < want[r].size(); ++c) {
                // Word gaps in header labels are the one thing the reading may drop.
                QString got = QString::fromStdString(grid[r][c]);
                QString expected = want[r][c];
                if (r == 0) {
                    // In the header row both sides lose their spaces, so a reading of "AB" matches
                    // a source cell of "A B".
                    got.remove(QLatin1Char(' '));
                    expected.remove(QLatin1Char(' '));
                }
                EXPECT_EQ(got, expected) << "row " << r << " column " << c;
            }
        }
    }
}

TEST(SampleTableView, ShowsThePictureOfTheSchemeAndCapturesOnReturn)
{
    int captures = 0;
    // The callback counts captures, the keys feed the hint, false picks the light picture, and the
    // built folder supplies the pictures.
    SampleTableView view([&] { ++captures; }, {QStringLiteral("Super"), QStringLiteral("Shift"), QStringLiteral("T")},
                         false, SampleTable::folder());
    view.resize(820, 540);
    view.show();
    // Waiting for exposure makes the grabs below contain rendered pixels.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(view.hintText(), QStringLiteral("Press Super+Shift+T and drag over this table."));
    const QImage light = view.picture();
    ASSERT_FALSE(light.isNull());
    view.grab().save(screenshotDir() + QStringLiteral("/sample-window-light.png"));

    view.setDark(true);
    ASSERT_FALSE(view.picture().isNull());
    // Switching the scheme swaps the picture, and the pixel at (2, 2) differs between the light
    // and dark images.
    EXPECT_NE(view.picture().pixel(2, 2), light.pixel(2, 2));
    view.grab().save(screenshotDir() + QStringLiteral("/sample-window-dark.png"));

    view.setShortcutKeys({QStringLiteral("Ctrl"), QStringLiteral("Alt"), QStringLiteral("R")});
    EXPECT_EQ(view.hintText(), QStringLiteral("Press Ctrl+Alt+R and drag over this table."));

    view.captureButton()->setFocus();
    // Return with the capture button focused triggers exactly one capture.
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(captures, 1);
}

TEST(SampleTableView, MissingPicturesLeaveTheHintAndButton)
{
    int captures = 0;
    // A folder with no pictures leaves the picture null, but the button still calls the capture
    // callback.
    SampleTableView view([&] { ++captures; }, {}, false, QStringLiteral("/nonexistent"));
    EXPECT_TRUE(view.picture().isNull());
    view.captureButton()->click();
    EXPECT_EQ(captures, 1);
}

TEST(SamplePicture, NeverDrawnWiderThanItsOwnWidthInPoints)
{
    QImage image(400, 200, QImage::Format_RGB32);
    // 144 dots per inch converted to dots per metre (one inch is 0.0254 m) and rounded. At 72
    // points per inch, the 400x200 image is therefore 200x100 points.
    image.setDotsPerMeterX(static_cast<int>(144 / 0.0254 + 0.5));
    image.setDotsPerMeterY(image.dotsPerMeterX());
    SamplePicture picture;
    picture.setImage(image, Qt::gray);
    const struct {
        QSize widget;
        QRectF want;
    } cases[] = {
        {QSize(800, 600), QRectF(300, 250, 200, 100)},  // own size, centred
        {QSize(100, 600), QRectF(0, 275, 100, 50)},     // narrower: scaled by the aspect ratio
        {QSize(800, 50), QRectF(350, 0, 100, 50)},
    };
    // Fit and centring: 800x600 keeps 200x100 at ((800-200)/2, (600-100)/2) = (300, 250). Width
    // 100 scales by 0.5 to 100x50 at y = (600-50)/2 = 275. Height 50 also gives 100x50, at x =
    // (800-100)/2 = 350.
    for (const auto& c : cases) {
        picture.resize(c.widget);
        EXPECT_EQ(picture.pictureRect(), c.want);
    }
}
