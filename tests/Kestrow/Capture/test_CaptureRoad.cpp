/*
 * Runs CaptureRoad against a ScriptedEngine and recording fakes for alerts, clipboard, feedback,
 * destination, policy and screen, all wired together by the Road fixture. A test sets the fakes'
 * answers and starts a capture, a file, a clipboard image or a next part. It then waits for the
 * finished signal or an alert and reads what the fakes recorded: hints, toasts, opened windows,
 * history entries, clipboard writes and log lines. The next-part tests stitch a new table under a
 * base CaptureResult and cover repeated headers, repeated rows and columns that must be mapped by
 * hand.
 */
#include "Kestrow/Capture/CaptureRoad.hpp"
#include "Kestrow/Services/Clipboard.hpp"
#include "Kestrow/Services/Log.hpp"
#include "Kestrow/Services/PermissionFlow.hpp"
#include "KestrowSupport/FakeAlertPresenter.hpp"
#include "KestrowSupport/FakeCaptureScreen.hpp"
#include "KestrowSupport/RecordingCaptureDestination.hpp"
#include "KestrowSupport/RecordingCaptureFeedback.hpp"
#include "KestrowSupport/RecordingCapturePolicy.hpp"
#include "KestrowSupport/WaitFor.hpp"
#include "Support/FifoWithoutWriter.hpp"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>

#include <stdexcept>

using namespace Kestrow;
using KestrowTest::FakeAlertPresenter;
using KestrowTest::FakeCaptureScreen;
using KestrowTest::RecordingCaptureDestination;
using KestrowTest::RecordingCaptureFeedback;
using KestrowTest::RecordingCapturePolicy;
using KestrowTest::waitFor;

namespace {

// Cell texts join v, the row and the column, so (0, 1) reads v01. The first flagged cells in row
// order get confidence 0.3; with flagged = 3 in a 4 × 2 table those are (0, 0), (0, 1) and (1, 0).
// (0, 0) carries the edited flag instead only when flagged starts at 0, since it is the first cell
// visited.
VozudOzev::Table cleanTable(int rows, int cols, int flagged = 0)
{
    VozudOzev::Table t;
    t.rows = rows;
    t.cols = cols;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            VozudOzev::Cell cell;
            cell.row = r;
            cell.col = c;
            cell.text = "v" + std::to_string(r) + std::to_string(c);
            cell.confidence = 1.0;
            if (flagged > 0) {
                cell.confidence = 0.3;  // the trust analysis flags it
                --flagged;
            } else if (r == 0 && c == 0) {
                cell.flags = std::vector<VozudOzev::CellFlag>{VozudOzev::CellFlag::edited};
            }
            t.cells.push_back(cell);
        }
    return t;
}

// Answers every image with the tables it was given, or throws.
struct ScriptedEngine final : VozudOzev::TableEngine {
    std::vector<VozudOzev::Table> tables;
    bool fail = false;
    VozudOzev::TableExtraction::Extraction extract(const VozudOzev::Image& image, VozudOzev::Dpi,
                                                   const std::string& id) const override
    {
        // Throws when fail is set. Otherwise it echoes the id and image width and returns the
        // scripted tables, setting selectedTable to 0 only when there is a table; with an empty
        // list, selectedTable keeps its default.
        if (fail)
            throw std::runtime_error("model exploded");
        VozudOzev::TableExtraction::Extraction e;
        e.output.id = id;
        e.output.imageWidth = image.width;
        e.output.tables = tables;
        if (!tables.empty())
            e.output.selectedTable = 0;
        return e;
    }
};

struct Road {
    // engine comes before service, whose factory hands out this engine when it is called and names
    // it "scripted". That name appears after the bar in history entries such as "Calc|scripted".
    std::shared_ptr<ScriptedEngine> engine = std::make_shared<ScriptedEngine>();
    EngineService service{[this] { return EngineService::Built{engine, "scripted"}; }};
    FakeAlertPresenter alerts;
    FakeClipboardWriter clipboard;
    RecordingCaptureFeedback feedback;
    // destination is given clipboard, which is declared above it and so already exists.
    RecordingCaptureDestination destination{clipboard};
    RecordingCapturePolicy policy;
    FakeCaptureScreen screen;
    std::vector<std::string> events;  // progress ends and alerts, in order
    // road is optional so that it can be built in the constructor body, after every other member
    // exists and after the hooks below are set.
    std::optional<CaptureRoad> road;

