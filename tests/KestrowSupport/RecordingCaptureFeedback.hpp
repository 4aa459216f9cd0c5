#pragma once

#include "Kestrow/Capture/CaptureFeedback.hpp"

#include <QRectF>

#include <functional>
#include <optional>
#include <vector>

namespace KestrowTest {

// Records what a person would see of a capture; the overlay answers at once with `selection`.
class RecordingCaptureFeedback final : public Kestrow::CaptureFeedback {
public:
    bool selectRegion(const QString& hint, Kestrow::RegionSelector::Completion done) override
    {
        hints.push_back(hint);
        done(selection);
        return true;
    }
    void beginProgress(const QString& text, int) override { progress.push_back(text); }
    void endProgress() override
    {
        ++progressEnds;
        if (onEndProgress)
            onEndProgress();
    }
    void setBusy(bool busy) override { busyStates.push_back(busy); }
    void toast(const QString& text, Kestrow::ToastKind) override { toasts.push_back(text); }
    void beep() override { ++beeps; }
    void showOnboarding() override { ++onboardings; }

    // None: the user cancels the selection.
    std::optional<Kestrow::RegionSelection> selection = Kestrow::RegionSelection{QRectF(10, 10, 200, 100), {}};
    std::vector<QString> hints, progress, toasts;
    std::vector<bool> busyStates;
    int progressEnds = 0, beeps = 0, onboardings = 0;
    std::function<void()> onEndProgress;  // orders the pill's end against other events
};

}  // namespace KestrowTest
