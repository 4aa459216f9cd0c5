/*
 * Carries a capture from its request to a finished table. startCapture checks the alert count and
 * the policy's gate, beginCapture opens the region selection, and the chosen rectangle is grabbed
 * and handed to run, which sends the image to the engine and then shows or copies the result.
 * Clipboard images and files join the same road at run; a file is first decoded on a pool thread.
 * Every callback that can outlive the road holds a QPointer and does nothing once the road is
 * gone. Two counters are shared state: alertsOpen_ refuses new selections while a modal alert
 * runs, and runsInFlight_ keeps the busy state on until the last recognition ends.
 */
#include "Kestrow/Capture/CaptureRoad.hpp"

#include "Kestrow/Services/Clipboard.hpp"
#include "Kestrow/Services/ImageConversion.hpp"
#include "Kestrow/Services/Log.hpp"
#include "Kestrow/Services/PermissionFlow.hpp"
#include "Kestrow/Services/QuickCaptureOutcome.hpp"
#include "Kestrow/Services/TrustWiring.hpp"
#include "VozudOzev/OCR/ImageLoader.hpp"
#include "VozudOzev/Platform/ImageHeader.hpp"
#include "VozudOzev/Structure/ImageResolution.hpp"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>

#include <cmath>

namespace Kestrow {

namespace {

// The printed form of a failure in the log: its case name, with the text for `other`.
QString caseName(const CaptureFailure& failure)
{
    // Permission and blank print as bare names; other leaves the switch and prints with its text,
    // so the log reads other("…") with the failure's text inside the quotes.
    switch (failure.kind) {
    case CaptureFailure::Kind::permission: return QStringLiteral("permission");
    case CaptureFailure::Kind::blank: return QStringLiteral("blank");
    case CaptureFailure::Kind::other: break;
    }
    return QStringLiteral("other(\"") + failure.text + QStringLiteral("\")");
}

}  // namespace

CaptureRoad::CaptureRoad(EngineService& engine, AlertPresenter& alerts, ClipboardWriter& clipboard, Parts parts,
                         QObject* parent)
    : QObject(parent), engine_(engine), alerts_(alerts), clipboard_(clipboard), feedback_(parts.feedback),
      destination_(parts.destination), policy_(parts.policy), screen_(parts.screen)
{
}

int CaptureRoad::runAlert(const Alert& alert)
{
    // A count rather than a flag, so nested alerts keep alertOpen() true until the outermost one
    // closes; startCapture reads it to refuse a selection meanwhile.
    ++alertsOpen_;
    const int choice = alerts_.run(alert);
    --alertsOpen_;
    return choice;
}

void CaptureRoad::startCapture(const CaptureRequest& request)
{
    // An application-modal alert blocks input to every other window, the overlay's too:
    // a selection opened now could never be finished or cancelled.
    if (alertOpen()) {
        // Only a beep: the request is dropped, not queued for later.
        feedback_.beep();
        return;
    }
    // The gate may call the continuation later, after a test capture answers, when the road may
    // already be destroyed; the QPointer turns that late call into nothing.
    QPointer<CaptureRoad> self(this);
    gateCapture([self, request] {
        if (self)
            self->beginCapture(request);
    });
}

void CaptureRoad::gateCapture(const std::function<void()>& continuation)
{
    const CaptureGate gate = policy_.gate();
    // The common case goes straight on, without a log line.
    if (gate == CaptureGate::capture) {
        continuation();
        return;
    }
    Log::line("capture gate — " + gateName(gate));
    switch (gate) {
    case CaptureGate::testThenCapture:
        // The continuation runs only when the test capture reports success; a failed test ends the
        // request here.
        PermissionFlow::runTestCapture(false, [continuation](bool ok) {
            if (ok)
                continuation();
        });
        break;
    // Onboarding and the access request both end the request: the user must start the capture
    // again afterwards.
    case CaptureGate::onboarding: feedback_.showOnboarding(); break;
    case CaptureGate::explainThenRequest:
        // Counted as an open alert, so a hot key pressed while the explanation is up beeps instead
        // of opening the overlay.
        ++alertsOpen_;
        PermissionFlow::requestScreenAccess(alerts_);
        --alertsOpen_;
        break;
    case CaptureGate::capture: break;
    }
}

void CaptureRoad::beginCapture(CaptureRequest request)
{
    QString hint;
    if (request.kind != CaptureRequest::Kind::nextPart) {
        // request is a copy, so the front application is recorded on this copy alone; a next part
        // keeps no source name and an empty hint.
        request.sourceName = screen_.frontApplicationName();
        hint = request.kind == CaptureRequest::Kind::quick
                   ? tr("Quick Capture: drag over a table to copy it  ·  Esc to cancel")
                   : tr("Drag over a table  ·  Esc to cancel");
    }
    QPointer<CaptureRoad> self(this);
    feedback_.selectRegion(hint, [self, request](std::optional<RegionSelection> selection) {
        // A cancelled selection, such as one ended with Escape, arrives as an empty optional and
        // ends the request.
        if (!self || !selection)
            return;
        // Carry on from the event loop, not from inside the overlay's mouse handling: an
        // alert's modal loop there would run with the overlay's input still in flight.
        QMetaObject::invokeMethod(
            self.data(), [self, request, selection] { self->captureSelection(*selection, request); },
            Qt::QueuedConnection);
    });
}

void CaptureRoad::captureSelection(const RegionSelection& selection, const CaptureRequest& request)
{
    // toAlignedRect takes the smallest whole-pixel rectangle holding the fractional selection,
    // e.g. (10.5, 20.2, 100×50) becomes (10, 20, 101×51). A refusing policy has already given its
    // own feedback.
    if (!policy_.allowsCapture(selection.rect.toAlignedRect()))
        return;
    const std::optional<ScreenCapture::Shot> shot = grabSelection(selection);
    if (!shot)
        return;
    // A next part is read and stitched under the request's base table; the other kinds go through
    // ordinary recognition.
    if (request.kind == CaptureRequest::Kind::nextPart)
        readNextPart(*shot, request);
    else
        run(shot->image, shot->scale, request);
}

std::optional<ScreenCapture::Shot> CaptureRoad::grabSelection(const RegionSelection& selection)
{
    std::variant<ScreenCapture::Shot, CaptureFailure> grabbed = screen_.grab(selection);
    if (auto* failure = std::get_if<CaptureFailure>(&grabbed)) {
        captureFailed(*failure);
        return std::nullopt;
    }
    // Consent is recorded only after a grab that returned pixels; a failure has already been
    // reported by captureFailed.
    policy_.recordConsent();
    return std::get<ScreenCapture::Shot>(std::move(grabbed));
}

void CaptureRoad::run(const QImage& image, double scale, const CaptureRequest& request)
{
    // runsInFlight_ counts overlapping runs, so the busy state stays on until the last of them
    // reports back.
    ++runsInFlight_;
    feedback_.setBusy(true);
    feedback_.beginProgress(engine_.warm() ? tr("Reading table…") : tr("Preparing the table reader (first time only)…"),
                            250);
    // The threshold is read once, before the engine starts, so a settings change during the run
    // does not affect this result.
    const double threshold = policy_.settings().flagThreshold;
    QPointer<CaptureRoad> self(this);
    engine_.run(image, scale, this, [self, image, scale, request, threshold](EngineService::Run run) {
        if (!self)
            return;
        // An empty extraction means failure; its error goes to the log and a general alert.
        if (!run.extraction) {
            self->recognitionFailed(run.error);
        } else {
            CaptureResult result;
            result.image = image;
            result.scale = scale;
            result.extraction = TrustWiring::analyze(std::move(*run.extraction), threshold);
            result.sourceName = request.sourceName;
            self->finishRun(result, request);
        }
        // Failure and success both end here, so each callback lowers the count, updates busy and
        // progress, and emits finished.
        --self->runsInFlight_;
        self->feedback_.setBusy(self->runsInFlight_ > 0);
        self->feedback_.endProgress();
        emit self->finished();
    });
}

void CaptureRoad::finishRun(const CaptureResult& result, const CaptureRequest& request)
{
    // Every successful run is added to the history; a run with no source name, such as a clipboard
    // image, is listed as "Screen capture".
    destination_.addHistory(result, request.sourceName.value_or(QStringLiteral("Screen capture")), engine_.engineName());
    if (request.kind != CaptureRequest::Kind::quick) {
        feedback_.endProgress();
        destination_.openResult(result, std::nullopt);
        return;
    }
    const VozudOzev::EngineOutput& output = result.extraction.output;
    std::optional<VozudOzev::Table> selected;
    // Only an index inside the table list picks a table: with three tables, 0 to 2 select one,
    // while -1 or 3 leave selected empty for decide to judge.
    if (output.selectedTable && *output.selectedTable >= 0 &&
        *output.selectedTable < static_cast<int>(output.tables.size()))
        selected = output.tables[static_cast<size_t>(*output.selectedTable)];
    const QuickCaptureOutcome outcome = QuickCaptureOutcome::decide(selected);
    // When decide asks for the editor, its reason is shown with the window; otherwise the code
    // relies on decide having set copy.
    if (outcome.openEditor) {
        feedback_.endProgress();
        destination_.openResult(result, outcome.openEditor->message());
        return;
    }
    // The copy mode is read from the settings now, not when the run began.
    destination_.copyTable(*outcome.copy, policy_.settings().copyMode);
    feedback_.toast(tr("Copied %1 × %2 table").arg(outcome.copy->rows).arg(outcome.copy->cols), ToastKind::success);
}

void CaptureRoad::clipboardAction()
{
    if (clipboard_.hasImage())
        processImage(clipboard_.image());
}

void CaptureRoad::processImage(const QImage& image)
{
    if (image.isNull())
        return;
    // Widened to long long before multiplying, so a huge clipboard image cannot overflow int:
    // 50,000 × 50,000 is 2.5 billion. A clipboard image is passed with its area as its decoded
    // pixels.
    const long long pixels = static_cast<long long>(image.width()) * image.height();
    const std::optional<QString> why =
        sizeRefusal(tr("The image on the clipboard"), image.width(), image.height(), pixels);
    if (why) {
        runAlert({tr("Can't read image"), *why, {}});
        return;
    }
    // A zero or negative device pixel ratio falls back to 1.0.
    const double ratio = image.devicePixelRatio();
    run(image, ratio > 0 ? ratio : 1.0, CaptureRequest::normal());
}

void CaptureRoad::processFile(const QString& path)
{
    // Decoded on a pool thread: a large image takes a while, and nothing read from a file
    // may hold up the windows, whatever the file turns out to be.
    QPointer<CaptureRoad> self(this);
    // The pool thread works only with the path and the QPointer; the road is reached again only
    // through the queued call.
    QThreadPool::globalInstance()->start([self, path] {
        std::optional<VozudOzev::Image> pixels;
        double scale = 1.0;
        // encodeName gives the path in the file system's own encoding for the loader.
        const std::string file = QFile::encodeName(path).toStdString();
        try {
            pixels = VozudOzev::ImageLoader::load(file);
            // The scale is dots per inch over 72: a 144 dpi file reads at 2.0, while a zero,
            // negative or non-finite result falls back to 1.0.
            const double dpiScale = VozudOzev::ImageResolution::dpi(file).x / 72;
            scale = std::isfinite(dpiScale) && dpiScale > 0 ? dpiScale : 1.0;
        } catch (const std::exception&) {
            pixels.reset();
        }
        QImage image = pixels ? ImageConversion::fromLibrary(*pixels) : QImage();
        // Queued to the application object, so fileRead runs on the GUI thread, and only if the
        // road still exists by then.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, path, image = std::move(image), scale] {
                if (self)
                    self->fileRead(path, image, scale);
            },
            Qt::QueuedConnection);
    });
}

