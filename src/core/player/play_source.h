#pragma once

// The play sources the service offers for an episode: container kind, variant, and the facts of the video.

#include <QtCore/QJsonValue>
#include <QtCore/QString>

#include <optional>

namespace tavirelo::player {

// mkv: one media file, played and downloaded as a file; hls: an HLS playlist.
enum class SourceKind { mkv, hls };

QString sourceKindName(SourceKind kind);
std::optional<SourceKind> sourceKindFromApi(const QString& text);

enum class SourceVariant { standard, sdr, hq, hdr, dv, h264 };

// The "variant" text of the service's sources and of a stored variant choice.
QString sourceVariantApiName(SourceVariant variant);
// The variant of that exact text; standard for any text no other variant has.
SourceVariant sourceVariantFromApi(const QString& text);

struct SourceVideo {
    QString codec;  // lower case; empty when unknown
    int width = 0;
    int height = 0;
    double fps = 0;
    QString range = QStringLiteral("sdr");  // as the service names it
    std::optional<QString> dvProfile;

    static SourceVideo fromJson(const QJsonObject& object);
    bool isHevc() const;
    bool isDvProfile5() const;
    bool operator==(const SourceVideo&) const = default;
};

struct PlaySource {
    QString id;
    SourceKind kind = SourceKind::hls;
    SourceVariant variant = SourceVariant::standard;
    int fps = 0;
    qint64 sizeBytes = 0;
    double durationSec = 0;
    double bitrateAvgKbps = 0;
    std::optional<SourceVideo> video;

    // Nothing without an object, a non-empty "id" and a kind of "mkv" or "hls".
    static std::optional<PlaySource> fromJson(const QJsonValue& value);
    bool operator==(const PlaySource&) const = default;
};

}  // namespace tavirelo::player
