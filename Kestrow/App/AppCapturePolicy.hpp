#pragma once

#include "Kestrow/Capture/CapturePolicy.hpp"

namespace Kestrow {

class AppDelegate;
class AppSettings;

// The application's gate, its own-window check, this copy's consent records and its settings.
class AppCapturePolicy final : public CapturePolicy {
public:
    AppCapturePolicy(AppDelegate& app, AppSettings& settings);

    CaptureGate gate() override;
    bool allowsCapture(const QRect& rect) override;
    void recordConsent() override;
    void relaunch() override;
    CaptureSettings settings() override;

private:
    AppDelegate& app_;
    AppSettings& settings_;
};

}  // namespace Kestrow
