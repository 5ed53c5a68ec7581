#pragma once

#include "data/catalog/movie_card.h"

#include <QtCore/QJsonValue>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <optional>

namespace tavirelo {

// The video stream of a playable source.
struct VideoInfo {
    Q_GADGET
    Q_PROPERTY(QString codec MEMBER codec CONSTANT)
    Q_PROPERTY(qint64 width MEMBER width CONSTANT)
    Q_PROPERTY(qint64 height MEMBER height CONSTANT)
    Q_PROPERTY(double fps MEMBER fps CONSTANT)
    Q_PROPERTY(QString range MEMBER range CONSTANT)
    Q_PROPERTY(QVariant dvProfile READ dvProfileValue CONSTANT)
    Q_PROPERTY(QString resolutionLabel READ resolutionLabel CONSTANT)

public:
    QString codec;
    qint64 width = 0;   // pixels
    qint64 height = 0;  // pixels
    double fps = 0.0;
    QString range;  // dynamic range of the stream
    std::optional<QString> dvProfile;

    static VideoInfo fromJson(const QJsonValue& value);
    QString resolutionLabel() const;  // "4K", "<height>p", "1080p" or empty

    friend bool operator==(const VideoInfo&, const VideoInfo&) = default;

private:
    QVariant dvProfileValue() const { return variantOrNull(dvProfile); }
};

struct AudioTrack {
    Q_GADGET
    Q_PROPERTY(QString lang MEMBER lang CONSTANT)
    Q_PROPERTY(QString codec MEMBER codec CONSTANT)
    Q_PROPERTY(qint64 channels MEMBER channels CONSTANT)
    Q_PROPERTY(bool atmos MEMBER atmos CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)

public:
    QString lang;  // language code
    QString codec;
    qint64 channels = 0;
    bool atmos = false;
    QString title;

    static AudioTrack fromJson(const QJsonValue& value);

    friend bool operator==(const AudioTrack&, const AudioTrack&) = default;
};

// One playable source of an episode: an HLS playlist or a plain file in one variant.
struct EpisodeSource {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString kind MEMBER kind CONSTANT)
    Q_PROPERTY(QString variant MEMBER variant CONSTANT)
    Q_PROPERTY(qint64 fps MEMBER fps CONSTANT)
    Q_PROPERTY(qint64 sizeBytes MEMBER sizeBytes CONSTANT)
    Q_PROPERTY(double durationSec MEMBER durationSec CONSTANT)
    Q_PROPERTY(qint64 bitrateAvgKbps MEMBER bitrateAvgKbps CONSTANT)
    Q_PROPERTY(QVariant video READ videoValue CONSTANT)
    Q_PROPERTY(QList<tavirelo::AudioTrack> audio MEMBER audio CONSTANT)
    Q_PROPERTY(bool hasSubtitle MEMBER hasSubtitle CONSTANT)
    Q_PROPERTY(bool isHls READ isHls CONSTANT)

public:
    QString id;
    QString kind;     // "hls" for an HLS playlist; other kinds name a plain file, such as "mkv"
    QString variant;  // the variant's name, such as a quality
    qint64 fps = 0;
    qint64 sizeBytes = 0;
    double durationSec = 0.0;
    qint64 bitrateAvgKbps = 0;
    std::optional<VideoInfo> video;
    QList<AudioTrack> audio;
    bool hasSubtitle = false;

    static EpisodeSource fromJson(const QJsonValue& value);
    bool isHls() const { return kind == QLatin1String("hls"); }

    friend bool operator==(const EpisodeSource&, const EpisodeSource&) = default;

private:
    QVariant videoValue() const;
};

struct Episode {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString alias MEMBER alias CONSTANT)
    Q_PROPERTY(QString thumb MEMBER thumb CONSTANT)
    Q_PROPERTY(qint64 skipIntroSec MEMBER skipIntroSec CONSTANT)
    Q_PROPERTY(QString session MEMBER session CONSTANT)
    Q_PROPERTY(QList<tavirelo::EpisodeSource> sources MEMBER sources CONSTANT)
    Q_PROPERTY(double durationSec READ durationSec CONSTANT)
    Q_PROPERTY(qint64 highFrameRate READ highFrameRate CONSTANT)
    Q_PROPERTY(QVariant highFrameRateLabel READ highFrameRateLabelValue CONSTANT)

public:
    QString id;
    QString title;
    QString alias;
    QString thumb;  // image address
    qint64 skipIntroSec = 0;
    QString session;  // trimmed; empty when the episode belongs to no named session
    QList<EpisodeSource> sources;

    static Episode fromJson(const QJsonValue& value);

    // The duration of the first source that knows one; 0.0 when none does.
    double durationSec() const;
    // The highest frame rate of at least 48 among the sources; 0 when none reaches 48.
    qint64 highFrameRate() const;
    std::optional<QString> highFrameRateLabel() const;  // "60 FPS"

    friend bool operator==(const Episode&, const Episode&) = default;

private:
    QVariant highFrameRateLabelValue() const { return variantOrNull(highFrameRateLabel()); }
};

}  // namespace tavirelo

Q_DECLARE_METATYPE(tavirelo::VideoInfo)
Q_DECLARE_METATYPE(tavirelo::AudioTrack)
Q_DECLARE_METATYPE(tavirelo::EpisodeSource)
Q_DECLARE_METATYPE(tavirelo::Episode)
