/*
 * Answers the capture road's policy questions from the delegate and the stored settings: whether
 * capture may start, whether a region may be read, where consent is recorded, and a fresh settings
 * snapshot on each call.
 */
#include "Kestrow/App/AppCapturePolicy.hpp"

#include "Kestrow/App/AppDelegate.hpp"
#include "Kestrow/App/NoTrayHint.hpp"
#include "Kestrow/Capture/CaptureConsent.hpp"
#include "Kestrow/Services/AppSettings.hpp"

namespace Kestrow {

AppCapturePolicy::AppCapturePolicy(AppDelegate& app, AppSettings& settings) : app_(app), settings_(settings) {}

CaptureGate AppCapturePolicy::gate()
{
    // There is no consent to test on Linux: any capture that works is the consent.
    return decideGate(ScreenAccess::preflight(), settings_.onboardingDone(), false);
}

bool AppCapturePolicy::allowsCapture(const QRect& rect)
{
    return app_.allowsCapture(rect);
}

void AppCapturePolicy::recordConsent()
{
    // Consent is recorded against this copy's own program path.
    CaptureConsent::recordCapture(settings_.defaults(), CaptureConsent::appPath());
}

void AppCapturePolicy::relaunch()
{
    AppDelegate::relaunch();
}

CaptureSettings AppCapturePolicy::settings()
{
    CaptureSettings now;
    now.flagThreshold = settings_.flagThreshold();
    // The stored copy-mode string is turned into a mode on every call, so a changed preference
    // applies to the next capture.
    now.copyMode = Clipboard::defaultCopyMode(settings_.defaults().string(QStringLiteral("copyMode")));
    now.onboardingDone = settings_.onboardingDone();
    return now;
}

}  // namespace Kestrow
