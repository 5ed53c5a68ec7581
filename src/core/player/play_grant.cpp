/*
 * Reads the service's answer to a play request into typed values and turns a grant into what the
 * player opens. PlayGrant::fromJson gives nothing without a source and a url, and lets the other
 * keys fall back. A refusal goes through playStartRefusal, which picks the result by its code and
 * leaves the codes it does not single out to playStartFailure. playbackRequestOf joins a grant
 * with the target and headers.
 */
#include "core/player/play_grant.h"

#include "core/player/player_json.h"
#include "core/player/variant_selection.h"

#include <cmath>

namespace tavirelo::player {

namespace {

// Empty text counts as absent, so an empty url rejects the grant and an empty subtitleUrl leaves
// that field unset.
std::optional<QString> nonEmptyText(const QJsonValue& value) {
    const std::optional<QString> text = json::text(value);
    return text && !text->isEmpty() ? text : std::nullopt;
}

}  // namespace

std::optional<PlayGrant> PlayGrant::fromJson(const QJsonObject& object) {
    const std::optional<PlaySource> source = PlaySource::fromJson(object[u"source"]);
    const std::optional<QString> url = nonEmptyText(object[u"url"]);
    if (!source || !url)
        return std::nullopt;
    PlayGrant grant;
    grant.source = *source;
    grant.url = *url;
    grant.subtitleUrl = nonEmptyText(object[u"subtitleUrl"]);
    // Held in locals first, because one half alone is dropped and the grant then carries neither.
    const std::optional<QString> dialog = nonEmptyText(object[u"dialogSubtitleUrl"]);
    const std::optional<QString> info = nonEmptyText(object[u"infoSubtitleUrl"]);
    if (dialog && info) {
        grant.dialogSubtitleUrl = dialog;
        grant.infoSubtitleUrl = info;
    }
    grant.thumbnails = PlaybackThumbnails::fromJson(object[u"thumbnails"]);
    if (const std::optional<qint64> expires = json::truncated(object[u"expiresAt"]))
        grant.expiresAt = QDateTime::fromSecsSinceEpoch(*expires, Qt::UTC);
    // Just a JSON true counts; the number 1 or the text "true" leaves the grant unsigned.
    grant.isSigned = object[u"signed"].isBool() && object[u"signed"].toBool();
    // A missing, zero or negative interval becomes 30, and a huge one is capped before the
    // narrowing to int: 45 stays 45, 0 gives 30, 5000000000 gives 2147483647.
    const qint64 heartbeat = json::truncated(object[u"heartbeatSec"]).value_or(0);
    grant.heartbeatSec = heartbeat > 0 ? int(qMin<qint64>(heartbeat, std::numeric_limits<int>::max())) : 30;
    grant.resumeSec = json::number(object[u"resumeSec"]).value_or(0);
    grant.mirrors = PlayMirror::listFromJson(object[u"mirrors"]);
    return grant;
}

PlayGrant PlayGrant::withResumeSec(double seconds) const {
    PlayGrant copy = *this;
    copy.resumeSec = seconds;
    return copy;
}

// A value that is no object reads as an empty one, so the result is a device with the default name
// and no id.
OtherDevice OtherDevice::fromJson(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    OtherDevice device;
    device.id = nonEmptyText(object[u"id"]);
    // Trimmed before the test, so a name of spaces keeps the default too.
    const QString name = json::text(object[u"name"]).value_or(QString()).trimmed();
    if (!name.isEmpty())
        device.name = name;
    device.type = json::text(object[u"type"]);
    device.platform = json::text(object[u"platform"]);
    return device;
}

PlayStartResult playStartRefusal(const network::ApiException& refusal) {
    const QJsonObject& error = refusal.error();
    if (refusal.code() == u"VIP_REQUIRED") {
        PlayStartVipRequired vip{refusal.message(), std::nullopt, std::nullopt};
        // A missing or unparsable date leaves the expiry unset; the refusal still counts as
        // VIP_REQUIRED.
        if (const std::optional<QString> text = json::text(error[u"vipExpiresAt"])) {
            const QDateTime at = QDateTime::fromString(*text, Qt::ISODateWithMs);
            if (at.isValid())
                vip.vipExpiresAt = at;
        }
        if (error[u"reminder"].isObject())
            vip.reminder = PlayVipReminder{};
        return vip;
    }
    if (refusal.code() == u"TOO_MANY_STREAMS")
        return PlayStartTooManyStreams{OtherDevice::fromJson(error[u"otherDevice"]), refusal.message()};
    return playStartFailure(refusal);
}

// A refusal without an HTTP status is reported with status 0.
PlayStartFailed playStartFailure(const network::ApiException& refusal) {
    return PlayStartFailed{refusal.code(), refusal.message(), refusal.statusCode().value_or(0), refusal.retryAfterSec()};
}

// Copies just what opening needs: the target's skipIntro, preferredAudio, autoplayNext, next title
// and episode list are not carried over, nor are the grant's mirrors, expiry and heartbeat.
PlaybackRequest playbackRequestOf(const PlayGrant& grant, const PlaybackTarget& target,
                                  const QMap<QString, QString>& headers) {
    PlaybackRequest request;
    request.movieId = target.movieId;
    request.episodeId = target.episodeId;
    request.title = target.title;
    request.episodeTitle = target.episodeTitle;
    request.skipIntroSec = target.skipIntroSec;
    request.sourceId = grant.source.id;
    request.kind = grant.source.kind;
    request.url = grant.url;
    request.subtitleUrl = grant.subtitleUrl;
    request.dialogSubtitleUrl = grant.dialogSubtitleUrl;
    request.infoSubtitleUrl = grant.infoSubtitleUrl;
    // Rounded down so that playback never resumes past the stored position: 125.9 gives 125. The
    // bitrate below goes to the nearest whole number instead, 4999.6 giving 5000.
    request.resumeSec = int(std::floor(grant.resumeSec));
    request.variant = variantLabelWithFps(grant.source);
    request.headers = headers;
    request.bitrateKbps = int(std::lround(grant.source.bitrateAvgKbps));
    return request;
}

}  // namespace tavirelo::player
