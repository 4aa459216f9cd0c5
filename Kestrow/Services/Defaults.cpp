/*
 * Reads and writes typed preference values through one owned QSettings in INI form. Each getter
 * fetches the raw QVariant and accepts it only in the shapes its setter writes or a hand edit
 * could leave, giving nothing otherwise; numbers, lists and dates are stored as text in a fixed
 * form so the matching getter can parse them back exactly.
 */
#include "Kestrow/Services/Defaults.hpp"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>

#include <charconv>
#include <cmath>

namespace Kestrow {

namespace {

// Accepts only a whole trimmed text that from_chars reads as a finite double, whatever the locale:
// " 0.8 " gives 0.8, while "0,8", "0.8x", "+1", "inf" and "" give nothing.
std::optional<double> parseNumber(const QString& text) {
    const QByteArray bytes = text.trimmed().toLatin1();
    if (bytes.isEmpty()) return std::nullopt;
    double value = 0;
    const char* end = bytes.constData() + bytes.size();
    auto [ptr, ec] = std::from_chars(bytes.constData(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

Defaults::Defaults(std::unique_ptr<QSettings> settings) : settings_(std::move(settings)) {}
// The moves and destructor are defined here, where QSettings is complete, as unique_ptr needs for
// its deleter.
Defaults::Defaults(Defaults&&) noexcept = default;
Defaults& Defaults::operator=(Defaults&&) noexcept = default;
Defaults::~Defaults() = default;

Defaults Defaults::standard() {
    return Defaults(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                QStringLiteral("Vantrel"), QStringLiteral("Vantrel")));
}

Defaults Defaults::atPath(const QString& iniPath) {
    return Defaults(std::make_unique<QSettings>(iniPath, QSettings::IniFormat));
}

bool Defaults::contains(const QString& key) const { return settings_->contains(key); }
void Defaults::remove(const QString& key) { settings_->remove(key); }
void Defaults::sync() { settings_->sync(); }
QString Defaults::fileName() const { return settings_->fileName(); }

std::optional<QString> Defaults::string(const QString& key) const {
    const QVariant v = settings_->value(key);
    // Any value not held as a string, such as bytes, reads as nothing.
    if (v.typeId() != QMetaType::QString) return std::nullopt;
    return v.toString();
}

std::optional<bool> Defaults::boolean(const QString& key) const {
    const QVariant v = settings_->value(key);
    // A value already held as a bool is taken as is; text is trimmed and lowered first, so " TRUE
    // " counts while "yes" does not.
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    if (v.typeId() != QMetaType::QString) return std::nullopt;
    const QString t = v.toString().trimmed().toLower();
    if (t == u"true" || t == u"1") return true;
    if (t == u"false" || t == u"0") return false;
    return std::nullopt;
}

std::optional<double> Defaults::number(const QString& key) const {
    const QVariant v = settings_->value(key);
    // Numeric types are taken directly but rejected when infinite or NaN; text goes through the
    // strict parse above.
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: {
        const double d = v.toDouble();
        if (!std::isfinite(d)) return std::nullopt;
        return d;
    }
    case QMetaType::QString:
        return parseNumber(v.toString());
    default:
        return std::nullopt;
    }
}

std::optional<QByteArray> Defaults::data(const QString& key) const {
    const QVariant v = settings_->value(key);
    if (v.typeId() == QMetaType::QByteArray) return v.toByteArray();
    // A hand-edited file holds plain text where we wrote bytes.
    if (v.typeId() == QMetaType::QString) return v.toString().toUtf8();
    return std::nullopt;
}

std::optional<QStringList> Defaults::stringList(const QString& key) const {
    // Lists are kept as JSON text: INI cannot tell a one-element list from a string.
    const std::optional<QString> text = string(key);
    if (!text) return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8(), &error);
    // One non-string element rejects the whole list: ["a", 1] reads as nothing, ["a", "b"] as two
    // items.
    if (error.error != QJsonParseError::NoError || !doc.isArray()) return std::nullopt;
    QStringList list;
    for (const QJsonValue& item : doc.array()) {
        if (!item.isString()) return std::nullopt;
        list.append(item.toString());
    }
    return list;
}

std::optional<QDateTime> Defaults::date(const QString& key) const {
    const std::optional<QString> text = string(key);
    if (!text) return std::nullopt;
    // Text that Qt cannot read as an ISO 8601 date and time gives nothing.
    const QDateTime when = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!when.isValid()) return std::nullopt;
    return when;
}

void Defaults::setString(const QString& key, const QString& value) { settings_->setValue(key, value); }
void Defaults::setBoolean(const QString& key, bool value) {
    // Written as text, so boolean() reads it back through its string branch.
    settings_->setValue(key, value ? QStringLiteral("true") : QStringLiteral("false"));
}
void Defaults::setNumber(const QString& key, double value) {
    char buffer[64];
    // to_chars writes the shortest text that reads back to the same double, so 0.8 is stored as
    // "0.8"; if it fails, the stored text is empty, which number() reads as nothing.
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    settings_->setValue(key, QString::fromLatin1(buffer, ec == std::errc() ? int(ptr - buffer) : 0));
}
void Defaults::setData(const QString& key, const QByteArray& value) { settings_->setValue(key, value); }
void Defaults::setStringList(const QString& key, const QStringList& value) {
    // Compact JSON such as ["a","b"], so a one-element list stays distinct from a plain string.
    settings_->setValue(key, QString::fromUtf8(
        QJsonDocument(QJsonArray::fromStringList(value)).toJson(QJsonDocument::Compact)));
}
void Defaults::setDate(const QString& key, const QDateTime& value) {
    // Converted to UTC first, so the stored text carries the same zone whatever the caller's zone.
    settings_->setValue(key, value.toUTC().toString(Qt::ISODateWithMs));
}

}  // namespace Kestrow
