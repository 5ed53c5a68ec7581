#pragma once

// Lenient readers of the playback records: a value of the wrong type gives nothing, and the caller picks
// the field's default.

#include <QtCore/QJsonValue>
#include <QtCore/QString>

#include <cmath>
#include <optional>

namespace tavirelo::player::json {

inline std::optional<QString> text(const QJsonValue& value) {
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

// A text that is not empty once trimmed, kept as sent.
inline std::optional<QString> nonBlankText(const QJsonValue& value) {
    return value.isString() && !value.toString().trimmed().isEmpty() ? std::optional<QString>(value.toString())
                                                                    : std::nullopt;
}

inline std::optional<double> number(const QJsonValue& value) {
    return value.isDouble() && std::isfinite(value.toDouble()) ? std::optional<double>(value.toDouble())
                                                               : std::nullopt;
}

// A number cut toward zero; nothing beyond what 64 bits hold.
inline std::optional<qint64> truncated(const QJsonValue& value) {
    const std::optional<double> n = number(value);
    if (!n || std::fabs(*n) >= 9.2e18)
        return std::nullopt;
    return qint64(std::trunc(*n));
}

}  // namespace tavirelo::player::json
