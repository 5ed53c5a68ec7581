#pragma once

// The application events of the viewer's realtime channel, decoded from a channel event's data object.

#include "core/realtime/play_taken_over.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <optional>
#include <variant>

namespace tavirelo::realtime {

// "movie-updated": a title the viewer follows changed.
struct MovieUpdatedEvent {
    QString movieId;  // never empty
    std::optional<QString> title;
    std::optional<QString> alias;
    std::optional<QString> image;
    std::optional<QString> message;
    std::optional<QDateTime> timestamp;  // UTC
};

// "account-notice": something happened to the account (a reply, a VIP change...).
struct AccountNoticeEvent {
    QString kind;  // never empty
    QString id;    // empty when the event names none
    std::optional<QString> message;
    std::optional<QDateTime> timestamp;  // UTC
    std::optional<QString> movieId;
    std::optional<QString> commentId;
    std::optional<QString> parentId;
};

using RealtimeEvent = std::variant<MovieUpdatedEvent, AccountNoticeEvent, PlayTakenOverEvent>;

// The event of that name made from its data object; none for another name or data that breaks a rule (a
// member of the wrong type, a title update without a title id, a notice without a kind).
std::optional<RealtimeEvent> decodeRealtimeEvent(const QString& name, const QJsonObject& data);

// A "timestamp" member: an ISO 8601 text, or milliseconds since 1970 as a number; none for anything else.
std::optional<QDateTime> realtimeTimestamp(const QJsonValue& value);

}  // namespace tavirelo::realtime
