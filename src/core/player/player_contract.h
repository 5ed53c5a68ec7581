#pragma once

// The contract between what starts playback (the playback session, the offline and free-catalogue players)
// and every player engine: the request an engine opens, the value records inside it, the events an engine
// reports, and the check a request passes before it is opened.

#include "core/player/audio_tracks.h"
#include "core/player/play_source.h"
#include "toolkit/async/errors.h"

#include <QtCore/QHash>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <QCoro/QCoroTask>

#include <optional>
#include <variant>

namespace tavirelo::player {

// Consumers compare by this order: paused and ended come after playing.
// failed: the open ended without a picture or a sound played (its error is reported beside it).
enum class PlayerState { opening, buffering, playing, paused, ended, failed };

struct PlayerStateChanged {
    PlayerState state = PlayerState::opening;
};
// Periodic report; duration 0 when unknown.
struct PlayerPosition {
    double positionSec = 0;
    double durationSec = 0;
};
// A network sample: throughput, seconds buffered ahead, and stalls, waiting and bytes since the open.
struct PlayerStats {
    double kbps = 0;
    double bufferedSec = 0;
    int stallCount = 0;
    qint64 waitMs = 0;
    std::optional<qint64> networkBytes;
};
// Codes "BAD_ARGS", "LINK_EXPIRED", "HTTP_<status>" ("HTTP_503": the mirror's server answered 503), "OPEN_FAILED".
struct PlayerError {
    QString code;
    QString message;
    bool linkExpired = false;  // the signed address was refused
    bool decoder = false;      // decoding failed
};
struct PlayerClosed {
    double positionSec = 0;
    double durationSec = 0;
};
struct PlayerNextEpisodeRequested {
    bool automatic = false;  // from the end of the episode rather than from the viewer
};
struct PlayerVariantRequested {
    QString sourceId;
};
struct PlayerEpisodeRequested {
    QString episodeId;
};

using PlayerEvent = std::variant<PlayerStateChanged, PlayerPosition, PlayerStats, PlayerError, PlayerClosed,
                                 PlayerNextEpisodeRequested, PlayerVariantRequested, PlayerEpisodeRequested>;

// Gesture and seek-step settings. A stored step other than 5, 10, 15 or 30 reads as 10; equality and the
// JSON use the step as read.
struct PlayerGestureSettings {
    int storedSeekStepSec = 10;
    bool gestureVolume = true;
    bool gestureBrightness = true;
    bool gestureHoldSpeed = true;

    int seekStepSec() const;
    // {"gestureSeekStepSec", "gestureVolume", "gestureBrightness", "gestureHoldSpeed"}.
    QJsonObject toJson() const;
    // "PlayerGestureSettings(" + the JSON object + ")".
    QString toString() const;
    bool operator==(const PlayerGestureSettings& other) const;
};

size_t qHash(const PlayerGestureSettings& settings, size_t seed = 0);

// One server of a stream. base: an https origin with an optional path, without a trailing "/".
struct PlayMirror {
    QString id;
    QString label;
    QString base;

    // Nothing unless an object with a non-blank "id" and a "base" that, trimmed and without trailing "/",
    // is an allowed https address without query or fragment. The label falls back to the id.
    static std::optional<PlayMirror> fromJson(const QJsonValue& value);
    // The valid mirrors of an array in order, the first of each id; anything else gives none.
    static QList<PlayMirror> listFromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const PlayMirror&) const = default;
};

struct PlayerEpisodeItem {
    QString id;
    QString title;

    QJsonObject toJson() const;
    bool operator==(const PlayerEpisodeItem&) const = default;
};

// One entry of the quality menu: "auto" or a source id.
struct PlayerVariantOption {
    QString id;
    QString label;
    std::optional<SourceKind> kind;

    // "kind" only when one is set.
    QJsonObject toJson() const;
    bool operator==(const PlayerVariantOption&) const = default;
};

// Seek preview images: the sprite and the WebVTT cues that map times to regions of it.
struct PlaybackThumbnails {
    QString sprite;
    QString vtt;

    // Nothing unless both addresses are texts that pass isAllowedPlaybackUrl.
    static std::optional<PlaybackThumbnails> fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const PlaybackThumbnails&) const = default;
};

struct PlaybackRequestChanges;

