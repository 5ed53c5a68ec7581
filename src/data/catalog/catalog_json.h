#pragma once

#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

// Lenient readers of one decoded JSON value for the catalogue records (titles, episodes, schedules,
// rankings, pages of lists, stories). A missing key or a value of the wrong kind gives a default, never an
// error, and numbers that are not finite are never taken. The account records have readers of the same
// names with other rules; keep each side in its own namespace.
namespace tavirelo::catalog_json {

// Text as it is; a number or a boolean as its text (12, 12.5, true); anything else the fallback.
QString jStr(const QJsonValue& value, const QString& fallback = {});

// An integer as it is; another finite number or a trimmed numeric text truncated toward zero; else none.
// A number outside the 64-bit range is not an integer either.
std::optional<qint64> jIntOrNull(const QJsonValue& value);

qint64 jInt(const QJsonValue& value, qint64 fallback = 0);

// A finite number, or a trimmed text parsed as a finite number; else 0.0.
double jDouble(const QJsonValue& value);

// A boolean as it is; a number: true when not 0; a text: true for "true" or "1" in any case; else false.
bool jBool(const QJsonValue& value);

QJsonObject jMap(const QJsonValue& value);

// The objects among a list's elements, in order.
QList<QJsonObject> jMapList(const QJsonValue& value);

// The objects among a list's elements, each read by T::fromJson, in order.
template <typename T>
QList<T> jMapListOf(const QJsonValue& value) {
    const QList<QJsonObject> maps = jMapList(value);
    QList<T> records;
    records.reserve(maps.size());
    for (const QJsonObject& map : maps) records.append(T::fromJson(map));
    return records;
}

// The non-empty texts among a list's elements, in order.
QStringList jStrList(const QJsonValue& value);

}  // namespace tavirelo::catalog_json
