#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QJsonValue>

#include <optional>

namespace tavirelo::config {

// Parses UTF-8 JSON text holding any one value (also a bare number, text or literal). Nothing on a syntax
// error. Qt folds 1.0 and 1e0 into the integer 1, yet the configuration counts only numbers written as
// integers; so every number written with a fraction part or an exponent comes back as 0.5, which no rule of
// the configuration accepts and none reads the value of.
std::optional<QJsonValue> parseJson(const QByteArray& utf8);

// A number of a parseJson result that was written as a JSON integer.
bool isJsonInteger(const QJsonValue& value);

}  // namespace tavirelo::config