// What an engine opens. Whoever builds it owns it; an engine keeps the request it plays.
struct PlaybackRequest {
    QString movieId;
    QString episodeId;
    QString sourceId;
    SourceKind kind = SourceKind::hls;
    QString url;
    std::optional<QString> subtitleUrl;  // remote, or a local file of the subtitle pipeline
    QString title;
    QString episodeTitle;
    int resumeSec = 0;
    int skipIntroSec = 0;  // 0 when the episode has no intro
    QString variant;       // label of the playing variant
    QMap<QString, QString> headers;  // carried by every media request
    int bitrateKbps = 0;             // 0 when unknown
    AudioPreference preferredAudio = AudioPreference::original;
    std::optional<QString> nextEpisodeTitle;
    bool autoplayNext = false;
    QList<PlayerVariantOption> variants;
    std::optional<QString> selectedVariantId;
    QString videoRange;  // empty when the source has no video record
    std::optional<QString> dvProfile;
    std::optional<PlaybackThumbnails> thumbnails;
    std::optional<QString> lighterVariantId;
    bool subtitleInfoOnly = false;  // subtitleUrl is a local file of only the on-screen information lines
    bool subtitleStyled = false;    // subtitleUrl is a local restyled file
    std::optional<QString> dialogSubtitleUrl;
    std::optional<QString> infoSubtitleUrl;
    std::optional<QString> alwaysOnSubtitleUrl;  // stays visible when the viewer turns subtitles off
    PlayerGestureSettings gestures;
    QList<PlayerEpisodeItem> episodes;
    QList<PlayMirror> mirrors;  // the first is the one the addresses point to

    // A copy with the named fields replaced; a field left out is kept.
    PlaybackRequest copyWith(const PlaybackRequestChanges& changes) const;
    bool operator==(const PlaybackRequest&) const = default;
};

// The fields copyWith may replace. A field that can be none is cleared by its clear flag.
struct PlaybackRequestChanges {
    std::optional<QString> url;
    std::optional<QString> subtitleUrl;
    bool clearSubtitleUrl = false;
    std::optional<int> resumeSec;
    std::optional<PlaybackThumbnails> thumbnails;
    bool clearThumbnails = false;
    std::optional<QString> lighterVariantId;
    bool clearLighterVariantId = false;
    std::optional<bool> subtitleInfoOnly;
    std::optional<bool> subtitleStyled;
    std::optional<PlayerGestureSettings> gestures;
    std::optional<QString> dialogSubtitleUrl;
    bool clearDialogSubtitleUrl = false;
    std::optional<QString> infoSubtitleUrl;
    bool clearInfoSubtitleUrl = false;
    std::optional<QString> alwaysOnSubtitleUrl;
    bool clearAlwaysOnSubtitleUrl = false;
    std::optional<QList<PlayMirror>> mirrors;
};

// The first reason not to open the request, for the viewer; none when it may be opened. Local subtitle
// files of the app pass only when the caller allows them.
std::optional<QString> playbackRequestProblem(const PlaybackRequest& request, bool allowAppSubtitleFile = false);

// The code of a request the engine refuses.
inline const QString kBadArgs = QStringLiteral("BAD_ARGS");

// The failure of an engine operation: refused by the engine (kBadArgs) or answered with a code by the
// player behind it.
class PlayerFailure : public Exception {
public:
    PlayerFailure(QString code, QString message) : Exception(std::move(message)), code_(std::move(code)) {}
    const QString& code() const { return code_; }

private:
    QString code_;
};

// An operation asked of an engine in a state that cannot take it (released, say).
class PlayerStateError : public Exception {
public:
    using Exception::Exception;
};

// An engine that plays requests and reports PlayerEvents to every listener of `event` for its whole life.
// Every operation completes when the engine has taken it in.
class PlayerEngine : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts the request at its resumeSec; replaces a request that plays (mirror switch, subtitle change).
    virtual QCoro::Task<> open(PlaybackRequest request) = 0;
    // Swaps the address of the playing request in place (refreshed link, other mirror) and continues there.
    virtual QCoro::Task<> replaceUrl(QString url, double positionSec) = 0;
    virtual QCoro::Task<> pause() = 0;
    // Stops playback; the message is what the player shows in place of the video.
    virtual QCoro::Task<> stop(std::optional<QString> message = std::nullopt) = 0;
    // Releases the engine; no event follows.
    virtual QCoro::Task<> dispose() = 0;

signals:
    void event(const tavirelo::player::PlayerEvent& event);
};

}  // namespace tavirelo::player
