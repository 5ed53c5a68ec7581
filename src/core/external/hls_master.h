#pragma once

// The HLS master playlist as a local remux reads it (its variants and audio renditions), the variant it takes,
// the labels of the audio tracks it writes and the ffmpeg command line that copies them into one Matroska file.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <optional>
#include <utility>

namespace tavirelo::external {

struct HlsVariant {
    QUrl uri;  // resolved against the master's address
    qint64 bandwidth = 0;
    int height = 0;
    bool operator==(const HlsVariant&) const = default;
};

struct HlsAudio {
    QUrl uri;
    QString name;
    QString language;  // lower-cased
    bool isDefault = false;
    bool operator==(const HlsAudio&) const = default;
};

struct HlsMaster {
    QList<HlsVariant> variants;  // in playlist order
    QList<HlsAudio> audios;      // every group's, in playlist order

    // Every address is https with a host: ffmpeg is never pointed at a local file or a cleartext server.
    bool onlyHttps() const;
};

HlsMaster parseHlsMaster(const QString& text, const QUrl& base);

// The greatest height, then the greatest bandwidth, then the first.
std::optional<HlsVariant> pickBestVariant(const QList<HlsVariant>& variants);

// The track's language code and title.
std::pair<QString, QString> audioLabel(const HlsAudio& audio);

// ffmpeg's arguments: the variant's video, each audio rendition and the subtitle as separate inputs, copied
// into `output` as Matroska with language, title and default tags; every audio stream the variant itself
// carries follows the renditions' with its own tags. The inputs are local copies (`video` and `audioInputs`,
// one per rendition, media playlists; `subtitle` a file), and ffmpeg may open nothing but local files.
QStringList buildRemuxArgs(const QString& video, const QList<HlsAudio>& audios, const QStringList& audioInputs,
                           const std::optional<QString>& subtitle, const QString& output);

// Seconds of output written, from one line of ffmpeg's "-progress" output.
std::optional<double> parseFfmpegProgress(const QString& line);

}  // namespace tavirelo::external
