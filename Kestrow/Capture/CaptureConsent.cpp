/*
 * Stores the application path under two settings keys, one for consent and one for a pending
 * request. Consent counts as given only while the stored path equals the current one, so a
 * different path asks again. Recording a capture sets consent and clears any pending mark.
 */
#include "Kestrow/Capture/CaptureConsent.hpp"

#include "Kestrow/Services/Defaults.hpp"

#include <QCoreApplication>

namespace Kestrow::CaptureConsent {

bool isDone(const Defaults& defaults, const QString& path) {
    return defaults.string(QLatin1String(consentKey)) == path;
}

bool isPending(const Defaults& defaults, const QString& path) {
    return defaults.string(QLatin1String(pendingKey)) == path;
}

void recordCapture(Defaults& defaults, const QString& path) {
    defaults.setString(QLatin1String(consentKey), path);
    defaults.remove(QLatin1String(pendingKey));
}

QString appPath() {
    // Inside an AppImage the APPIMAGE variable names the bundle, which is used instead of the
    // unpacked binary's path.
    if (const QByteArray image = qgetenv("APPIMAGE"); !image.isEmpty()) return QString::fromLocal8Bit(image);
    return QCoreApplication::applicationFilePath();
}

}  // namespace Kestrow::CaptureConsent
