/*
 * Converts each taskbar mode to and from its stored word and gives its translated label.
 */
#include "Kestrow/Services/DockIconMode.hpp"

#include <QCoreApplication>

namespace Kestrow::DockIconModeText {

QString rawValue(DockIconMode m) {
    switch (m) {
    case DockIconMode::always: return QStringLiteral("always");
    case DockIconMode::never: return QStringLiteral("never");
    case DockIconMode::whileWindowOpen: break;
    }
    // whileWindowOpen shares this final return, which also catches any value outside the three
    // enumerators.
    return QStringLiteral("whileWindowOpen");
}

std::optional<DockIconMode> fromRawValue(const QString& raw) {
    // Matching is exact and case-sensitive: "Always" or an empty text gives nothing.
    for (DockIconMode m : {DockIconMode::always, DockIconMode::whileWindowOpen, DockIconMode::never})
        if (raw == rawValue(m)) return m;
    return std::nullopt;
}

QString label(DockIconMode m) {
    switch (m) {
    case DockIconMode::always: return QCoreApplication::translate("DockIconMode", "Always");
    case DockIconMode::never: return QCoreApplication::translate("DockIconMode", "Never");
    case DockIconMode::whileWindowOpen: break;
    }
    // Every label uses the "DockIconMode" context, which catalogue entries must match.
    return QCoreApplication::translate("DockIconMode", "While a window is open");
}

}  // namespace Kestrow::DockIconModeText
