/*
 * Picks the interface language from the user's choice or the desktop's language list, then loads
 * and installs the matching compiled catalogue from the application's resources.
 */
#include "Kestrow/Services/AppTranslator.hpp"

#include "Kestrow/Services/Log.hpp"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace Kestrow::AppTranslator {

QString languageFor(AppLanguage choice, const QStringList& uiLanguages)
{
    switch (choice) {
    case AppLanguage::vietnamese: return QStringLiteral("vi");
    case AppLanguage::english: return QStringLiteral("en");
    case AppLanguage::system: break;
    }
    // Each tag is cut to its primary part in lower case, so "pt_BR" gives "pt" and "VI-vn" gives
    // "vi"; the first tag that names Vietnamese or English wins, and "de-DE" alone falls through
    // to English.
    for (const QString& language : uiLanguages) {
        const QString primary = language.section(u'-', 0, 0).section(u'_', 0, 0).toLower();
        if (primary == u"vi" || primary == u"en")
            return primary;
    }
    return QStringLiteral("en");
}

bool install(QTranslator& translator, AppLanguage choice)
{
    const QString language = languageFor(choice, QLocale::system().uiLanguages());
    if (!translator.load(QStringLiteral(":/vantrel/i18n/vantrel_") + language + QStringLiteral(".qm"))) {
        Log::line(QStringLiteral("no interface catalogue for ") + language);
        return false;
    }
    // Qt keeps only the translator's address, so the translator must outlive its installation.
    return QCoreApplication::installTranslator(&translator);
}

}  // namespace Kestrow::AppTranslator
