#pragma once

#include "Kestrow/Capture/CaptureDestination.hpp"
#include "Kestrow/Capture/CaptureFailure.hpp"
#include "Kestrow/Capture/CaptureFeedback.hpp"
#include "Kestrow/Capture/CapturePolicy.hpp"
#include "Kestrow/Capture/CaptureRequest.hpp"
#include "Kestrow/Capture/CaptureScreen.hpp"
#include "Kestrow/Capture/RegionSelector.hpp"
#include "Kestrow/Capture/ScreenCapture.hpp"
#include "Kestrow/Platform/ClipboardWriter.hpp"
#include "Kestrow/Services/AlertPresenter.hpp"
#include "Kestrow/Services/CaptureResult.hpp"
#include "Kestrow/Services/EngineService.hpp"
#include "VozudOzev/Merge/StitchTables.hpp"

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace Kestrow {

// The road from a capture request to a table on the clipboard or in a window. Everything
// that needs a person or a screen comes through the four interfaces, so the road runs in tests.
class CaptureRoad final : public QObject {
    Q_OBJECT
public:
    using MappingAnswer = CaptureDestination::MappingAnswer;

    // What the road talks to; each outlives it.
    struct Parts {
        CaptureFeedback& feedback;
        CaptureDestination& destination;
        CapturePolicy& policy;
        CaptureScreen& screen;
    };

    // The clipboard is read for the clipboard item; copies go through the destination.
    CaptureRoad(EngineService& engine, AlertPresenter& alerts, ClipboardWriter& clipboard, Parts parts,
                QObject* parent = nullptr);

    // Hot keys, menu items and "Capture Next Part": through the gate to the overlay.
    void startCapture(const CaptureRequest& request);
    void gateCapture(const std::function<void()>& continuation);
    void beginCapture(CaptureRequest request);
    // Recognises the image and shows or copies the table; `finished` follows.
    void run(const QImage& image, double scale, const CaptureRequest& request);
    // The clipboard's image; nothing happens without one.
    void clipboardAction();
    void processImage(const QImage& image);
    // Reads the file off the GUI thread, then recognises it or says it cannot be opened.
    void processFile(const QString& path);
    // The end of processFile on the GUI thread: a null image could not be read.
    void fileRead(const QString& path, const QImage& image, double scale);

    // Asks for a column mapping when the stitch needs one, else shows the stitched table in
    // a new window; `request` is the next part's.
    void finishStitch(const VozudOzev::StitchTables::Result& outcome, const CaptureRequest& request,
                      const VozudOzev::Table& next);
    static VozudOzev::StitchTables::Options stitchOptions();
    // The stitched table as a capture of its own: the base's image, timings and lines, one table.
    static CaptureResult stitchedResult(const CaptureResult& of, VozudOzev::Table stitched);

    // The alert's text for a file that could not be opened: its name, and why when that is
    // known (an image larger than Vantrel reads).
    static QString openFailure(const QString& path);
    // Why an image of this size is not read, or nothing when it is small enough.
    static std::optional<QString> sizeRefusal(const QString& name, long long width, long long height,
                                              long long decodedPixels);

    void recognitionFailed(const QString& error);
    void captureFailed(const CaptureFailure& failure);

    bool alertOpen() const { return alertsOpen_ > 0; }
    int runsInFlight() const { return runsInFlight_; }

signals:
    // One recognition has ended, whatever its outcome.
    void finished();

private:
    int runAlert(const Alert& alert);
    void captureSelection(const RegionSelection& selection, const CaptureRequest& request);
    // The selection's pixels with the consent recorded, or none after the failure is reported.
    std::optional<ScreenCapture::Shot> grabSelection(const RegionSelection& selection);
    void stitchThenFinish(const std::function<VozudOzev::StitchTables::Result()>& stitch,
                          const CaptureRequest& request, const VozudOzev::Table& next);
    void readNextPart(const ScreenCapture::Shot& shot, const CaptureRequest& request);
    void finishRun(const CaptureResult& result, const CaptureRequest& request);

    EngineService& engine_;
    AlertPresenter& alerts_;
    ClipboardWriter& clipboard_;
    CaptureFeedback& feedback_;
    CaptureDestination& destination_;
    CapturePolicy& policy_;
    CaptureScreen& screen_;
    int alertsOpen_ = 0;
    int runsInFlight_ = 0;
};

}  // namespace Kestrow
