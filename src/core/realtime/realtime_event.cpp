/*
 * Turns the name and JSON data of a channel event into one typed value, or into none when the
 * event is unknown or unusable. decodeRealtimeEvent picks a decoder by exact name; the decoders
 * read ids leniently through asText and descriptive texts strictly through optionalText, and share
 * realtimeTimestamp for times. A bad time costs an event its timestamp but does not drop it.
 * Nothing is kept between calls.
 */
#include "core/realtime/realtime_event.h"

#include <QtCore/QJsonArray>

#include <cmath>

namespace tavirelo::realtime {

namespace {

// The plain text form of a member: a text as it is, a number without a needless fraction ("42"), a boolean
// as "true" or "false"; none when missing, null or structured.
std::optional<QString> asText(const QJsonValue& value) {
    if (value.isString()) return value.toString();
    if (value.isDouble()) return QString::number(value.toDouble(), 'g', 17);
    if (value.isBool()) return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return std::nullopt;
}

// A member that must be text when present. False when it has another type, which drops the whole event.
bool optionalText(const QJsonObject& object, QLatin1StringView name, std::optional<QString>& into) {
    // Missing and null leave the target untouched and still succeed, so the caller's optional
    // stays empty.
    const QJsonValue value = object.value(name);
    if (value.isUndefined() || value.isNull()) return true;
    if (!value.isString()) return false;
    into = value.toString();
    return true;
}

std::optional<RealtimeEvent> movieUpdated(const QJsonObject& data) {
    const QJsonValue movieValue = data.value(QLatin1String("movie"));
    const QJsonObject movie = movieValue.isObject() ? movieValue.toObject() : QJsonObject();
    const QJsonValue direct = data.value(QLatin1String("movieId"));
    // The fallback to the movie's _id applies only when movieId is missing or null. A movieId of
    // "" or an object is taken as given and drops the event, even beside a usable _id; the number
    // 42 becomes "42".
    const std::optional<QString> id =
        asText(direct.isUndefined() || direct.isNull() ? movie.value(QLatin1String("_id")) : direct);
    if (!id || id->isEmpty()) return std::nullopt;
    MovieUpdatedEvent event{*id};
    if (!optionalText(movie, QLatin1String("title"), event.title) ||
        !optionalText(movie, QLatin1String("alias"), event.alias) ||
        !optionalText(data, QLatin1String("message"), event.message))
        return std::nullopt;
    // toArray gives an empty array for a missing or non-array member, so a malformed image list
    // costs only the image.
    const QJsonArray images = movie.value(QLatin1String("images")).toArray();
    if (!images.isEmpty() && images.first().isString()) event.image = images.first().toString();
    event.timestamp = realtimeTimestamp(data.value(QLatin1String("timestamp")));
    return event;
}

std::optional<RealtimeEvent> accountNotice(const QJsonObject& data) {
    const QJsonValue kind = data.value(QLatin1String("kind"));
    if (!kind.isString() || kind.toString().isEmpty()) return std::nullopt;
    // Unlike message, a badly typed id does not drop the notice: 7 becomes "7", an object becomes
    // an empty id.
    AccountNoticeEvent event{kind.toString(), asText(data.value(QLatin1String("id"))).value_or(QString())};
    if (!optionalText(data, QLatin1String("message"), event.message)) return std::nullopt;
    event.timestamp = realtimeTimestamp(data.value(QLatin1String("timestamp")));
    event.movieId = asText(data.value(QLatin1String("movieId")));
    event.commentId = asText(data.value(QLatin1String("commentId")));
    event.parentId = asText(data.value(QLatin1String("parentId")));
    return event;
}

}  // namespace

std::optional<QDateTime> realtimeTimestamp(const QJsonValue& value) {
    if (value.isString()) {
        const QDateTime parsed = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
        if (!parsed.isValid()) return std::nullopt;
        // An offset in the text is applied: 2024-05-01T10:00:00+07:00 becomes 03:00 UTC.
        return parsed.toUTC();
    }
    if (value.isDouble()) {
        // Milliseconds since 1970; beyond the years QDateTime can hold is no time at all.
        const double ms = std::trunc(value.toDouble());
        // Checked before the cast, because converting a double outside the range of qint64 is
        // undefined behaviour. The fraction is already cut, so 1500.9 gives 1500 ms.
        if (!std::isfinite(ms) || std::abs(ms) > 8.64e15) return std::nullopt;
        return QDateTime::fromMSecsSinceEpoch(qint64(ms), Qt::UTC);
    }
    return std::nullopt;
}

std::optional<RealtimeEvent> decodeRealtimeEvent(const QString& name, const QJsonObject& data) {
    if (name == QLatin1String("movie-updated")) return movieUpdated(data);
    if (name == QLatin1String("account-notice")) return accountNotice(data);
    // Nothing here rejects the event: a member that is missing or of an unusable type becomes
    // none.
    if (name == QLatin1String("play-taken-over"))
        return PlayTakenOverEvent{asText(data.value(QLatin1String("stoppedDeviceRowId"))),
                                  asText(data.value(QLatin1String("byDeviceRowId"))),
                                  realtimeTimestamp(data.value(QLatin1String("timestamp")))};
    return std::nullopt;
}

}  // namespace tavirelo::realtime
