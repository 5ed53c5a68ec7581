/*
 * Flattens the engine's typed status and its request into plain maps and lists that QML can read
 * by name. playerStatusForView() builds the whole map anew from its arguments, using the helpers
 * for the state name and the request, and keeps nothing between calls. Optional values become
 * either an empty string or null, depending on the entry, so a view has to test for the right one.
 */
#include "features/player/windows/player_status_view.h"

#include <QtCore/QVariantList>

namespace tavirelo::player {

using namespace Qt::StringLiterals;

namespace {

// Missing optional values turn into empty strings here. The request's headers are not among the
// entries; the screen model gives them out through mediaHeaders().
QVariantMap requestForView(const PlaybackRequest& request) {
    return {
        {u"title"_s, request.title},
        {u"episodeTitle"_s, request.episodeTitle},
        {u"kind"_s, sourceKindName(request.kind)},
        {u"variant"_s, request.variant},
        {u"url"_s, request.url},
        {u"subtitleUrl"_s, request.subtitleUrl.value_or(QString())},
        {u"skipIntroSec"_s, request.skipIntroSec},
        {u"movieId"_s, request.movieId},
        {u"episodeId"_s, request.episodeId},
        {u"thumbnailsUrl"_s, request.thumbnails ? request.thumbnails->vtt : QString()},
    };
}

}  // namespace

QString playerStateName(PlayerState state) {
    switch (state) {
        case PlayerState::opening: return u"opening"_s;
        case PlayerState::buffering: return u"buffering"_s;
        case PlayerState::playing: return u"playing"_s;
        case PlayerState::paused: return u"paused"_s;
        case PlayerState::ended: return u"ended"_s;
        case PlayerState::failed: return u"failed"_s;
    }
    // Reached only for a value without a case above. Leaving out a default label lets compilers
    // warn about an enumerator that has no name yet.
    return {};
}

QVariantMap playerStatusForView(const DesktopPlayerStatus& status, const PlaybackRequest& fallbackRequest) {
    QVariantList tracks;
    for (qsizetype i = 0; i < status.audioTracks.size(); ++i) {
        const AudioTrackInfo& track = status.audioTracks.at(i);
        // The number handed to the label counts from 1, so the track at index 0 is number 1.
        tracks.append(QVariantMap{{u"id"_s, track.id}, {u"label"_s, audioTrackLabel(track, int(i) + 1)}});
    }
    // A variant holding nullptr reaches QML as null, while a default-constructed one would arrive
    // as undefined and fail a `=== null` test.
    QVariant error = QVariant::fromValue(nullptr);
    if (status.error) {
        error = QVariantMap{{u"code"_s, status.error->code},
                            {u"message"_s, status.error->message},
                            {u"linkExpired"_s, status.error->linkExpired}};
    }
    // hasStats lets a view tell a measured buffer of 0 from the 0 used without statistics. The
    // request falls back as a whole, not field by field.
    return {
        {u"state"_s, playerStateName(status.state)},
        {u"positionSec"_s, status.positionSec},
        {u"durationSec"_s, status.durationSec},
        {u"bufferedToSec"_s, status.bufferedToSec},
        {u"volume"_s, status.volume},
        {u"muted"_s, status.muted},
        {u"rate"_s, status.rate},
        {u"hasSubtitles"_s, status.hasSubtitles},
        {u"subtitlesEnabled"_s, status.subtitlesEnabled},
        {u"audioTracks"_s, tracks},
        {u"audioTrackId"_s, status.audioTrackId.value_or(QString())},
        {u"hasStats"_s, status.stats.has_value()},
        {u"bufferedSec"_s, status.stats ? status.stats->bufferedSec : 0.0},
        {u"outputLabel"_s, status.outputLabel},
        {u"sourceBitrateKbps"_s, status.sourceBitrateKbps},
        {u"error"_s, error},
        {u"stopMessage"_s, status.stopMessage ? QVariant(*status.stopMessage) : QVariant::fromValue(nullptr)},
        {u"request"_s, requestForView(status.request.value_or(fallbackRequest))},
    };
}

const DesktopPlayerStatus& neutralPlayerStatus() {
    // Built on first use and kept until the program ends, so the returned reference stays valid.
    static const DesktopPlayerStatus status;
    return status;
}

QVariantList variantsForView(const QList<PlayerVariantOption>& variants) {
    QVariantList list;
    for (const PlayerVariantOption& option : variants)
        list.append(QVariantMap{{u"id"_s, option.id}, {u"label"_s, option.label}});
    return list;
}

// The result points into the caller's list and must not be used after that list is changed or
// destroyed. The first of two equal ids wins.
const PlayerVariantOption* variantById(const QList<PlayerVariantOption>& variants, const QString& id) {
    for (const PlayerVariantOption& option : variants)
        if (option.id == id) return &option;
    return nullptr;
}

}  // namespace tavirelo::player
