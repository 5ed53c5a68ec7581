/*
 * Turns loosely typed JSON values into plain C++ values without failing on a wrong kind. Each
 * reader looks at the kind of the value first, then converts or gives its default. Integers are
 * kept apart from doubles through holdsInteger, and doubles reach an integer only through
 * truncateFinite. The list readers drop elements that do not fit instead of rejecting the list.
 */
#include "data/catalog/catalog_json.h"

#include <QtCore/QJsonArray>
#include <QtCore/QLocale>

#include <cmath>

namespace tavirelo::catalog_json {

namespace {

// 2^63: the first double above the 64-bit integer range (the range's lower end, -2^63, is exact).
constexpr double kInt64Limit = 9223372036854775808.0;

std::optional<qint64> truncateFinite(double number) {
    if (!std::isfinite(number)) return std::nullopt;
    const double truncated = std::trunc(number);
    // Checked before the cast, because converting an out-of-range double to an integer is
    // undefined in C++. 12.9 gives 12 and -2^63 is accepted, but 2^63 gives none.
    if (truncated >= kInt64Limit || truncated < -kInt64Limit) return std::nullopt;
    return static_cast<qint64>(truncated);
}

bool holdsInteger(const QJsonValue& value) {
    // JSON has one number kind, but Qt keeps integers as 64-bit values. Reading those as double
    // would lose digits above 2^53: 9007199254740993 would become 9007199254740992.
    return value.toVariant().typeId() == QMetaType::LongLong;
}

}  // namespace

QString jStr(const QJsonValue& value, const QString& fallback) {
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        if (holdsInteger(value)) return QString::number(value.toInteger());
        const double number = value.toDouble();
        if (!std::isfinite(number)) return fallback;
        // The shortest text that reads back as the same double, so 0.1 stays "0.1".
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    default:
        return fallback;
    }
}

std::optional<qint64> jIntOrNull(const QJsonValue& value) {
    if (value.isDouble()) {
        if (holdsInteger(value)) return value.toInteger();
        return truncateFinite(value.toDouble());
    }
    if (value.isString()) {
        const QString text = value.toString().trimmed();
        bool ok = false;
        // The exact parse comes first to keep all digits of large integers. "12.7" fails it and
        // gives 12 through the double; "9223372036854775808" overflows it, becomes 2^63 and gives
        // none.
        const qint64 exact = text.toLongLong(&ok);
        if (ok) return exact;
        const double number = text.toDouble(&ok);
        return ok ? truncateFinite(number) : std::nullopt;
    }
    return std::nullopt;
}

qint64 jInt(const QJsonValue& value, qint64 fallback) {
    return jIntOrNull(value).value_or(fallback);
}

double jDouble(const QJsonValue& value) {
    double number = 0.0;
    if (value.isDouble()) {
        number = value.toDouble();
    } else if (value.isString()) {
        bool ok = false;
        number = value.toString().trimmed().toDouble(&ok);
        if (!ok) return 0.0;
    }
    return std::isfinite(number) ? number : 0.0;
}

bool jBool(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double: {
        const double number = value.toDouble();
        return std::isfinite(number) && number != 0.0;
    }
    case QJsonValue::String: {
        // Not trimmed, unlike the numeric readers: " true" gives false. The text "2" is false too,
        // although the number 2 is true.
        const QString text = value.toString().toLower();
        return text == QLatin1String("true") || text == QLatin1String("1");
    }
    default:
        return false;
    }
}

QJsonObject jMap(const QJsonValue& value) {
    return value.toObject();
}

QList<QJsonObject> jMapList(const QJsonValue& value) {
    QList<QJsonObject> maps;
    if (!value.isArray()) return maps;
    const QJsonArray array = value.toArray();
    maps.reserve(array.size());
    for (const QJsonValue& element : array) {
        // Skipped elements leave no gap, so positions in the result may differ from those in the
        // JSON list.
        if (element.isObject()) maps.append(element.toObject());
    }
    return maps;
}

QStringList jStrList(const QJsonValue& value) {
    QStringList texts;
    if (!value.isArray()) return texts;
    const QJsonArray array = value.toArray();
    for (const QJsonValue& element : array) {
        // Numbers are dropped here, not turned into text as jStr does.
        if (element.isString() && !element.toString().isEmpty()) texts.append(element.toString());
    }
    return texts;
}

}  // namespace tavirelo::catalog_json