    Road()
    {
        // Both hooks append to events, so a test can check that the progress pill ended before an
        // alert opened.
        feedback.onEndProgress = [this] { events.push_back("end"); };
        alerts.whileOpen = [this] { events.push_back("alert"); };
        road.emplace(service, alerts, clipboard, CaptureRoad::Parts{feedback, destination, policy, screen});
    }

    bool captureNext(const VozudOzev::Table& base, const CaptureResult& of)
    {
        int finished = 0;
        // Counts finished signals through a new connection and waits up to 5 seconds for exactly
        // one; false means the wait timed out.
        QObject::connect(&*road, &CaptureRoad::finished, [&] { ++finished; });
        road->startCapture(CaptureRequest::nextPart(base, of));
        return waitFor([&] { return finished == 1; }, 5000);
    }

    bool capture(bool quick)
    {
        int finished = 0;
        QObject::connect(&*road, &CaptureRoad::finished, [&] { ++finished; });
        // Same wait as captureNext; quick selects CaptureRequest::quick, otherwise
        // CaptureRequest::normal.
        road->startCapture(quick ? CaptureRequest::quick() : CaptureRequest::normal());
        return waitFor([&] { return finished == 1; }, 5000);
    }
};

}  // namespace

TEST(CaptureRoad, QuickCaptureOfACleanTableCopiesItAndSaysSo)
{
    Road r;
    r.engine->tables = {cleanTable(5, 3)};
    // A normalized copy mode must reach the destination unchanged.
    r.policy.current.copyMode = Clipboard::CopyMode::normalized;
    ASSERT_TRUE(r.capture(true));
    EXPECT_EQ(r.feedback.hints, (std::vector<QString>{"Quick Capture: drag over a table to copy it  ·  Esc to cancel"}));
    EXPECT_EQ(r.destination.copyModes, (std::vector<Clipboard::CopyMode>{Clipboard::CopyMode::normalized}));
    EXPECT_EQ(r.feedback.toasts, (std::vector<QString>{"Copied 5 × 3 table"}));
    EXPECT_TRUE(r.destination.opened.empty());
    EXPECT_EQ(r.destination.histories, (std::vector<QString>{"Calc|scripted"}));
    ASSERT_NE(r.clipboard.data(), nullptr);
    // The first row of the 5 × 3 table is copied tab-separated and ends with a newline.
    EXPECT_TRUE(r.clipboard.data()->text().startsWith("v00\tv01\tv02\n"));
    EXPECT_EQ(r.policy.consents, 1);
}

