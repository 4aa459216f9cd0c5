// The road of a next part: capture, read, stitch under the window's table, open the result.
#include "Kestrow/Capture/CaptureRoad.hpp"

#include "Kestrow/Result/Stitching.hpp"
#include "Kestrow/Services/Log.hpp"
#include "Kestrow/Services/TrustWiring.hpp"

#include <QPointer>

namespace Kestrow {

using VozudOzev::Table;
namespace Stitch = VozudOzev::StitchTables;

// Every stitch on this road, both the first try and the retry with a user's mapping, uses these
// same three options.
Stitch::Options CaptureRoad::stitchOptions()
{
    return {std::nullopt, 0.9, 0.8};
}

// Keeps the image, scale and extraction of the capture being extended and replaces its tables with
// the single stitched table, selected at index 0.
CaptureResult CaptureRoad::stitchedResult(const CaptureResult& of, Table stitched)
{
    CaptureResult result;
    result.image = of.image;
    result.scale = of.scale;
    result.extraction = of.extraction;
    result.extraction.output.tables = {std::move(stitched)};
    result.extraction.output.selectedTable = 0;
    result.sourceName = std::nullopt;
    return result;
}

void CaptureRoad::readNextPart(const ScreenCapture::Shot& shot, const CaptureRequest& request)
{
    // The longer text appears while the engine is not yet warm; the progress pill appears only
    // after a 250 ms delay.
    feedback_.beginProgress(engine_.warm() ? tr("Reading table…") : tr("Preparing the table reader (first time only)…"),
                            250);
    QPointer<CaptureRoad> self(this);
    // The engine answers later; if the road has been destroyed by then, the guard drops the
    // answer.
    engine_.run(shot.image, shot.scale, this, [self, request](EngineService::Run run) {
        if (!self)
            return;
        self->feedback_.endProgress();
        // next is null both when the reading failed and when it found no selected table; the
        // branches below tell these cases apart.
        const Table* next = run.extraction ? run.extraction->output.selected() : nullptr;
        if (!run.extraction) {
            self->recognitionFailed(run.error);
        } else if (!next) {
            self->runAlert({tr("No table found"), tr("The new capture has no table to append."), {}});
        } else {
            const Table nextTable = *next;
            // The lambda is called synchronously inside stitchThenFinish, so capturing by
            // reference is safe here.
            self->stitchThenFinish([&] { return Stitch::stitch(request.base, nextTable, stitchOptions()); }, request,
                                   nextTable);
        }
        // Emitted on every path, and for a mapping request before the user has answered.
        emit self->finished();
    });
}

void CaptureRoad::stitchThenFinish(const std::function<Stitch::Result()>& stitch, const CaptureRequest& request,
                                   const Table& next)
{
    std::optional<Stitch::Result> outcome;
    try {
        // A stitch that throws only shows a warning toast and opens nothing.
        outcome = stitch();
    } catch (const std::exception& error) {
        // A table the stitcher refuses must not take the application down with it.
        Log::line(QStringLiteral("stitch failed — ") + QString::fromUtf8(error.what()));
        feedback_.toast(tr("The next part was not added."), ToastKind::warning);
        return;
    }
    finishStitch(*outcome, request, next);
}

void CaptureRoad::finishStitch(const Stitch::Result& outcome, const CaptureRequest& request, const Table& next)
{
    // The answer re-enters stitchThenFinish with the chosen mapping, so that stitch can again ask,
    // fail or finish.
    if (const Stitch::MappingRequest* mappingRequest = outcome.request()) {
        QPointer<CaptureRoad> self(this);
        destination_.askMapping(*mappingRequest, [self, request, next](std::optional<Stitch::Mapping> mapping,
                                                                       bool closed) {
            if (!self)
                return;
            if (!mapping) {
                // Cancel drops the new part; a window closed without an answer says so.
                if (closed)
                    self->feedback_.toast(tr("The next part was not added."), ToastKind::warning);
                return;
            }
            self->stitchThenFinish([&] { return Stitch::stitch(request.base, next, *mapping, stitchOptions()); },
                                   request, next);
        });
        return;
    }
    const Stitch::Stitched* stitched = outcome.stitched();
    // A result with neither a request nor a stitched table ends silently.
    if (!stitched)
        return;
    const double threshold = policy_.settings().flagThreshold;
    // Trust flags are recomputed for the joined table with the current threshold from settings.
    const CaptureResult result = stitchedResult(request.extends, TrustWiring::reanalyze(stitched->table, threshold));
    destination_.addHistory(result, QStringLiteral("Stitched capture"), engine_.engineName());
    destination_.openResult(result, std::nullopt);
    feedback_.toast(Stitching::summary(stitched->report), ToastKind::success);
}

}  // namespace Kestrow
