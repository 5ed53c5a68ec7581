/*
 * Reads single JSON values by type, falling back instead of failing, and writes dates back as
 * text. Numbers are the delicate part: integers and doubles take separate paths in jStr(), and
 * jInt() parses texts itself but leaves numbers to the catalogue's reader through jNumberOrNull().
 */
#include "data/account/account_json.h"

#include "data/catalog/catalog_json.h"

#include <QtCore/QLocale>

#include <cmath>
#include <cstdlib>

namespace tavirelo::account_json {

namespace {

// QJsonValue stores whole numbers that fit 64 bits as integers, and isDouble() is true for both
// kinds; only the variant's type tells them apart.
bool holdsInteger(const QJsonValue& value) {
    return value.toVariant().typeId() == QMetaType::LongLong;
}

// The shortest text that reads back as the same double, written the way the service's own clients print
// numbers: plain digits with at least one decimal ("2.0", "0.001") while the decimal exponent is within
// -7 < e < 21, otherwise "1.5e+21" / "1e-7".
QString shortestDouble(double number) {
    // -0.0 equals 0.0 and is not below zero, so the sign test at the end would lose its minus.
    if (number == 0.0) return std::signbit(number) ? QStringLiteral("-0.0") : QStringLiteral("0.0");
    const QString scientific = QString::number(std::abs(number), 'e', QLocale::FloatingPointShortest);
    const qsizetype e = scientific.indexOf(QLatin1Char('e'));
    QString digits = scientific.left(e);
    digits.remove(QLatin1Char('.'));
    const int exponent = scientific.mid(e + 1).toInt();
    const qsizetype count = digits.size();
    // 12.5 arrives as "1.25e+01": digits "125", exponent 1, point 2, hence "12" and "5". For 0.001
    // the point is -2, which puts two zeros between "0." and the "1".
    const qsizetype point = exponent + 1;  // digits before the decimal point
    QString text;
    if (count <= point && point <= 21) {
        text = digits + QString(point - count, QLatin1Char('0')) + QStringLiteral(".0");
    } else if (0 < point && point <= 21) {
        text = digits.left(point) + QLatin1Char('.') + digits.mid(point);
    } else if (-6 < point && point <= 0) {
        text = QStringLiteral("0.") + QString(-point, QLatin1Char('0')) + digits;
    } else {
        text = digits.left(1);
        if (count > 1) text += QLatin1Char('.') + digits.mid(1);
        // Going through an int drops the padding of "1e-07", giving "1e-7"; a negative exponent
        // brings its own sign, a positive one needs the plus.
        text += QLatin1Char('e') + (exponent > 0 ? QStringLiteral("+") : QString()) + QString::number(exponent);
    }
    return number < 0 ? QLatin1Char('-') + text : text;
}

}  // namespace

QString jStr(const QJsonValue& value, const QString& fallback) {
    if (value.isString()) return value.toString();
    if (!value.isDouble()) return fallback;
    // Has to come before the double path, which would print 5 as "5.0" and round integers above
    // 2^53.
    if (holdsInteger(value)) return QString::number(value.toInteger());
    const double number = value.toDouble();
    return std::isfinite(number) ? shortestDouble(number) : fallback;
}

std::optional<QString> jStrOrNull(const QJsonValue& value) {
    if (!value.isString() || value.toString().isEmpty()) return std::nullopt;
    return value.toString();
}

std::optional<qint64> jNumberOrNull(const QJsonValue& value) {
    // For a number the catalogue's rule is the same; only texts differ.
    return value.isDouble() ? catalog_json::jIntOrNull(value) : std::nullopt;
}

qint64 jInt(const QJsonValue& value, qint64 fallback) {
    if (value.isString()) {
        bool ok = false;
        // Texts are stricter than numbers: " 42 " gives 42, but "4.5", "0x10" and a value beyond
        // 64 bits all give the fallback.
        const qint64 parsed = value.toString().trimmed().toLongLong(&ok, 10);
        return ok ? parsed : fallback;
    }
    return jNumberOrNull(value).value_or(fallback);
}

std::optional<QJsonObject> jMapOrNull(const QJsonValue& value) {
    if (!value.isObject()) return std::nullopt;
    return value.toObject();
}

QDateTime jDate(const QJsonValue& value) {
    if (!value.isString()) return {};
    const QDateTime parsed = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    if (!parsed.isValid()) return {};
    // Qt marks a text without a zone as local time, and that mark is kept; 12:00+02:00 becomes
    // 10:00 UTC.
    return parsed.timeSpec() == Qt::LocalTime ? parsed : parsed.toUTC();
}

bool jFlag(const QJsonValue& value, bool otherwise) {
    return value.isBool() ? value.toBool() : otherwise;
}

QJsonValue dateToJson(const QDateTime& time) {
    if (!time.isValid()) return QJsonValue(QJsonValue::Null);
    // Without toUTC() a local time would be written with no zone, and jDate() would read it back
    // as local time wherever it is read.
    return time.toUTC().toString(Qt::ISODateWithMs);
}

}  // namespace tavirelo::account_json