TEST(CaptureRoad, QuickCaptureThatNeedsEyesOpensTheWindowWithWhy)
{
    const struct {
        const char* name;
        std::vector<VozudOzev::Table> tables;
        QString notice;
    } cases[] = {
        {"flagged", {cleanTable(4, 2, 3)},
         "Quick Capture opened the editor because 3 cells need checking. Fix them, then copy."},
        {"no table", {},
         "Quick Capture opened the editor because no table was found. Check the text below or capture again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh Road. In both cases the clipboard stays untouched and one history
        // entry is still written.
        Road r;
        r.engine->tables = c.tables;
        ASSERT_TRUE(r.capture(true));
        ASSERT_EQ(r.destination.opened.size(), 1u);
        EXPECT_EQ(r.destination.opened[0], c.notice);
        EXPECT_EQ(r.clipboard.writes, 0);
        EXPECT_EQ(r.destination.histories.size(), 1u);
    }
}

TEST(CaptureRoad, NormalCaptureOpensOneWindowAndCopiesNothing)
{
    Road r;
    r.engine->tables = {cleanTable(2, 2)};
    ASSERT_TRUE(r.capture(false));
    EXPECT_EQ(r.feedback.hints, (std::vector<QString>{"Drag over a table  ·  Esc to cancel"}));
    ASSERT_EQ(r.destination.opened.size(), 1u);
    // opened[0] is an empty optional, meaning the window opens with no notice.
    EXPECT_FALSE(r.destination.opened[0]);
    EXPECT_EQ(r.clipboard.writes, 0);
}

TEST(CaptureRoad, CancelOrOwnResultDoesNothingAtAll)
{
    for (bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancel" : "own result");
        Road r;
        if (cancel)
            r.feedback.selection.reset();
        else
            r.policy.allow = false;
        // Log::Capture collects log lines while it lives; here no line may appear.
        Log::Capture log;
        r.road->startCapture(CaptureRequest::quick());
        // A predicate that never holds makes waitFor simply run events for 100 ms, so any queued
        // work can show up before the checks.
        waitFor([] { return false; }, 100);
        EXPECT_EQ(r.screen.grabs, 0);
        EXPECT_EQ(r.clipboard.writes, 0);
        EXPECT_TRUE(r.alerts.shown.empty());
        EXPECT_TRUE(r.destination.histories.empty());
        EXPECT_TRUE(log.lines().isEmpty());
    }
}

TEST(CaptureRoad, CaptureFailuresAlertWithTheirButtonsAndRecordNothing)
{
    const struct {
        CaptureFailure failure;
        QString log;
        int buttons;
    } cases[] = {
        {CaptureFailure::blank(), "Vantrel: capture failed — blank", 2},
        {CaptureFailure::permission(), "Vantrel: capture failed — permission", 2},
        {CaptureFailure::other("No display to capture"),
         "Vantrel: capture failed — other(\"No display to capture\")", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log.toStdString());
        Road r;
        r.screen.grabbed = c.failure;
        // choice 0 picks the first button. The relaunch count must be 1 just for the failures that
        // offer buttons (blank and permission), and 0 for other, which has none.
        r.alerts.choice = 0;
        Log::Capture log;
        r.road->startCapture(CaptureRequest::normal());
        // The alert arrives asynchronously, so the test waits up to 2 seconds for it.
        ASSERT_TRUE(waitFor([&] { return !r.alerts.shown.empty(); }, 2000));
        ASSERT_EQ(r.alerts.shown.size(), 1u);
        EXPECT_EQ(r.alerts.shown[0].message, c.failure.title());
        EXPECT_EQ(r.alerts.shown[0].buttons.size(), c.buttons);
        EXPECT_EQ(log.lines(), QStringList{c.log});
        EXPECT_EQ(r.policy.relaunches, c.buttons > 0 ? 1 : 0);
        EXPECT_EQ(r.policy.consents, 0);
        EXPECT_TRUE(r.destination.histories.empty());
    }
}

TEST(CaptureRoad, RecognitionThatThrowsAlertsAndLeavesNoHistory)
{
    Road r;
    r.engine->fail = true;
    Log::Capture log;
    ASSERT_TRUE(r.capture(true));
    ASSERT_EQ(r.alerts.shown.size(), 1u);
    EXPECT_EQ(r.alerts.shown[0].message, QStringLiteral("Table recognition failed"));
    // The exception's message is carried into the log line.
    EXPECT_TRUE(log.contains("Vantrel: recognition failed — model exploded"));
    EXPECT_TRUE(r.destination.histories.empty());
    EXPECT_EQ(r.clipboard.writes, 0);
    // No run may still be counted as in flight after the throw.
    EXPECT_EQ(r.road->runsInFlight(), 0);
}

TEST(CaptureRoad, AHotKeyWhileAnAlertIsOpenOnlyBeeps)
{
    Road r;
    r.engine->fail = true;
    int hintsDuringAlert = -1;
    // whileOpen runs while the recognition-failure alert is open. A second startCapture there must
    // add no hint, so the count stays at the first capture's 1, and it must beep once instead.
    r.alerts.whileOpen = [&] {
        r.road->startCapture(CaptureRequest::normal());
        hintsDuringAlert = static_cast<int>(r.feedback.hints.size());
    };
    ASSERT_TRUE(r.capture(false));
    EXPECT_EQ(hintsDuringAlert, 1);
    EXPECT_EQ(r.feedback.beeps, 1);
}

TEST(CaptureRoad, UnreadableFilesAlertNamingTheFile)
{
    QTemporaryDir dir;
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {{"empty.png", {}}, {"corrupt.png", "\x89PNG\r\n\x1a\nnot really"}, {"notes.txt", "hello"}};
    // An empty file, a PNG signature followed by junk, and a text file must each give one alert
    // that names just the file, with no run left in flight.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(dir.filePath(c.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        Road r;
        r.road->processFile(file.fileName());
        ASSERT_TRUE(waitFor([&] { return !r.alerts.shown.empty(); }));
        ASSERT_EQ(r.alerts.shown.size(), 1u);
        EXPECT_EQ(r.alerts.shown[0], (Alert{"Can't open image", c.name, {}}));
        EXPECT_EQ(r.road->runsInFlight(), 0);
    }
    Road r;
    // A path that does not exist must alert as well.
    r.road->processFile(dir.filePath("missing.png"));
    EXPECT_TRUE(waitFor([&] { return r.alerts.shown.size() == 1u; }));
}

