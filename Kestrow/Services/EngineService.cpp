/*
 * Builds the recognition engine once on a private two-thread pool, queues captures asked for
 * before it exists, then runs each capture's extraction on that pool and hands the result back to
 * the caller's context. preload starts the build; run calls preload and either starts at once or
 * queues; the build's continuation publishes the engine and drains the queue, or fails the queue
 * and allows a rebuild.
 */
#include "Kestrow/Services/EngineService.hpp"

#include "Kestrow/Kit/AppResources.hpp"
#include "Kestrow/Services/ImageConversion.hpp"
#include "Kestrow/Services/Log.hpp"
#include "VozudOzev/Model/Clock.hpp"
#include "VozudOzev/OCR/ImageLoader.hpp"

#include <QCoreApplication>
#include <QLocale>
#include <QtConcurrent/QtConcurrentRun>

#include <cstdio>
#include <malloc.h>
#include <stdexcept>
#include <utility>

namespace Kestrow {

namespace {

// Rounds to whole milliseconds for the log: 12.6 gives "13".
QString milliseconds(double ms)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", ms);
    return QString::fromLatin1(text);
}

void warmUp(const VozudOzev::TableEngine& engine, const std::optional<std::filesystem::path>& path)
{
    if (!path)
        return;
    try {
        // One extraction at 144 dpi on the sample image, with its result thrown away; a missing
        // path or any thrown error skips it.
        const VozudOzev::Image image = VozudOzev::ImageLoader::load(path->string());
        (void)engine.extract(image, {144, 144}, "warm-up");
    } catch (const std::exception&) {
        // A warm-up that fails costs the first capture some time, nothing more.
    }
}

}  // namespace

EngineService::EngineService(Builder builder, QObject* parent) : QObject(parent), builder_(std::move(builder))
{
    // Two captures may run at once; threads stay alive so each keeps its warmed-up reader.
    pool_.setMaxThreadCount(2);
    // A timeout of -1 means idle threads never expire.
    pool_.setExpiryTimeout(-1);
}

EngineService::~EngineService()
{
    // Blocks until every queued or running build and extraction on the pool has ended.
    pool_.waitForDone();
}

EngineService& EngineService::shared()
{
    // Made on first call and never deleted. The builder takes the Models resource directory and
    // the sample table in the Samples directory; a missing folder gives no path, which leaves the
    // pipeline without a model location or skips the warm-up.
    static auto* service = new EngineService([] {
        auto path = [](const std::optional<QString>& dir, const QString& name) -> std::optional<std::filesystem::path> {
            if (!dir)
                return std::nullopt;
            return std::filesystem::path((*dir + name).toStdString());
        };
        return buildStandard(path(AppResources::dir(QStringLiteral("Models")), QString()),
                             path(AppResources::dir(QStringLiteral("Samples")), QStringLiteral("/sample-table.png")));
    });
    return *service;
}

VozudOzev::Pipeline::Options EngineService::standardOptions(const std::optional<std::filesystem::path>& modelsDir)
{
    std::optional<VozudOzev::ModelLocation> models;
    if (modelsDir)
        models.emplace(*modelsDir);
    // The decimal comma is chosen when the default locale writes its decimal point as a comma.
    return VozudOzev::Pipeline::standardOptions(models, QLocale().decimalPoint() == QStringLiteral(","));
}

EngineService::Built EngineService::buildStandard(const std::optional<std::filesystem::path>& modelsDir,
                                                  const std::optional<std::filesystem::path>& warmUpImage)
{
    const auto start = VozudOzev::Clock::now();
    auto pipeline = VozudOzev::Pipeline::make(standardOptions(modelsDir));
    // The name follows the road the pipeline ended up on; only the structure road gets the
    // structure name.
    const bool structure = pipeline->road() == VozudOzev::Pipeline::Road::structure;
    Built built{pipeline, QString::fromUtf8(structure ? structureEngineName : documentEngineName)};
    const auto warmStart = VozudOzev::Clock::now();
    warmUp(*built.engine, warmUpImage);
    // The first figure runs from the start of the build, so it includes the warm-up.
    Log::line("engine loaded in " + milliseconds(VozudOzev::Clock::millisecondsSince(start)) + " ms, warm-up read " +
              milliseconds(VozudOzev::Clock::millisecondsSince(warmStart)) + " ms");
    return built;
}

void EngineService::preload()
{
    // loading_ stays true after a successful build, so a successful build happens only once; only
    // a failure clears it.
    if (loading_)
        return;
    loading_ = true;
    // The builder is copied into the task, and anything it throws becomes a Built with an error,
    // so the continuation always receives a value.
    QtConcurrent::run(&pool_, [builder = builder_] {
        try {
            Built built = builder();
            if (!built.engine && built.error.isEmpty())
                built.error = QStringLiteral("no recognition engine was built");
            return built;
        } catch (const std::exception& e) {
            return Built{nullptr, {}, QString::fromUtf8(e.what())};
        } catch (...) {
            return Built{nullptr, {}, QStringLiteral("unknown error")};
        }
    }).then(this, [this](Built built) {
        // This continuation runs in this object's thread, so it updates the fields and the queue
        // there.
        if (!built.engine) {
            Log::line("engine build failed: " + built.error);
            // Nobody waits for ever: the waiting runs fail, and the next run builds again.
            loading_ = false;
            // Only runs whose context object still exists are told of the failure.
            for (Pending& pending : std::exchange(pending_, {}))
                if (pending.context)
                    pending.done(Run{std::nullopt, built.error});
            return;
        }
        engine_ = std::move(built.engine);
        engineName_ = built.name;
        ready_ = true;
        warm_ = true;
        emit stateChanged();
        // Queued runs start in the order they were asked for.
        for (Pending& pending : std::exchange(pending_, {}))
            start(std::move(pending));
    });
}

void EngineService::run(const QImage& image, double scale, QObject* context, Done done)
{
    // The first run therefore starts the build, and a run after a failed build starts a new one.
    preload();
    Pending pending{image, scale, context, std::move(done)};
    if (engine_)
        start(std::move(pending));
    else
        pending_.push_back(std::move(pending));
}

void EngineService::start(Pending pending)
{
    // A run whose context is already gone is dropped before any work.
    if (!pending.context)
        return;
    // A scale of 2 gives 144 dpi on both axes.
    const double dpi = 72 * pending.scale;
    QtConcurrent::run(&pool_,
                      [engine = engine_, image = std::move(pending.image), dpi] {
                          Run run;
                          try {
                              const VozudOzev::Image pixels = ImageConversion::toLibrary(image);
                              if (pixels.empty())
                                  throw std::invalid_argument("the image is empty or too large to read");
                              run.extraction = engine->extract(pixels, {dpi, dpi}, "capture");
                          } catch (const std::exception& e) {
                              run.error = QString::fromUtf8(e.what());
                          } catch (...) {
                              run.error = QStringLiteral("unknown error");
                          }
                          return run;
                      })
        .then(pending.context.data(), [done = std::move(pending.done)](Run run) { done(std::move(run)); })
        // The reader keeps its heap grown ahead while it works; a tray app idles for hours between
        // captures, so that memory goes back now, once the result is on its way to the window.
        .then(QtFuture::Launch::Async, [] { malloc_trim(0); });
}

}  // namespace Kestrow
