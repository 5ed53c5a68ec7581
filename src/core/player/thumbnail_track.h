#pragma once

// The seek thumbnails of an episode: a WebVTT file whose cues each name a region of a sprite image (a grid of
// frames in one picture), read into cues sorted by time, and the cue to show for a time.

#include "core/player/player_contract.h"
#include "toolkit/scope/provider.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QRect>
#include <QtCore/QString>

#include <chrono>
#include <memory>
#include <optional>

namespace tavirelo::network {
class HttpClient;
class HttpTransport;
}  // namespace tavirelo::network

namespace tavirelo::player {

struct ThumbnailCue {
    std::chrono::milliseconds start{0};
    QString image;              // absolute address of the sprite image
    std::optional<QRect> rect;  // pixels of the sprite; always wider and higher than 0 when present

    // Drawable: a rectangle and an image address that passes isAllowedPlaybackUrl.
    bool usable() const;
    bool operator==(const ThumbnailCue&) const = default;
};

// "h:mm:ss.fff" or "mm:ss.fff" (a comma counts as the dot; 1 to 3 fraction digits, "5" meaning 500 ms;
// minutes and seconds below 60). None for anything else.
std::optional<std::chrono::milliseconds> parseVttTime(QStringView text);

// The cues of the track sorted by start, rectangles not yet checked for usability. A cue's payload that
// names the sprite's own file (its last path segment) means the sprite address exactly as the grant gave it,
// signed query included; any other reference resolves against the WebVTT address.
QList<ThumbnailCue> parseThumbnailVtt(const QString& text, const QString& spriteUrl, const QString& vttUrl);

// The usable cues, in order.
QList<ThumbnailCue> usableThumbnailCues(const QList<ThumbnailCue>& cues);

// The last cue that starts at or before the position, the first one for an earlier position; none for no
// cues. The cues are sorted by start.
std::optional<ThumbnailCue> thumbnailCueAt(const QList<ThumbnailCue>& cues, std::chrono::milliseconds position);

class ThumbnailTrackLoader {
public:
    virtual ~ThumbnailTrackLoader() = default;
    // The usable cues of the grant's track sorted by start, fetched with the stream's request headers. Never
    // fails: any problem gives no cues, and the seek bar then shows no pictures.
    virtual QCoro::Task<QList<ThumbnailCue>> load(PlaybackThumbnails thumbnails,
                                                  QMap<QString, QString> headers) const = 0;
};

// The track over HTTP: connect, answer and every gap between answer bytes within 10 s; no redirects; status
// 200 only; at most 2 MiB; read as UTF-8 with malformed sequences replaced.
class HttpThumbnailTrackLoader final : public ThumbnailTrackLoader {
public:
    static constexpr std::chrono::seconds kTimeout{10};
    static constexpr qint64 kMaxBytes = 2 * 1024 * 1024;

    explicit HttpThumbnailTrackLoader(std::shared_ptr<network::HttpTransport> transport);
    QCoro::Task<QList<ThumbnailCue>> load(PlaybackThumbnails thumbnails, QMap<QString, QString> headers) const override;

private:
    std::shared_ptr<network::HttpClient> client_;
};

std::shared_ptr<const ThumbnailTrackLoader> buildThumbnailTrackLoader(Ref& ref);

// The run's one loader over the media hosts (the system's roots and the build's, the scope's timers): what
// every player screen host hands its screen.
inline const auto thumbnailTrackLoaderProvider =
    Provider<std::shared_ptr<const ThumbnailTrackLoader>>("thumbnailTrackLoaderProvider", buildThumbnailTrackLoader);

}  // namespace tavirelo::player