TEST(CaptureRoad, AFifoNeitherBlocksTheWindowsNorWaitsForAWriter)
{
    QTemporaryDir dir;
    // The FIFO has no writer. released() turning true means something waited for one, as the
    // failure messages say; it is checked right after processFile returns and again after the
    // alert.
    TestSupport::FifoWithoutWriter fifo(dir.filePath("pipe.png").toStdString());
    ASSERT_TRUE(fifo.made());
    Road r;
    r.road->processFile(QString::fromStdString(fifo.path()));
    EXPECT_FALSE(fifo.released()) << "the GUI thread waited for a writer";
    ASSERT_TRUE(waitFor([&] { return !r.alerts.shown.empty(); }, 4000));
    EXPECT_EQ(r.alerts.shown[0], (Alert{"Can't open image", "pipe.png", {}}));
    EXPECT_FALSE(fifo.released()) << "reading waited for a writer";
}

// An image refused for its size says so, with its size and the limit, not only its name.
TEST(CaptureRoad, ImagesTooLargeToReadSaySo)
{
    // Only a header and 64 zero bytes are written, so the refusal must come from the stated
    // dimensions, before any pixel data would be needed.
    QTemporaryDir dir;
    const QString limit = "Vantrel reads images of up to 50 million pixels and 32767 pixels on a side.";
    const struct {
        const char* name;
        QByteArray header;
        QString why;
    } cases[] = {
        {"huge.pgm", "P5\n60000 40000\n255\n", "huge.pgm is 60000 × 40000 pixels, too large to read. " + limit},
        {"tall.pgm", "P5\n100 40000\n255\n", "tall.pgm is 100 × 40000 pixels, too large to read. " + limit},
    };
    // 60000 × 40000 breaks both limits; 100 × 40000 is only 4 million pixels, but 40000 exceeds
    // 32767 on a side.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(dir.filePath(c.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.header + QByteArray(64, '\0'));
        file.close();
        Road r;
        r.road->processFile(file.fileName());
        ASSERT_TRUE(waitFor([&] { return !r.alerts.shown.empty(); }));
        ASSERT_EQ(r.alerts.shown.size(), 1u);
        EXPECT_EQ(r.alerts.shown[0], (Alert{"Can't open image", c.why, {}}));
        EXPECT_EQ(r.road->runsInFlight(), 0);
    }
    // Frames of an animation count together.
    EXPECT_EQ(CaptureRoad::sizeRefusal("spin.gif", 2000, 2000, 120'000'000),
              "spin.gif holds 120 million pixels in its frames, too many to read. " + limit);
    // At 2000 × 2000 each frame holds 4 million pixels, within both limits, yet 120 million across
    // the frames is refused. 5000 × 10000 is exactly 50 million and passes, so that limit is
    // inclusive.
    EXPECT_EQ(CaptureRoad::sizeRefusal("ok.png", 5000, 10000, 50'000'000), std::nullopt);

    // The same from the clipboard, before any reading starts.
    Road r;
    // 9000 × 6000 = 54 million pixels, over the 50 million limit; Format_Mono keeps the test image
    // at one bit per pixel.
    QImage wide(9000, 6000, QImage::Format_Mono);
    wide.fill(1);
    r.road->processImage(wide);
    // The alert is checked without any waiting, so processImage refuses before returning; its
    // title differs from the file case.
    ASSERT_EQ(r.alerts.shown.size(), 1u);
    EXPECT_EQ(r.alerts.shown[0], (Alert{"Can't read image",
                                        "The image on the clipboard is 9000 × 6000 pixels, too large to read. " + limit,
                                        {}}));
    EXPECT_EQ(r.road->runsInFlight(), 0);
}

