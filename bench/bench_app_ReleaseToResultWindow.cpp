// Application time from the mouse release that ends a selection to the result window's first
// paint, through the whole application (delegate, capture road, crop of the frozen frame, the
// history, the window), the engine's own time left out: it answers at once with a table.
// Frames of a 2880 x 1800 screen; selections of a small and a large table's size.
#include "support/InstantEngine.hpp"
#include "support/SampleTable.hpp"
#include "Kestrow/App/AppDelegate.hpp"
#include "Kestrow/App/NoTrayHint.hpp"
#include "Kestrow/Capture/RegionSelector.hpp"
#include "Kestrow/History/HistoryStore.hpp"
#include "Kestrow/Platform/ClipboardWriter.hpp"
#include "Kestrow/Platform/FakeHotkeys.hpp"
#include "Kestrow/Platform/FakeWindowStacking.hpp"
#include "Kestrow/Platform/TrayPanel.hpp"
#include "Kestrow/Services/AppSettings.hpp"
#include "Kestrow/Services/EngineService.hpp"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>

namespace {

using Bench::InstantEngine;

using Bench::sampleTable;

// Any alert means the capture failed: answered with its last button (Cancel, never "Quit &
// Reopen", which would start another copy of this program) and noted.
struct RefusingAlerts final : Kestrow::AlertPresenter {
    int shown = 0;
    int run(const Kestrow::Alert& alert) override
    {
        ++shown;
        return std::max(0, static_cast<int>(alert.buttons.size()) - 1);
    }
};

// Notes the first paint inside a window of the application that was not open before.
class PaintWatch final : public QObject {
public:
    Kestrow::AppDelegate* app = nullptr;
    QList<QWidget*> before;
    bool painted = false;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (painted || e->type() != QEvent::Paint || !o->isWidgetType())
            return false;
        QWidget* window = static_cast<QWidget*>(o)->window();
        painted = app->windows().contains(window) && !before.contains(window);
        return false;
    }
};

// Rows of the table; the selection grows with it (28 points a row, at most the screen).
void BM_ReleaseToResultWindow(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    Kestrow::AppSettings settings{Kestrow::Defaults::atPath(dir.filePath("settings.conf"))};
    settings.setOnboardingDone(true);
    auto engine = std::make_shared<InstantEngine>();
    engine->table = sampleTable(rows, 8);
    Kestrow::EngineService service([engine] { return Kestrow::EngineService::Built{engine, "instant"}; });
    Kestrow::FakeHotkeys hotkeys;
    Kestrow::FakeRegionSelector selector;
    Kestrow::FakeClipboardWriter clipboard;
    RefusingAlerts alerts;
    Kestrow::HistoryStore history(dir.filePath("History"), &settings.defaults());
    Kestrow::FakeWindowStacking stacking;
    Kestrow::FakeTrayPanel panel;
    Kestrow::AppDelegate app({settings, hotkeys, selector, clipboard, alerts, service, &history, &stacking, nullptr,
                              nullptr, &panel});
    app.launch();
    service.preload();
    while (!service.ready())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);

    // Ruled like a table: a uniform screen is the blank-capture failure.
    QImage screen(2880, 1800, QImage::Format_RGB32);
    screen.fill(Qt::white);
    for (int y = 0; y < screen.height(); y += 56)
        for (int x = 0; x < screen.width(); ++x)
            screen.setPixel(x, y, qRgb(40, 40, 40));
    screen.setDevicePixelRatio(2.0);
    const Kestrow::FrozenFrame frame{{QStringLiteral("S"), {0, 0, 1440, 900}, {0, 0, 1440, 900}, 2.0}, screen};
    const QRectF rect(100, 0, 700, std::min(900, 28 * rows));
    for (auto _ : state) {
        state.PauseTiming();
        app.road().startCapture(Kestrow::CaptureRequest::normal());
        while (selector.begins == 0 || !selector.isSelecting())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        PaintWatch watch;
        watch.app = &app;
        watch.before = app.windows();
        qApp->installEventFilter(&watch);
        state.ResumeTiming();
        selector.finish(Kestrow::RegionSelection{rect, frame});
        while (!watch.painted && alerts.shown == 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (alerts.shown > 0) {
            qApp->removeEventFilter(&watch);
            state.SkipWithError("the capture failed with an alert");
            break;
        }
        state.PauseTiming();
        qApp->removeEventFilter(&watch);
        QWidget* window = app.windows().last();
        window->close();
        delete window;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReleaseToResultWindow)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
