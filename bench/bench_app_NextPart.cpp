// A next part stitched and shown: two 1,000-row captures overlapping by 200 rows, from the
// stitch to the new result window drawn once (target: under 150 ms).
#include "Kestrow/Capture/CaptureRoad.hpp"
#include "Kestrow/Platform/ClipboardWriter.hpp"
#include "Kestrow/Result/ResultWindow.hpp"
#include "Kestrow/Services/TrustWiring.hpp"
#include "tests/KestrowSupport/FakeCaptureScreen.hpp"
#include "tests/KestrowSupport/RecordingCaptureFeedback.hpp"
#include "tests/KestrowSupport/RecordingCapturePolicy.hpp"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

// Returns an empty extraction at once, so no recognition time enters the measurement.
struct NoEngine final : VozudOzev::TableEngine {
    VozudOzev::TableExtraction::Extraction extract(const VozudOzev::Image&, VozudOzev::Dpi,
                                                   const std::string&) const override
    {
        return {};
    }
};

// Answers any alert with button 0 without showing it.
struct NoAlerts final : Kestrow::AlertPresenter {
    int run(const Kestrow::Alert&) override { return 0; }
};

// Opens each result in a real result window, drawn by the benchmark.
struct WindowDestination final : Kestrow::CaptureDestination {
    // shown is the last window opened, and the benchmark deletes it; added is the row count of
    // that result's first table, used to check the stitch.
    QWidget* shown = nullptr;
    int added = 0;
    void openResult(const Kestrow::CaptureResult& result, const std::optional<QString>& notice) override
    {
        shown = Kestrow::ResultWindow::make(result, notice, {}, {});
        shown->show();
        added = result.extraction.output.tables[0].rows;
    }
    void addHistory(const Kestrow::CaptureResult&, const QString&, const QString&) override {}
    void copyTable(const VozudOzev::Table&, Kestrow::Clipboard::CopyMode) override {}
    void askMapping(const VozudOzev::StitchTables::MappingRequest&, MappingAnswer) override {}
};

// A header row and `bodyRows` invoice rows starting at body row `first`.
VozudOzev::Table part(int first, int bodyRows)
{
    const char* header[] = {"No", "Customer", "Invoice", "Date", "Amount", "Currency", "Status", "Note"};
    VozudOzev::Table t;
    t.rows = bodyRows + 1;
    t.cols = 8;
    for (int r = 0; r < t.rows; ++r)
        for (int c = 0; c < t.cols; ++c) {
            // Row r holds body index first + r - 1, shown in column 0 as that index plus one. So
            // part(0, 999) numbers rows 1 to 999 and part(799, 999) rows 800 to 1798, and the two
            // share rows 800 to 999: 200 rows.
            const int i = first + r - 1;
            VozudOzev::Cell cell;
            cell.row = r;
            cell.col = c;
            cell.confidence = 0.95;
            cell.header = r == 0;
            const std::string body[] = {std::to_string(i + 1), "Customer " + std::to_string(i % 37),
                                        "INV-" + std::to_string(20000 + i), "2026-01-" + std::to_string(10 + i % 18),
                                        std::to_string(i * 7919 % 1000000) + ".00", "VND",
                                        i % 3 ? "Open" : "Paid", "Note " + std::to_string(i % 17)};
            // Row 0 computes a body as well but keeps the header text.
            cell.text = r == 0 ? header[c] : body[c];
            t.cells.push_back(cell);
        }
    return t;
}

void BM_StitchAndShow1000With200Overlap(benchmark::State& state)
{
    Kestrow::TrustWiring::install();
    Kestrow::EngineService service([] { return Kestrow::EngineService::Built{std::make_shared<NoEngine>(), "none"}; });
    NoAlerts alerts;
    Kestrow::FakeClipboardWriter clipboard;
    KestrowTest::RecordingCaptureFeedback feedback;
    WindowDestination destination;
    KestrowTest::RecordingCapturePolicy policy;
    KestrowTest::FakeCaptureScreen screen;
    Kestrow::CaptureRoad road(service, alerts, clipboard, {feedback, destination, policy, screen});
    // References into destination, so the loop reads and resets its fields directly.
    QWidget*& shown = destination.shown;
    const int& added = destination.added;
    const VozudOzev::Table base = part(0, 999);
    const VozudOzev::Table next = part(799, 999);
    // The capture the base table came from, passed to nextPart as the first part.
    Kestrow::CaptureResult of;
    of.image = QImage(1440, 900, QImage::Format_RGB32);
    of.image.fill(Qt::white);
    of.extraction.output.tables = {base};
    of.extraction.output.selectedTable = 0;
    for (auto _ : state) {
        // The stitch itself runs inside the timed loop; finishStitch then builds and opens the
        // window through destination.
        road.finishStitch(VozudOzev::StitchTables::stitch(base, next, Kestrow::CaptureRoad::stitchOptions()),
                          Kestrow::CaptureRequest::nextPart(base, of), next);
        // A header plus 1798 distinct body rows gives 1799 rows, that is 1000 + 799. Any other
        // count, or no window at all, stops the benchmark.
        if (!shown || added != 1000 + 799) {
            state.SkipWithError("unexpected stitch");
            break;
        }
        shown->repaint();
        // Deleting the window is left out of the timing. shown is reset so that the next check
        // fails if no new window opens.
        state.PauseTiming();
        delete shown;
        shown = nullptr;
        state.ResumeTiming();
    }
}
// Wall-clock time is reported rather than CPU time.
BENCHMARK(BM_StitchAndShow1000With200Overlap)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