TEST(CaptureRoad, FilesAreReadAtTheirStatedResolution)
{
    QTemporaryDir dir;
    std::vector<double> scales;
    for (int dpi : {144, 0}) {
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        // A PNG always states a resolution when Qt writes it; a PPM never does.
        const char* suffix = dpi > 0 ? ".png" : ".ppm";
        if (dpi > 0) {
            // Dots per metre are dpi / 0.0254 plus 0.5, truncated, so 144 becomes 5669, about
            // 143.99 dpi when read back.
            image.setDotsPerMeterX(static_cast<int>(dpi / 0.0254 + 0.5));
            image.setDotsPerMeterY(static_cast<int>(dpi / 0.0254 + 0.5));
        }
        const QString path = dir.filePath(QString::number(dpi) + suffix);
        ASSERT_TRUE(image.save(path));
        Road r;
        r.engine->tables = {cleanTable(1, 1)};
        int finished = 0;
        QObject::connect(&*r.road, &CaptureRoad::finished, [&] { ++finished; });
        r.road->processFile(path);
        ASSERT_TRUE(waitFor([&] { return finished == 1; }));
        ASSERT_EQ(r.destination.opened.size(), 1u);
        // History entries are named after the file.
        EXPECT_EQ(r.destination.histories, (std::vector<QString>{QString::number(dpi) + suffix + "|scripted"}));
        scales.push_back(r.destination.scales.at(0));
    }
    // The 144-dpi PNG must give a scale of 2 within 1e-3, because the resolution passed through
    // whole dots per metre; the PPM, with no stated resolution, gives exactly 1.
    EXPECT_NEAR(scales[0], 2.0, 1e-3);
    EXPECT_EQ(scales[1], 1.0);
}

TEST(CaptureRoad, TheClipboardItemReadsOnlyAnImage)
{
    Road r;
    r.engine->tables = {cleanTable(1, 1)};
    auto text = std::make_unique<QMimeData>();
    text->setText("just text");
    r.clipboard.setMimeData(std::move(text));
    // Text alone on the clipboard starts no run.
    r.road->clipboardAction();
    EXPECT_EQ(r.road->runsInFlight(), 0);

    auto image = std::make_unique<QMimeData>();
    QImage pixels(50, 30, QImage::Format_RGB32);
    pixels.fill(Qt::white);
    image->setImageData(pixels);
    r.clipboard.setMimeData(std::move(image));
    int finished = 0;
    QObject::connect(&*r.road, &CaptureRoad::finished, [&] { ++finished; });
    r.road->clipboardAction();
    ASSERT_TRUE(waitFor([&] { return finished == 1; }));
    // An image taken from the clipboard is recorded as Screen capture.
    EXPECT_EQ(r.destination.histories, (std::vector<QString>{"Screen capture|scripted"}));
}

TEST(CaptureRoad, GateDecisions)
{
    const struct {
        // Each row gives preflight, onboardingDone and consentTest with the gate expected; four of
        // the eight combinations are checked.
        bool preflight, onboardingDone, consentTest;
        CaptureGate want;
    } cases[] = {
        {false, false, false, CaptureGate::onboarding},
        {false, true, true, CaptureGate::explainThenRequest},
        {true, false, true, CaptureGate::testThenCapture},
        {true, true, false, CaptureGate::capture},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(gateName(c.want).toStdString());
        EXPECT_EQ(decideGate(c.preflight, c.onboardingDone, c.consentTest), c.want);
    }
}

