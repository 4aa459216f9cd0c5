/*
 * Drives EngineService with either a RecordingEngine or the real standard pipeline, and waits
 * through waitFor for the callback that each run delivers to its context object. The builder given
 * to the service is called on demand, by run or preload. The tests count its calls to show that
 * one build is shared and that a build is retried after it throws. Each run turns its scale into a
 * Dpi for the engine and returns a Run holding either an extraction or an error string. One test
 * also launches the extract tool as a separate process and compares its JSON output with the
 * service's result.
 */
#include "Kestrow/Services/EngineService.hpp"
#include "KestrowSupport/WaitFor.hpp"
#include "VozudOzev/Model/JSONIO.hpp"

#include <gtest/gtest.h>

#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>

using Kestrow::EngineService;
using KestrowTest::waitFor;

namespace {

// Records the resolution it was asked for; throws when told to.
struct RecordingEngine final : VozudOzev::TableEngine {
    // extract may run off the test thread, so seen is guarded by this mutex, which the tests also
    // lock before reading; both members are mutable because extract is const.
    mutable std::mutex mutex;
    mutable std::vector<VozudOzev::Dpi> seen;
    bool fail = false;
    std::atomic<bool> held{false};  // while set, a run waits before it reads

    VozudOzev::TableExtraction::Extraction extract(const VozudOzev::Image& image, VozudOzev::Dpi dpi,
                                                   const std::string& id) const override
    {
        {
            std::lock_guard lock(mutex);
            seen.push_back(dpi);
        }
        // Polls every millisecond, so a test can keep a run inside the engine while it destroys
        // the caller.
        while (held)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (fail)
            throw std::runtime_error("engine broke");
        VozudOzev::TableExtraction::Extraction e;
        // The id is echoed back, which lets a test see which id the service passes in.
        e.output.id = id;
        e.output.imageWidth = image.width;
        e.output.imageHeight = image.height;
        return e;
    }
};

QImage smallImage()
{
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

}  // namespace

TEST(EngineService, BuildsOnceWhenPreloadedTwiceAndRunEarly)
{
    std::atomic<int> builds{0};
    auto engine = std::make_shared<RecordingEngine>();
    EngineService service([&] {
        ++builds;
        // The slow build is still in flight when the two preloads arrive, so a count of one shows
        // that all three requests share it.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return EngineService::Built{engine, "fake"};
    });
    EXPECT_EQ(service.engineName(), QStringLiteral("loading"));
    std::optional<EngineService::Run> got;
    QObject context;
    // Asked for before the launch preload: it starts the build and waits for it.
    service.run(smallImage(), 2.0, &context, [&](EngineService::Run run) { got = std::move(run); });
    service.preload();
    service.preload();
    ASSERT_TRUE(waitFor([&] { return got.has_value(); }));
    EXPECT_EQ(builds.load(), 1);
    ASSERT_TRUE(got->extraction);
    EXPECT_EQ(got->extraction->output.id, "capture");
    EXPECT_EQ(got->extraction->output.imageWidth, 30);
    EXPECT_TRUE(service.ready());
    EXPECT_TRUE(service.warm());
    EXPECT_EQ(service.engineName(), QStringLiteral("fake"));
}

TEST(EngineService, GivesTheEngineSeventyTwoDpiPerScaleUnit)
{
    auto engine = std::make_shared<RecordingEngine>();
    EngineService service([&] { return EngineService::Built{engine, "fake"}; });
    QObject context;
    int done = 0;
    for (double scale : {1.0, 2.0})
        service.run(smallImage(), scale, &context, [&](EngineService::Run) { ++done; });
    ASSERT_TRUE(waitFor([&] { return done == 2; }));
    std::lock_guard lock(engine->mutex);
    ASSERT_EQ(engine->seen.size(), 2u);
    std::vector<double> xs{engine->seen[0].x, engine->seen[1].x};
    // The two runs may finish in either order, so the recorded x values are sorted: scale 1 gives
    // 72 and scale 2 gives 144.
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<double>{72, 144}));
    EXPECT_EQ(engine->seen[0].x, engine->seen[0].y);
}

TEST(EngineService, PassesTheEnginesErrorAndSkipsAGoneCaller)
{
    auto engine = std::make_shared<RecordingEngine>();
    engine->fail = true;
    EngineService service([&] { return EngineService::Built{engine, "fake"}; });
    std::optional<EngineService::Run> got;
    QObject context;
    service.run(smallImage(), 1.0, &context, [&](EngineService::Run run) { got = std::move(run); });
    ASSERT_TRUE(waitFor([&] { return got.has_value(); }));
    EXPECT_FALSE(got->extraction);
    // The error text is the thrown exception's message.
    EXPECT_EQ(got->error, QStringLiteral("engine broke"));

    // The run ends only after its caller is gone: a run that ends first may answer at once.
    bool called = false;
    auto gone = std::make_unique<QObject>();
    // Holding the engine keeps the second run unfinished until its context is destroyed; after
    // releasing it, waiting 300 ms on a condition that never holds leaves time for any callback to
    // arrive.
    engine->held = true;
    service.run(smallImage(), 1.0, gone.get(), [&](EngineService::Run) { called = true; });
    gone.reset();
    engine->held = false;
    waitFor([] { return false; }, 300);
    EXPECT_FALSE(called);
}

