#pragma once

#include "Kestrow/Capture/RegionSelector.hpp"
#include "Kestrow/Kit/ToastKind.hpp"

#include <QString>

namespace Kestrow {

// What a person sees of a capture: the selection overlay, the progress pill, the tray icon
// while reading, toasts, a beep, the welcome.
class CaptureFeedback {
public:
    virtual ~CaptureFeedback() = default;
    // Shows the selection overlay; false when one is open already. The completion gets
    // nothing when the user cancelled.
    virtual bool selectRegion(const QString& hint, RegionSelector::Completion done) = 0;
    virtual void beginProgress(const QString& text, int delayMs) = 0;
    virtual void endProgress() = 0;
    // The tray icon drawn disabled while a capture is read.
    virtual void setBusy(bool busy) = 0;
    virtual void toast(const QString& text, ToastKind kind) = 0;
    virtual void beep() = 0;
    // The capture gate sent the user to the welcome first.
    virtual void showOnboarding() = 0;
};

}  // namespace Kestrow
