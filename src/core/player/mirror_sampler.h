#pragma once

// How fast a mirror serves a stream: the first half megabyte of it (for HLS, of its first segment),
// downloaded with a ranged GET and timed from the first answer byte.

#include "core/network/latch.h"
#include "core/player/play_source.h"

#include <QCoro/QCoroTask>
#include <QtCore/QMap>
#include <QtNetwork/QSslConfiguration>

#include <functional>
#include <optional>

namespace tavirelo::player {

struct MirrorProbeSample {
    static constexpr qint64 kMinJudgedBytes = 65536;  // less is too little to judge a speed by

    qint64 bytes = 0;
    qint64 elapsedMs = 0;
    bool complete = false;  // reached the sampler's limit or the end of the body

    // 0 below 64 KiB, else bytes per second (an elapsed time below 1 ms counts as 1).
    double bytesPerSec() const;
    // "MirrorProbeSample(<bytes> B, <ms> ms[, xong])".
    QString toString() const;
    bool operator==(const MirrorProbeSample&) const = default;
};

// The first URI of a playlist: in a media playlist its first segment (not a variant); in a master playlist
// (one that has "#EXT-X-STREAM-INF") the first URI after a stream description (a variant). None without one.
struct HlsUri {
    bool variant = false;
    QString uri;

    bool operator==(const HlsUri&) const = default;
};
std::optional<HlsUri> firstHlsUri(const QString& playlist);

class HttpMirrorSampler {
public:
    static constexpr qint64 kMaxBytes = 524288;
    static constexpr int kConnectTimeoutMs = 3000;

    // The TLS settings of the media hosts (the system's in the program).
    explicit HttpMirrorSampler(QSslConfiguration tls = QSslConfiguration::defaultConfiguration())
        : tls_(std::move(tls)) {}

    // Downloads the start of the address (of its first segment for HLS, whose playlist addresses go through
    // retarget) on a client of its own. When stop opens, the sample ends at once with what it has, not
    // complete. Never fails: anything that goes wrong before the body began gives the empty sample.
    QCoro::Task<MirrorProbeSample> sample(QString address, SourceKind kind, QMap<QString, QString> headers,
                                          std::function<QString(const QString&)> retarget, network::Latch stop) const;

private:
    QSslConfiguration tls_;
};

}  // namespace tavirelo::player