// One road: the service's engine is the pipeline the driver builds by default, with the
// same options, and it reads an image as the driver does, cell for cell.
TEST(EngineService, ReadsWithThePipelineTheDriverBuilds)
{
    const std::filesystem::path sample = VANTREL_SOURCE_DIR "/Resources/Samples/sample-table.png";
    QTemporaryDir empty;
    // Both the service and the driver get the same empty models directory.
    const std::filesystem::path models = empty.path().toStdString();
    // The standard options depend on the current locale's decimal separator, so the expected
    // options are built with the same comma flag.
    const bool comma = QLocale().decimalPoint() == QStringLiteral(",");
    EXPECT_EQ(EngineService::standardOptions(models), VozudOzev::Pipeline::standardOptions(VozudOzev::ModelLocation(models), comma));

    const EngineService::Built built = EngineService::buildStandard(models, std::nullopt);
    EXPECT_EQ(built.name, QString::fromUtf8(EngineService::documentEngineName));
    const auto* pipeline = dynamic_cast<const VozudOzev::Pipeline*>(built.engine.get());
    ASSERT_TRUE(pipeline);
    EXPECT_EQ(pipeline->road(), VozudOzev::Pipeline::Road::screen);
    EngineService service([&] { return built; });
    std::optional<EngineService::Run> got;
    QObject context;
    // Scale 2 gives 144 dpi, the same value the driver is given below, so both read the sample at
    // the same resolution.
    service.run(QImage(QString::fromStdString(sample.string())), 2.0, &context,
                [&](EngineService::Run run) { got = std::move(run); });
    ASSERT_TRUE(waitFor([&] { return got.has_value(); }, 60000));
    ASSERT_TRUE(got->extraction) << got->error.toStdString();
    const VozudOzev::EngineOutput& ours = got->extraction->output;
    ASSERT_FALSE(ours.tables.empty());
    EXPECT_GE(ours.tables.front().rows, 3);

    QProcess driver;
    driver.start(QStringLiteral(VANTREL_EXTRACT_TOOL),
                 {"--engine", "auto", "--models", empty.path(), "--dpi", "144", QString::fromStdString(sample.string())});
    ASSERT_TRUE(driver.waitForFinished(120000));
    ASSERT_EQ(driver.exitCode(), 0) << driver.readAllStandardError().toStdString();
    // The driver prints JSON on stdout, decoded here into the same type so that engine names and
    // tables compare directly.
    const VozudOzev::EngineOutput theirs = VozudOzev::JSONIO::decode<VozudOzev::EngineOutput>(driver.readAllStandardOutput().toStdString());
    EXPECT_EQ(ours.engine, theirs.engine);
    EXPECT_EQ(ours.tables, theirs.tables);
}

// A build that throws leaves nobody waiting: the runs waiting for it fail with its error,
// and the next run builds again.
TEST(EngineService, AFailedBuildFailsTheWaitingRunsAndTheNextRunBuildsAgain)
{
    std::atomic<int> builds{0};
    auto engine = std::make_shared<RecordingEngine>();
    EngineService service([&]() -> EngineService::Built {
        // Only the first build throws; the final count of two shows that the failure was not kept
        // and the next run built again.
        if (++builds == 1)
            throw std::runtime_error("no memory for the reader");
        return EngineService::Built{engine, "fake"};
    });
    QObject context;
    std::vector<EngineService::Run> runs;
    for (int i = 0; i < 2; ++i)
        service.run(smallImage(), 1.0, &context, [&](EngineService::Run run) { runs.push_back(std::move(run)); });
    ASSERT_TRUE(waitFor([&] { return runs.size() == 2; }));
    for (const EngineService::Run& run : runs) {
        EXPECT_FALSE(run.extraction);
        EXPECT_EQ(run.error, QStringLiteral("no memory for the reader"));
    }
    EXPECT_FALSE(service.ready());
    service.run(smallImage(), 1.0, &context, [&](EngineService::Run run) { runs.push_back(std::move(run)); });
    ASSERT_TRUE(waitFor([&] { return runs.size() == 3; }));
    EXPECT_TRUE(runs[2].extraction);
    EXPECT_EQ(builds.load(), 2);
    EXPECT_TRUE(service.ready());
}

TEST(EngineService, EmptyOrOversizedImagesFailWithoutReachingTheEngine)
{
    auto engine = std::make_shared<RecordingEngine>();
    EngineService service([&] { return EngineService::Built{engine, "fake"}; });
    QObject context;
    std::vector<EngineService::Run> runs;
    // One pixel wider than maxSide; this image and the null QImage both fail with the same
    // message, and an empty seen list shows that neither reached extract.
    QImage wide(VozudOzev::Image::maxSide + 1, 1, QImage::Format_RGB32);
    wide.fill(Qt::white);
    for (const QImage& image : {QImage(), wide})
        service.run(image, 1.0, &context, [&](EngineService::Run run) { runs.push_back(std::move(run)); });
    ASSERT_TRUE(waitFor([&] { return runs.size() == 2; }));
    for (const EngineService::Run& run : runs) {
        EXPECT_FALSE(run.extraction);
        EXPECT_EQ(run.error, QStringLiteral("the image is empty or too large to read"));
    }
    std::lock_guard lock(engine->mutex);
    EXPECT_TRUE(engine->seen.empty());
}