TEST(CaptureRoad, AGateOtherThanCaptureOpensNoOverlay)
{
    const struct {
        CaptureGate gate;
        int onboardings, alerts;
    } cases[] = {
        {CaptureGate::onboarding, 1, 0},
        {CaptureGate::explainThenRequest, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(gateName(c.gate).toStdString());
        Road r;
        r.policy.gateAnswer = c.gate;
        Log::Capture log;
        r.road->startCapture(CaptureRequest::quick());
        // Everything is checked right after startCapture returns, with no waiting: no hint, no
        // grab, one log line naming the gate, and either one onboarding or one alert.
        EXPECT_TRUE(r.feedback.hints.empty());
        EXPECT_EQ(r.feedback.onboardings, c.onboardings);
        EXPECT_EQ(static_cast<int>(r.alerts.shown.size()), c.alerts);
        EXPECT_EQ(r.screen.grabs, 0);
        EXPECT_EQ(log.lines(), QStringList{"Vantrel: capture gate — " + gateName(c.gate)});
    }
}

namespace {

// Header row first, then the body rows, every cell sure of itself.
VozudOzev::Table gridTable(const std::vector<std::vector<std::string>>& grid, int headerRows)
{
    // grid needs at least one row, since the column count is read from grid[0]; the first
    // headerRows rows are marked as header.
    VozudOzev::Table t;
    t.rows = static_cast<int>(grid.size());
    t.cols = static_cast<int>(grid[0].size());
    for (int r = 0; r < t.rows; ++r)
        for (int c = 0; c < t.cols; ++c) {
            VozudOzev::Cell cell;
            cell.row = r;
            cell.col = c;
            cell.text = grid[size_t(r)][size_t(c)];
            cell.confidence = 1.0;
            if (r < headerRows)
                cell.header = true;
            t.cells.push_back(cell);
        }
    return t;
}

// The window's capture the next part is stitched onto.
CaptureResult baseCapture(const VozudOzev::Table& table)
{
    // Two copies of the table with the second one selected, a scale of 2, an engine name and a
    // total time of 123 let the stitch test see which fields carry over and that the result keeps
    // a single table.
    CaptureResult base;
    base.image = QImage(30, 20, QImage::Format_RGB32);
    base.image.fill(Qt::blue);
    base.scale = 2;
    base.sourceName = QStringLiteral("Calc");
    base.extraction.output.engine = "base engine";
    base.extraction.output.tables = {table, table};
    base.extraction.output.selectedTable = 1;
    base.extraction.timing.total = 123;
    return base;
}

}  // namespace

TEST(CaptureRoad, ANextPartIsStitchedUnderTheBaseInANewWindow)
{
    Road r;
    const VozudOzev::Table base = gridTable({{"Item", "Qty"}, {"a", "1"}, {"b", "2"}}, 1);
    const CaptureResult of = baseCapture(base);
    // The next part repeats the header and the last row.
    r.engine->tables = {gridTable({{"Item", "Qty"}, {"b", "2"}, {"c", "3"}}, 1)};
    // The repeated header and the repeated b row are dropped, so only c is added, as the toast
    // spells out.
    ASSERT_TRUE(r.captureNext(base, of));
    // A next part shows an empty hint.
    EXPECT_EQ(r.feedback.hints, (std::vector<QString>{QString()}));
    EXPECT_EQ(r.policy.consents, 1);
    ASSERT_EQ(r.destination.results.size(), 1u);
    const CaptureResult& stitched = r.destination.results[0];
    // The stitched result gets a fresh id but keeps the base's image, scale, engine name and
    // timing. It drops the source name and holds the one merged table, selected at 0.
    EXPECT_NE(stitched.id, of.id);
    EXPECT_EQ(stitched.image, of.image);
    EXPECT_EQ(stitched.scale, 2);
    EXPECT_EQ(stitched.sourceName, std::nullopt);
    EXPECT_EQ(stitched.extraction.output.engine, "base engine");
    EXPECT_EQ(stitched.extraction.timing.total, 123);
    ASSERT_EQ(stitched.extraction.output.tables.size(), 1u);
    EXPECT_EQ(stitched.extraction.output.selectedTable, 0);
    EXPECT_EQ(stitched.extraction.output.tables[0].grid(),
              (std::vector<std::vector<std::string>>{{"Item", "Qty"}, {"a", "1"}, {"b", "2"}, {"c", "3"}}));
    EXPECT_EQ(r.destination.opened, (std::vector<std::optional<QString>>{std::nullopt}));
    EXPECT_EQ(r.destination.histories, (std::vector<QString>{"Stitched capture|scripted"}));
    EXPECT_EQ(r.feedback.toasts, (std::vector<QString>{"Added 1 row · skipped 1 repeated · removed repeated header"}));
}

TEST(CaptureRoad, ANextPartWithoutATableOrWithAFailureChangesNothing)
{
    const VozudOzev::Table base = gridTable({{"Item", "Qty"}, {"a", "1"}}, 1);
    const struct {
        const char* name;
        bool fail;
        QString alert;
    } cases[] = {
        {"no table", false, "No table found"},
        {"recognition fails", true, "Table recognition failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Road r;
        r.engine->fail = c.fail;
        ASSERT_TRUE(r.captureNext(base, baseCapture(base)));
        // Both the missing table and the thrown error end in one alert, with the progress pill
        // closed first and nothing stitched or recorded.
        ASSERT_EQ(r.alerts.shown.size(), 1u);
        EXPECT_EQ(r.alerts.shown[0].message, c.alert);
        // The pill is gone before the alert comes up.
        EXPECT_EQ(r.events, (std::vector<std::string>{"end", "alert"}));
        EXPECT_TRUE(r.destination.results.empty());
        EXPECT_TRUE(r.destination.histories.empty());
    }
    // With the policy refusing, a next part stops before any screen grab.
    Road refused;
    refused.policy.allow = false;
    refused.road->startCapture(CaptureRequest::nextPart(base, baseCapture(base)));
    waitFor([] { return false; }, 100);
    EXPECT_EQ(refused.screen.grabs, 0);
}

TEST(CaptureRoad, ColumnsThatCannotBeMatchedAreAskedForOnce)
{
    const VozudOzev::Table base = gridTable({{"Item", "Qty"}, {"a", "1"}}, 1);
    // Qty against Price stops the stitch, and the destination is asked once for a column mapping.
    const VozudOzev::Table next = gridTable({{"Item", "Price"}, {"b", "2"}}, 1);
    const struct {
        const char* name;
        std::optional<VozudOzev::StitchTables::Mapping> mapping;
        bool closed;
        std::vector<QString> toasts;
        size_t results;
    } cases[] = {
        {"stitch with a new column", VozudOzev::StitchTables::Mapping{0, 2}, false, {"Added 1 row · removed repeated header"}, 1},
        {"cancel drops the part", std::nullopt, false, {}, 0},
        {"a closed window is a cancel the user hears of", std::nullopt, true, {"The next part was not added."}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Road r;
        r.engine->tables = {next};
        ASSERT_TRUE(r.captureNext(base, baseCapture(base)));
        ASSERT_EQ(r.destination.requests.size(), 1u);
        EXPECT_EQ(r.destination.requests[0].reason, "Column headers of the two captures do not match.");
        EXPECT_TRUE(r.destination.results.empty());
        // answer replies to that request: a mapping stitches; no mapping drops the part; a closed
        // window also drops it, but with a toast.
        r.destination.answer(c.mapping, c.closed);
        EXPECT_EQ(r.feedback.toasts, c.toasts);
        ASSERT_EQ(r.destination.results.size(), c.results);
        EXPECT_EQ(r.destination.histories.size(), c.results);
        if (c.results) {
            // Mapping {0, 2} keeps Item in column 0 and sends the next part's second column to a
            // new third column. So b's 2 lands there, the earlier rows get an empty third cell,
            // and the header row keeps only Item and Qty.
            EXPECT_EQ(r.destination.results[0].extraction.output.tables[0].grid(),
                      (std::vector<std::vector<std::string>>{{"Item", "Qty", ""}, {"a", "1", ""}, {"b", "", "2"}}));
        }
    }
}
