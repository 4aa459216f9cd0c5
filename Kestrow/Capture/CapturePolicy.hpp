#pragma once

#include "Kestrow/Capture/CaptureSettings.hpp"
#include "Kestrow/Services/PermissionFlow.hpp"

#include <QRect>

namespace Kestrow {

// What decides whether and how a capture goes ahead: the gate before the overlay, the check
// against our own windows, the consent records, and the settings of the moment.
class CapturePolicy {
public:
    virtual ~CapturePolicy() = default;
    // Before a selection: capture at once, or send the user to the welcome or an explanation.
    virtual CaptureGate gate() = 0;
    // False (after its own feedback) when the rectangle shows this program's result.
    virtual bool allowsCapture(const QRect& rect) = 0;
    // A screen capture succeeded: the consent records of this copy.
    virtual void recordConsent() = 0;
    // "Quit & Reopen" after a capture the session refused.
    virtual void relaunch() = 0;
    virtual CaptureSettings settings() = 0;
};

}  // namespace Kestrow