void CaptureRoad::fileRead(const QString& path, const QImage& image, double scale)
{
    // The name without its folder becomes the source name, so the history lists the file by name.
    const QString name = QFileInfo(path).fileName();
    if (image.isNull()) {
        runAlert({tr("Can't open image"), openFailure(path), {}});
        return;
    }
    CaptureRequest request;
    request.sourceName = name;
    run(image, scale, request);
}

QString CaptureRoad::openFailure(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    // The header is read again only to explain the failure; with no header, the alert shows just
    // the name.
    const std::optional<VozudOzev::ImageHeader> header = VozudOzev::ImageHeader::readFile(path.toStdString());
    if (!header)
        return name;
    // A file within the limits failed for some other reason, and the alert names only the file.
    return sizeRefusal(name, header->width, header->height, header->decodedPixels).value_or(name);
}

std::optional<QString> CaptureRoad::sizeRefusal(const QString& name, long long width, long long height,
                                                long long decodedPixels)
{
    constexpr long long million = 1'000'000;
    const QString limit = tr("Vantrel reads images of up to %1 million pixels and %2 pixels on a side.")
                              .arg(VozudOzev::Image::maxPixels / million)
                              .arg(VozudOzev::Image::maxSide);
    // Either side over maxSide, or the area over maxPixels, refuses the image; the product is
    // taken in long long.
    if (width > VozudOzev::Image::maxSide || height > VozudOzev::Image::maxSide ||
        width * height > VozudOzev::Image::maxPixels)
        return tr("%1 is %2 × %3 pixels, too large to read.").arg(name).arg(width).arg(height) + u' ' + limit;
    // An animation is decoded frame by frame: each small, all of them together too many.
    if (decodedPixels > VozudOzev::Image::maxPixels)
        return tr("%1 holds %2 million pixels in its frames, too many to read.")
                   .arg(name)
                   .arg((decodedPixels + million / 2) / million) +
               u' ' + limit;
    return std::nullopt;
}

void CaptureRoad::recognitionFailed(const QString& error)
{
    // The engine's error text goes only to the log; the alert shows fixed advice.
    Log::line("recognition failed — " + error);
    runAlert({tr("Table recognition failed"),
              tr("Vantrel couldn't read this image. Try capturing again, a little larger. If it keeps happening, "
                 "use Send Feedback in the menu."),
              {}});
}

void CaptureRoad::captureFailed(const CaptureFailure& failure)
{
    Log::line("capture failed — " + caseName(failure));
    // Other failures pass no buttons, offering no remedy.
    if (failure.kind == CaptureFailure::Kind::other) {
        runAlert({failure.title(), failure.message(), {}});
        return;
    }
    // There are no system settings to open on Linux; reopening is what can help.
    const int choice = runAlert({failure.title(), failure.message(), {tr("Quit & Reopen"), tr("Cancel")}});
    // The first button is Quit & Reopen; any other choice, Cancel included, leaves things as they
    // are.
    if (choice == 0)
        policy_.relaunch();
}

}  // namespace Kestrow
