/*
 * Decides what must happen before a screen capture on Linux, from screen access, onboarding and
 * the consent test, and carries out the two steps this can need: an explanation alert for native
 * Wayland and a test capture that reports success at once.
 */
#include "Kestrow/Services/PermissionFlow.hpp"

#include <QCoreApplication>
#include <QGuiApplication>

namespace Kestrow {

QString gateName(CaptureGate gate)
{
    switch (gate) {
    case CaptureGate::capture: return QStringLiteral("capture");
    case CaptureGate::testThenCapture: return QStringLiteral("testThenCapture");
    case CaptureGate::explainThenRequest: return QStringLiteral("explainThenRequest");
    case CaptureGate::onboarding: return QStringLiteral("onboarding");
    }
    return {};
}

CaptureGate decideGate(bool preflight, bool onboardingDone, bool consentTestNeeded)
{
    // Without screen access only onboarding matters, and with it only the test does; for example,
    // preflight true with a test needed gives testThenCapture.
    if (!preflight)
        return onboardingDone ? CaptureGate::explainThenRequest : CaptureGate::onboarding;
    return consentTestNeeded ? CaptureGate::testThenCapture : CaptureGate::capture;
}

namespace ScreenAccess {

bool preflight()
{
    return QGuiApplication::platformName() != QStringLiteral("wayland");
}

}  // namespace ScreenAccess

namespace PermissionFlow {

void requestScreenAccess(AlertPresenter& alerts)
{
    alerts.run({QCoreApplication::translate("PermissionFlow", waylandMessage),
                QCoreApplication::translate("PermissionFlow", waylandInformative),
                {QCoreApplication::translate("PermissionFlow", "OK")}});
}

void runTestCapture(bool, const std::function<void(bool)>& completion)
{
    // Completion is called with true before this returns, and announce has no effect.
    if (completion)
        completion(true);
}

}  // namespace PermissionFlow

}  // namespace Kestrow
