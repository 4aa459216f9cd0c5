// Application time between the mouse release and a filled clipboard, the engine's own
// time left out: a quick capture over an engine that answers at once with a table.
#include "support/InstantEngine.hpp"
#include "support/SampleTable.hpp"
#include "Kestrow/Capture/CaptureRoad.hpp"
#include "Kestrow/Platform/ClipboardWriter.hpp"
#include "Kestrow/Services/TrustWiring.hpp"
#include "tests/KestrowSupport/FakeCaptureScreen.hpp"
#include "tests/KestrowSupport/RecordingCaptureDestination.hpp"
#include "tests/KestrowSupport/RecordingCaptureFeedback.hpp"
#include "tests/KestrowSupport/RecordingCapturePolicy.hpp"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include <cstdlib>

namespace {

using Bench::InstantEngine;

struct NoAlerts final : Kestrow::AlertPresenter {
    int run(const Kestrow::Alert&) override { return 0; }
};

using Bench::sampleTable;

void BM_ReleaseToClipboard(benchmark::State& state)
{
    auto engine = std::make_shared<InstantEngine>();
    engine->table = sampleTable(static_cast<int>(state.range(0)), 8);
    Kestrow::EngineService service([engine] { return Kestrow::EngineService::Built{engine, "instant"}; });
    NoAlerts alerts;
    Kestrow::SystemClipboardWriter clipboard;
    Kestrow::TrustWiring::install();
    KestrowTest::RecordingCaptureFeedback feedback;
    KestrowTest::RecordingCaptureDestination destination(clipboard);
    KestrowTest::RecordingCapturePolicy policy;
    KestrowTest::FakeCaptureScreen screen;
    Kestrow::CaptureRoad road(service, alerts, clipboard, {feedback, destination, policy, screen});
    bool done = false;
    QObject::connect(&road, &Kestrow::CaptureRoad::finished, [&] { done = true; });
    // A 2880 x 1800 screen's worth of selection, as a large drag on a high-density display.
    QImage image(1440, 900, QImage::Format_RGB32);
    image.fill(Qt::white);
    service.preload();
    while (!service.ready())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    for (auto _ : state) {
        done = false;
        road.run(image, 2.0, Kestrow::CaptureRequest::quick());
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
}
BENCHMARK(BM_ReleaseToClipboard)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
