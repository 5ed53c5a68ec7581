/*
 * Translates playable sources between the service's JSON and typed values. PlaySource::fromJson is
 * the entry: it requires an id and a known kind, then fills the rest with fallbacks and hands a
 * "video" object to SourceVideo::fromJson. An unknown kind rejects the source, while an unknown
 * variant is read as standard.
 */
#include "core/player/play_source.h"

#include "core/player/player_json.h"

#include <QtCore/QJsonObject>

#include <array>
#include <utility>

namespace tavirelo::player {

namespace {

// Serves both directions, sourceVariantApiName and sourceVariantFromApi; a variant without a row
// here would be written, and read back, as "standard".
constexpr std::array<std::pair<SourceVariant, const char*>, 6> variantNames{{{SourceVariant::standard, "standard"},
                                                                             {SourceVariant::sdr, "sdr"},
                                                                             {SourceVariant::hq, "hq"},
                                                                             {SourceVariant::hdr, "hdr"},
                                                                             {SourceVariant::dv, "dv"},
                                                                             {SourceVariant::h264, "h264"}}};

}  // namespace

QString sourceKindName(SourceKind kind) {
    return kind == SourceKind::mkv ? QStringLiteral("mkv") : QStringLiteral("hls");
}

// The match is exact and case-sensitive, so "MKV" gives nothing.
std::optional<SourceKind> sourceKindFromApi(const QString& text) {
    if (text == u"mkv")
        return SourceKind::mkv;
    if (text == u"hls")
        return SourceKind::hls;
    return std::nullopt;
}

QString sourceVariantApiName(SourceVariant variant) {
    for (const auto& [member, name] : variantNames)
        if (member == variant)
            return QLatin1String(name);
    return QStringLiteral("standard");
}

SourceVariant sourceVariantFromApi(const QString& text) {
    for (const auto& [member, name] : variantNames)
        if (text == QLatin1String(name))
            return member;
    return SourceVariant::standard;
}

SourceVideo SourceVideo::fromJson(const QJsonObject& object) {
    SourceVideo video;
    // Lower-cased because isHevc compares with lower-case names: "HEVC" is stored as "hevc" and
    // matches. The range below is kept as sent.
    video.codec = json::text(object[u"codec"]).value_or(QString()).toLower();
    video.width = int(json::truncated(object[u"width"]).value_or(0));
    video.height = int(json::truncated(object[u"height"]).value_or(0));
    video.fps = json::number(object[u"fps"]).value_or(0);
    video.range = json::text(object[u"range"]).value_or(QStringLiteral("sdr"));
    // An empty profile is stored as none, the same as a missing key.
    const QString profile = json::text(object[u"dvProfile"]).value_or(QString());
    if (!profile.isEmpty())
        video.dvProfile = profile;
    return video;
}

bool SourceVideo::isHevc() const {
    return codec == u"hevc" || codec == u"h265";
}

// Tests the first character alone, so "5" and "5.0" match and "8.1" does not; without a profile
// the empty text gives false.
bool SourceVideo::isDvProfile5() const {
    return dvProfile.value_or(QString()).startsWith(QLatin1Char('5'));
}

std::optional<PlaySource> PlaySource::fromJson(const QJsonValue& value) {
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QString id = json::text(object[u"id"]).value_or(QString());
    // A missing kind becomes empty text, which sourceKindFromApi does not know, so it is refused
    // like an unknown one.
    const std::optional<SourceKind> kind = sourceKindFromApi(json::text(object[u"kind"]).value_or(QString()));
    if (id.isEmpty() || !kind)
        return std::nullopt;
    PlaySource source;
    source.id = id;
    source.kind = *kind;
    source.variant = sourceVariantFromApi(json::text(object[u"variant"]).value_or(QString()));
    // From here on a missing key costs no more than its own value: numbers become 0 and the source
    // is still returned.
    source.fps = int(json::truncated(object[u"fps"]).value_or(0));
    source.sizeBytes = json::truncated(object[u"sizeBytes"]).value_or(0);
    source.durationSec = json::number(object[u"durationSec"]).value_or(0);
    source.bitrateAvgKbps = json::number(object[u"bitrateAvgKbps"]).value_or(0);
    // Without a "video" object the member keeps its initial value instead of the fallbacks
    // SourceVideo::fromJson would set.
    if (object[u"video"].isObject())
        source.video = SourceVideo::fromJson(object[u"video"].toObject());
    return source;
}

}  // namespace tavirelo::player
