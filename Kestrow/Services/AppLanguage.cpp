/*
 * Converts the interface language to and from the first entry of the "languages" string list kept
 * in Defaults.
 */
#include "Kestrow/Services/AppLanguage.hpp"

#include "Kestrow/Services/Defaults.hpp"

namespace Kestrow::AppLanguageText {

namespace {
const QString languagesKey = QStringLiteral("languages");
}

QString rawValue(AppLanguage l) {
    switch (l) {
    case AppLanguage::vietnamese: return QStringLiteral("vi");
    case AppLanguage::english: return QStringLiteral("en");
    case AppLanguage::system: break;
    }
    // Both system and any value outside the enum give "system".
    return QStringLiteral("system");
}

AppLanguage current(const Defaults& defaults) {
    const std::optional<QStringList> list = defaults.stringList(languagesKey);
    if (!list || list->isEmpty()) return AppLanguage::system;
    const QString& first = list->front();
    // Matching by prefix also accepts regional tags, such as "vi-VN" or "en-GB".
    if (first.startsWith(u"vi")) return AppLanguage::vietnamese;
    if (first.startsWith(u"en")) return AppLanguage::english;
    return AppLanguage::system;
}

void apply(AppLanguage l, Defaults& defaults) {
    // Removing the key, rather than storing "system", leaves no list at all, which current reads
    // back as system.
    if (l == AppLanguage::system)
        defaults.remove(languagesKey);
    else
        defaults.setStringList(languagesKey, {rawValue(l)});
}

}  // namespace Kestrow::AppLanguageText
