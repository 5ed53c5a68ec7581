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

// The options every network input gets before its "-i": https only (with the TLS and decryption it needs), and
// the server's certificate checked against the roots file.
QStringList safeInputOptions(const QString& caFile);

// ffmpeg's arguments: the variant's video, each audio rendition and the subtitle as separate inputs, copied
// into `output` as Matroska with language, title and default tags.
QStringList buildRemuxArgs(const QList<HlsAudio>& audios, const QString& output, const std::optional<QUrl>& subtitle,
                           const HlsVariant& variant, const QStringList& inputOptions = {});

// Seconds of output written, from one line of ffmpeg's "-progress" output.
std::optional<double> parseFfmpegProgress(const QString& line);

}  // namespace tavirelo::external
