/*
 * Finds the resource folders and loads fonts and icons from them. dir tries installedRoot and then
 * checkoutRoot, using each only if it exists, and returns the first root that holds the named
 * subfolder. Fonts, tray glyphs and app icons are looked up through dir, while symbols come from
 * compiled-in Qt resources. A missing tray glyph falls back to a compiled-in one; a missing app
 * icon gives a null icon.
 */
#include "Kestrow/Kit/AppResources.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPainter>

namespace Kestrow::AppResources {

namespace {

std::optional<QString> existingDir(const QString& path) {
    // An empty path or a path that is not a folder gives nullopt; other paths are normalised, so
    // "a/b/../c" becomes "a/c".
    if (path.isEmpty() || !QFileInfo(path).isDir()) return std::nullopt;
    return QDir::cleanPath(path);
}

QString iconBase(AppIconChoice choice) {
    switch (choice) {
    case AppIconChoice::light: return QStringLiteral("appicon-main-light");
    case AppIconChoice::sparkle: return QStringLiteral("appicon-alt-sparkle-dark");
    case AppIconChoice::dark: break;
    }
    return QStringLiteral("appicon-main-dark");
}

}  // namespace

std::optional<QString> installedRoot() {
    // When the variable is set it alone decides: a folder there that does not exist gives nullopt
    // without trying the executable-relative path.
    if (const QByteArray env = qgetenv("VANTREL_RESOURCES"); !env.isEmpty())
        return existingDir(QString::fromLocal8Bit(env));
    // applicationDirPath needs a running application object.
    if (!QCoreApplication::instance()) return std::nullopt;
    return existingDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/vantrel"));
}

std::optional<QString> checkoutRoot() {
    // Only programs run from their build tree fall back to the checkout: an installed copy
    // must find everything it needs in its own prefix.
    if (!QCoreApplication::instance()) return std::nullopt;
    // Both sides end in a slash so the prefix test compares whole folder names. A build folder
    // "/x/build/" therefore does not match an executable in "/x/build2/bin/".
    const QString build = QDir::cleanPath(QStringLiteral(VANTREL_BINARY_DIR)) + u'/';
    if (!QDir::cleanPath(QCoreApplication::applicationDirPath()).append(u'/').startsWith(build)) return std::nullopt;
    const QString root = QStringLiteral(VANTREL_SOURCE_DIR);
    // The source root counts only if it holds the VozudOzev folder.
    if (!QFileInfo(root + QStringLiteral("/VozudOzev")).isDir()) return std::nullopt;
    return existingDir(root + QStringLiteral("/Resources"));
}

std::optional<QString> dir(const QString& name) {
    // Both roots are computed up front. A root that exists but lacks the named folder passes the
    // search on to the next root.
    for (const auto& root : {installedRoot(), checkoutRoot()})
        if (root)
            if (auto d = existingDir(*root + u'/' + name)) return d;
    return std::nullopt;
}

int registerFonts() {
    const auto fonts = dir(QStringLiteral("Fonts"));
    if (!fonts) return 0;
    int registered = 0;
    for (const QFileInfo& file : QDir(*fonts).entryInfoList(QDir::Files)) {
        const QString suffix = file.suffix();
        if (suffix != u"ttf" && suffix != u"otf") continue;
        // addApplicationFont returns -1 on failure, so only non-negative ids are counted.
        if (QFontDatabase::addApplicationFont(file.absoluteFilePath()) >= 0) ++registered;
    }
    return registered;
}

QIcon trayGlyph(AppIconChoice choice, bool darkPanel) {
    const QString base = choice == AppIconChoice::sparkle ? QStringLiteral("mark-alt-sparkle") : QStringLiteral("mark-main");
    // Linux trays do not tint: a light glyph on dark panels, a dark one on light panels.
    const QString file = base + (darkPanel ? QStringLiteral("-light.svg") : QStringLiteral("-dark.svg"));
    if (auto icons = dir(QStringLiteral("Icons"))) {
        const QString path = *icons + u'/' + file;
        if (QFile::exists(path)) {
            QIcon icon(path);
            // A file that exists but renders a null 18-pixel pixmap counts as missing, and the
            // compiled-in glyph is used instead.
            if (!icon.pixmap(18, 18).isNull()) return icon;
        }
    }
    return QIcon(QStringLiteral(":/vantrel/Symbols/tablecells") + (darkPanel ? QStringLiteral("-light.svg") : QStringLiteral(".svg")));
}

QIcon appIcon(AppIconChoice choice) {
    const auto icons = dir(QStringLiteral("Icons"));
    if (!icons) return {};
    const QString path = *icons + u'/' + iconBase(choice) + QStringLiteral(".svg");
    if (!QFile::exists(path)) return {};
    QIcon icon(path);
    // The icon counts only if it renders at 64 pixels.
    return icon.pixmap(64, 64).isNull() ? QIcon() : icon;
}

QIcon symbol(const QString& name) {
    return QIcon(QStringLiteral(":/vantrel/Symbols/") + name + QStringLiteral(".svg"));
}

// Each of the three sizes is rendered from the plain icon and filled with SourceIn, which keeps
// the drawing's alpha and replaces its colour with tint. If any size renders null, the untinted
// icon is returned.
QIcon symbol(const QString& name, const QColor& tint) {
    const QIcon plain = symbol(name);
    QIcon tinted;
    for (int size : {16, 32, 48}) {
        QPixmap pm = plain.pixmap(size, size);
        if (pm.isNull()) return plain;
        QPainter p(&pm);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(pm.rect(), tint);
        p.end();
        tinted.addPixmap(pm);
    }
    return tinted;
}

}  // namespace Kestrow::AppResources
