#pragma once

#include "Kestrow/Capture/CaptureFeedback.hpp"

namespace Kestrow {

class AppDelegate;

// The application's overlay, progress pill, tray icon, toasts and welcome.
class AppCaptureFeedback final : public CaptureFeedback {
public:
    AppCaptureFeedback(AppDelegate& app, RegionSelector& selector);

    bool selectRegion(const QString& hint, RegionSelector::Completion done) override;
    void beginProgress(const QString& text, int delayMs) override;
    void endProgress() override;
    void setBusy(bool busy) override;
    void toast(const QString& text, ToastKind kind) override;
    void beep() override;
    void showOnboarding() override;

    // A toast whose window carries its text too, for screen readers and window lists.
    static void showToast(const QString& text, ToastKind kind);

private:
    AppDelegate& app_;
    RegionSelector& selector_;
};

}  // namespace Kestrow
