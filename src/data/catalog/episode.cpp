/*
 * Reads an episode from nested JSON: the episode builds its sources, and each source builds its
 * audio tracks and, when described, its video stream. The records hold plain values, and what the
 * screens show is worked out from them on demand. An episode has no duration or frame rate of its
 * own; both are looked up across its sources at each call.
 */
#include "data/catalog/episode.h"

#include "core/network/image_address.h"
#include "data/catalog/catalog_json.h"

namespace tavirelo {

using namespace catalog_json;

VideoInfo VideoInfo::fromJson(const QJsonValue& value) {
    const QJsonObject json = jMap(value);
    VideoInfo info;
    info.codec = jStr(json.value(QLatin1String("codec")));
    info.width = jInt(json.value(QLatin1String("width")));
    info.height = jInt(json.value(QLatin1String("height")));
    info.fps = jDouble(json.value(QLatin1String("fps")));
    info.range = jStr(json.value(QLatin1String("range")));
    const QString profile = jStr(json.value(QLatin1String("dvProfile")));
    // Left as none when the text is empty, so that QML sees null instead of an empty string.
    if (!profile.isEmpty()) info.dvProfile = profile;
    return info;
}

QString VideoInfo::resolutionLabel() const {
    // Either side is enough, so a wide 3840x1600 picture counts as 4K. Height is tried before the
    // 1900 width, so 1920x800 gives "800p"; "1080p" from the width is reached only when no height
    // is known.
    if (width >= 3000 || height >= 2000) return QStringLiteral("4K");
    if (height > 0) return QString::number(height) + QLatin1Char('p');
    if (width >= 1900) return QStringLiteral("1080p");
    return {};
}

AudioTrack AudioTrack::fromJson(const QJsonValue& value) {
    const QJsonObject json = jMap(value);
    AudioTrack track;
    track.lang = jStr(json.value(QLatin1String("lang")));
    track.codec = jStr(json.value(QLatin1String("codec")));
    track.channels = jInt(json.value(QLatin1String("channels")));
    track.atmos = jBool(json.value(QLatin1String("atmos")));
    track.title = jStr(json.value(QLatin1String("title")));
    return track;
}

EpisodeSource EpisodeSource::fromJson(const QJsonValue& value) {
    const QJsonObject json = jMap(value);
    EpisodeSource source;
    source.id = jStr(json.value(QLatin1String("id")));
    source.kind = jStr(json.value(QLatin1String("kind")));
    source.variant = jStr(json.value(QLatin1String("variant")));
    source.fps = jInt(json.value(QLatin1String("fps")));
    source.sizeBytes = jInt(json.value(QLatin1String("sizeBytes")));
    source.durationSec = jDouble(json.value(QLatin1String("durationSec")));
    source.bitrateAvgKbps = jInt(json.value(QLatin1String("bitrateAvgKbps")));
    const QJsonValue video = json.value(QLatin1String("video"));
    // VideoInfo::fromJson returns a record for whatever it is given, so without this check a
    // source with no video description would seem to have one full of defaults.
    if (video.isObject()) source.video = VideoInfo::fromJson(video);
    source.audio = jMapListOf<AudioTrack>(json.value(QLatin1String("audio")));
    source.hasSubtitle = jBool(json.value(QLatin1String("hasSubtitle")));
    return source;
}

QVariant EpisodeSource::videoValue() const {
    return variantOrNull(video);
}

Episode Episode::fromJson(const QJsonValue& value) {
    const QJsonObject json = jMap(value);
    Episode episode;
    episode.id = jStr(json.value(QLatin1String("id")));
    episode.title = jStr(json.value(QLatin1String("title")));
    episode.alias = jStr(json.value(QLatin1String("alias")));
    episode.thumb = network::loadableImageAddress(jStr(json.value(QLatin1String("thumb"))));
    episode.skipIntroSec = jInt(json.value(QLatin1String("skipIntroSec")));
    // Trimmed in the same way as the key in groupBySession, so the stored text equals the label of
    // its group.
    episode.session = jStr(json.value(QLatin1String("session"))).trimmed();
    episode.sources = jMapListOf<EpisodeSource>(json.value(QLatin1String("sources")));
    return episode;
}

double Episode::durationSec() const {
    for (const EpisodeSource& source : sources) {
        // List order decides, not length: durations of 0, 1420.5 and 1500 give 1420.5.
        if (source.durationSec > 0.0) return source.durationSec;  // a NaN compares false
    }
    return 0.0;
}

qint64 Episode::highFrameRate() const {
    qint64 highest = 0;
    for (const EpisodeSource& source : sources) {
        // Rates of 24, 50 and 60 give 60, while 24 and 30 leave the 0 that highFrameRateLabel
        // reads as no label.
        if (source.fps >= 48 && source.fps > highest) highest = source.fps;
    }
    return highest;
}

std::optional<QString> Episode::highFrameRateLabel() const {
    const qint64 fps = highFrameRate();
    if (fps <= 0) return std::nullopt;
    return QString::number(fps) + QStringLiteral(" FPS");
}

}  // namespace tavirelo
