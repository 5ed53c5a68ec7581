#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QList>
#include <QtCore/QString>

#include "data/catalog/catalog_json.h"

#include <optional>

// Lenient readers of one decoded JSON value for the account side: users, VIP state, viewer data,
// notifications, comments, payments, shop and donations. No reader throws; a missing key or a value of the
// wrong kind gives the default. They differ from the catalogue readers of the same names: booleans are
// never turned into text, texts are not trimmed before reading, and numbers that are not finite count as
// "anything else".
namespace tavirelo::account_json {

// A text unchanged; an integer as its digits (a decoded JSON number that is whole and fits 64 bits is one);
// another number as its shortest round-trip text (1.5, 1e+21, 100000000000000000000.0); anything else the
// fallback.
QString jStr(const QJsonValue& value, const QString& fallback = {});

// A non-empty text; anything else (a number or the empty text too) none.
std::optional<QString> jStrOrNull(const QJsonValue& value);

// A number truncated toward zero; a text that is a whole integer, blanks around it allowed; anything else
// the fallback.
qint64 jInt(const QJsonValue& value, qint64 fallback = 0);

// These three rules are the same on both sides: a finite number, or a text that parses as one, else 0.0;
// a copy of an object, else an empty map; the objects among an array's elements, in order.
using catalog_json::jDouble;
using catalog_json::jMap;
inline QList<QJsonObject> jList(const QJsonValue& value) {
    return catalog_json::jMapList(value);
}

std::optional<QJsonObject> jMapOrNull(const QJsonValue& value);

// The date rule: an ISO-8601 date-time text, in UTC when it names a zone or an offset, in local time when
// it names none; anything else (also a text that does not parse) an invalid date-time, meaning none.
QDateTime jDate(const QJsonValue& value);

// The value when it is a JSON boolean, else `otherwise` (the service's flags are never read from 1 or
// "true").
bool jFlag(const QJsonValue& value, bool otherwise = false);

// A finite number truncated toward zero when it fits 64 bits; anything else none (a numeric text too).
std::optional<qint64> jNumberOrNull(const QJsonValue& value);

// Each object of jList(value) read by T::fromJson, in order.
template <typename T>
QList<T> jListOf(const QJsonValue& value) {
    QList<T> records;
    for (const QJsonObject& map : jList(value)) records.append(T::fromJson(map));
    return records;
}

// The date-time as the service writes it: UTC, milliseconds and "Z"; null when invalid.
QJsonValue dateToJson(const QDateTime& time);

}  // namespace tavirelo::account_json
