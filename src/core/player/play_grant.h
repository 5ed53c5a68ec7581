#pragma once

// The service's answer to a request to watch an episode (the play grant), its refusals, the result of
// starting a watch, what a watch screen asks a session to play, and why a session ended.

#include "core/network/api_exception.h"
#include "core/player/player_contract.h"

#include <QtCore/QDateTime>

namespace tavirelo::player {

struct PlayGrant {
    PlaySource source;
    QString url;
    std::optional<QString> subtitleUrl;
    std::optional<QString> dialogSubtitleUrl;  // the two halves of a split subtitle, both or neither
    std::optional<QString> infoSubtitleUrl;
    std::optional<PlaybackThumbnails> thumbnails;
    std::optional<QDateTime> expiresAt;  // UTC, whole seconds
    bool isSigned = false;
    int heartbeatSec = 30;
    double resumeSec = 0;
    QList<PlayMirror> mirrors;

    // Nothing without a usable "source" or a non-empty "url"; every other key falls back to its default.
    static std::optional<PlayGrant> fromJson(const QJsonObject& object);
    PlayGrant withResumeSec(double seconds) const;
    bool operator==(const PlayGrant&) const = default;
};

// The device that holds the stream when the account's stream limit is reached.
struct OtherDevice {
    std::optional<QString> id;  // the device row sent back with a take-over
    QString name = QStringLiteral("Thiết bị khác");
    std::optional<QString> type;
    std::optional<QString> platform;

    static OtherDevice fromJson(const QJsonValue& value);
    bool operator==(const OtherDevice&) const = default;
};

// A VIP_REQUIRED refusal that carries a "reminder" object; none of its fields is kept.
struct PlayVipReminder {
    bool operator==(const PlayVipReminder&) const = default;
};

struct PlayStartOk {
    PlayGrant grant;
};
struct PlayStartVipRequired {
    QString message;
    std::optional<QDateTime> vipExpiresAt;
    std::optional<PlayVipReminder> reminder;
};
// The account already streams on another device.
struct PlayStartTooManyStreams {
    OtherDevice otherDevice;
    QString message;
};
struct PlayStartFailed {
    QString code;
    QString message;
    int statusCode = 0;
    std::optional<int> retryAfterSec;
};
// The caller declined the grant before it was opened.
struct PlayStartCancelled {};

using PlayStartResult =
    std::variant<PlayStartOk, PlayStartVipRequired, PlayStartTooManyStreams, PlayStartFailed, PlayStartCancelled>;

// The result a refusal of the service stands for: VIP_REQUIRED, TOO_MANY_STREAMS, or a failure with the
// exception's code, message, status and retry time.
PlayStartResult playStartRefusal(const network::ApiException& refusal);
// The refusal as a failure, whatever its code.
PlayStartFailed playStartFailure(const network::ApiException& refusal);

// What a watch screen asks a session to play.
struct PlaybackTarget {
    QString movieId;
    QString episodeId;  // sent with every request of the session
    QString title;
    QString episodeTitle;
    int skipIntroSec = 0;
    bool skipIntro = false;
    AudioPreference preferredAudio = AudioPreference::original;
    std::optional<QString> nextEpisodeTitle;
    bool autoplayNext = false;
    QList<PlayerEpisodeItem> episodes;
};

// The request for a grant of the target: what the player screen shows, and what the session opens after
// adding its menu, mirrors and position.
PlaybackRequest playbackRequestOf(const PlayGrant& grant, const PlaybackTarget& target,
                                  const QMap<QString, QString>& headers);

enum class SessionEndReason {
    closed,       // closed by the viewer, closed or disposed, or the grant was declined before opening
    takenOver,    // another device took the stream over
    vipRequired,  // a refresh or source switch needs VIP
    failed,       // a refresh was refused otherwise, or the link expired too often
};

}  // namespace tavirelo::player
