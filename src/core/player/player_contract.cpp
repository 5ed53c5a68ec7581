/*
 * Turns untrusted JSON into mirror and thumbnail records, writes the small player records back out
 * as JSON, derives changed playback requests and checks a request's addresses before it is opened.
 * Parsing is all or nothing per record: a bad field yields no record, and a list drops just that
 * entry. The functions here share no state; copying a request leaves the source untouched and
 * checks nothing, so a request with a new address has to go through the problem check again.
 */
#include "core/player/player_contract.h"

#include "core/player/playback_guards.h"
#include "core/player/player_json.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QSet>
#include <QtCore/QUrl>

namespace tavirelo::player {

// The stored number stays as it is and is corrected on each read: a stored 7 gives 10 here while
// the field still holds 7. Code that needs a usable step must call this rather than read the
// field.
int PlayerGestureSettings::seekStepSec() const {
    switch (storedSeekStepSec) {
    case 5:
    case 10:
    case 15:
    case 30: return storedSeekStepSec;
    default: return 10;
    }
}

QJsonObject PlayerGestureSettings::toJson() const {
    return {{QStringLiteral("gestureSeekStepSec"), seekStepSec()},
            {QStringLiteral("gestureVolume"), gestureVolume},
            {QStringLiteral("gestureBrightness"), gestureBrightness},
            {QStringLiteral("gestureHoldSpeed"), gestureHoldSpeed}};
}

QString PlayerGestureSettings::toString() const {
    return QStringLiteral("PlayerGestureSettings(") +
           QString::fromUtf8(QJsonDocument(toJson()).toJson(QJsonDocument::Compact)) + QLatin1Char(')');
}

bool PlayerGestureSettings::operator==(const PlayerGestureSettings& other) const {
    return seekStepSec() == other.seekStepSec() && gestureVolume == other.gestureVolume &&
           gestureBrightness == other.gestureBrightness && gestureHoldSpeed == other.gestureHoldSpeed;
}

// Must hash the same values that equality compares. Settings stored with 7 and with 10 are equal,
// so hashing the raw field would put equal keys in different buckets.
size_t qHash(const PlayerGestureSettings& settings, size_t seed) {
    return qHashMulti(seed, settings.seekStepSec(), settings.gestureVolume, settings.gestureBrightness,
                      settings.gestureHoldSpeed);
}

std::optional<PlayMirror> PlayMirror::fromJson(const QJsonValue& value) {
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const std::optional<QString> id = json::nonBlankText(object[u"id"]);
    const std::optional<QString> rawBase = json::text(object[u"base"]);
    if (!id || !rawBase)
        return std::nullopt;
    QString base = rawBase->trimmed();
    // Strips every trailing slash, so a path ending in "/v//" becomes "/v". A base that is blank
    // or only slashes ends up empty and fails the https test below for want of a scheme.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    // Strict mode rejects malformed text instead of repairing it. This matters because the string
    // itself is stored, not the parsed URL.
    const QUrl url(base, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().toLower() != u"https" || url.hasQuery() || url.hasFragment() ||
        !isAllowedPlaybackUrl(base))
        return std::nullopt;
    const std::optional<QString> label = json::nonBlankText(object[u"label"]);
    return PlayMirror{id->trimmed(), label ? label->trimmed() : id->trimmed(), base};
}

QList<PlayMirror> PlayMirror::listFromJson(const QJsonValue& value) {
    QList<PlayMirror> mirrors;
    QSet<QString> seen;
    for (const QJsonValue& item : value.toArray()) {
        std::optional<PlayMirror> mirror = fromJson(item);
        // Ids are compared after trimming, so " a " and "a" are duplicates. An invalid entry does
        // not reserve its id, and a later valid entry with that id is still taken.
        if (mirror && !seen.contains(mirror->id)) {
            seen.insert(mirror->id);
            mirrors.append(*mirror);
        }
    }
    return mirrors;
}

QJsonObject PlayMirror::toJson() const {
    return {{QStringLiteral("id"), id}, {QStringLiteral("label"), label}, {QStringLiteral("base"), base}};
}

QJsonObject PlayerEpisodeItem::toJson() const {
    return {{QStringLiteral("id"), id}, {QStringLiteral("title"), title}};
}

QJsonObject PlayerVariantOption::toJson() const {
    QJsonObject object{{QStringLiteral("id"), id}, {QStringLiteral("label"), label}};
    if (kind)
        object.insert(QStringLiteral("kind"), sourceKindName(*kind));
    return object;
}

std::optional<PlaybackThumbnails> PlaybackThumbnails::fromJson(const QJsonValue& value) {
    // Indexing a value that is not an object gives undefined, so both reads may come before the
    // object test.
    const std::optional<QString> sprite = json::text(value[u"sprite"]);
    const std::optional<QString> vtt = json::text(value[u"vtt"]);
    if (!value.isObject() || !sprite || !vtt || !isAllowedPlaybackUrl(*sprite) || !isAllowedPlaybackUrl(*vtt))
        return std::nullopt;
    return PlaybackThumbnails{*sprite, *vtt};
}

QJsonObject PlaybackThumbnails::toJson() const {
    return {{QStringLiteral("sprite"), sprite}, {QStringLiteral("vtt"), vtt}};
}

namespace {

// Clearing wins when a replacement is given too. With neither, the field keeps its value, which is
// why an empty optional alone cannot mean "remove".
template <class T>
void replaceOrClear(std::optional<T>& field, const std::optional<T>& replacement, bool clear) {
    if (clear)
        field.reset();
    else if (replacement)
        field = replacement;
}

}  // namespace

PlaybackRequest PlaybackRequest::copyWith(const PlaybackRequestChanges& changes) const {
    PlaybackRequest copy = *this;
    copy.url = changes.url.value_or(url);
    replaceOrClear(copy.subtitleUrl, changes.subtitleUrl, changes.clearSubtitleUrl);
    copy.resumeSec = changes.resumeSec.value_or(resumeSec);
    replaceOrClear(copy.thumbnails, changes.thumbnails, changes.clearThumbnails);
    replaceOrClear(copy.lighterVariantId, changes.lighterVariantId, changes.clearLighterVariantId);
    copy.subtitleInfoOnly = changes.subtitleInfoOnly.value_or(subtitleInfoOnly);
    copy.subtitleStyled = changes.subtitleStyled.value_or(subtitleStyled);
    copy.gestures = changes.gestures.value_or(gestures);
    replaceOrClear(copy.dialogSubtitleUrl, changes.dialogSubtitleUrl, changes.clearDialogSubtitleUrl);
    replaceOrClear(copy.infoSubtitleUrl, changes.infoSubtitleUrl, changes.clearInfoSubtitleUrl);
    replaceOrClear(copy.alwaysOnSubtitleUrl, changes.alwaysOnSubtitleUrl, changes.clearAlwaysOnSubtitleUrl);
    // A list that is present but empty replaces the old mirrors; just an absent one keeps them.
    copy.mirrors = changes.mirrors.value_or(mirrors);
    return copy;
}

std::optional<QString> playbackRequestProblem(const PlaybackRequest& request, bool allowAppSubtitleFile) {
    const QString badSubtitle = QStringLiteral("Link phụ đề không hợp lệ.");
    if (!isAllowedPlaybackUrl(request.url))
        return QStringLiteral("Link phát không hợp lệ.");
    // None and an empty string both count as no subtitle and pass.
    const QString subtitle = request.subtitleUrl.value_or(QString());
    if (!subtitle.isEmpty() && !isAllowedPlaybackUrl(subtitle) && !(allowAppSubtitleFile && isAppSubtitleFile(subtitle)))
        return badSubtitle;
    const QString alwaysOn = request.alwaysOnSubtitleUrl.value_or(QString());
    // Unlike the main subtitle, this one has to be an app subtitle file whatever the caller's flag
    // says; a remote address is refused.
    if (!alwaysOn.isEmpty() && !isAppSubtitleFile(alwaysOn))
        return badSubtitle;
    return std::nullopt;
}

}  // namespace tavirelo::player
