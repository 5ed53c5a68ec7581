#pragma once

// What the desktop engine publishes and how it reads libmpv: the published status, the mapper from the
// player's notifications to PlayerEvents, the statistics tracker with its stall rule, and the classification
// of libmpv's error texts.

#include "core/player/player_contract.h"

#include <QtCore/QDateTime>

#include <functional>
#include <optional>

namespace tavirelo::player {

struct DesktopPlayerStatus {
    std::optional<PlaybackRequest> request;
    PlayerState state = PlayerState::opening;
    double positionSec = 0;
    double durationSec = 0;  // 0 while not reported
    double bufferedToSec = 0;  // end of the demuxer cache in media time
    QList<AudioTrackInfo> audioTracks;
    std::optional<QString> audioTrackId;
    bool hasSubtitles = false;
    bool subtitlesEnabled = true;
    double volume = 100;
    bool muted = false;
    double rate = 1;
    std::optional<PlayerStats> stats;
    std::optional<PlayerError> error;
    std::optional<QString> stopMessage;
    double sourceBitrateKbps = 0;  // 0 until computed
    QString outputLabel;

    std::optional<AudioTrackInfo> currentAudioTrack() const;
};

// Same title and same episode: a variant or mirror switch that keeps what the viewer chose.
bool isInPlaceSwitch(const std::optional<PlaybackRequest>& current, const PlaybackRequest& next);

// The status for a newly opened request; an in-place open keeps the duration, tracks and statistics.
DesktopPlayerStatus statusForOpen(const DesktopPlayerStatus& status, const PlaybackRequest& request);

// Turns the player's notifications into state changes, periodic positions and the first error of a load.
class MpvEventMapper {
public:
    using Report = std::function<void(const PlayerEvent&)>;
    explicit MpvEventMapper(Report report) : report_(std::move(report)) {}

    void onPlaying(bool value);
    void onCompleted(bool value);
    void onBuffering(bool value);
    void onPosition(double seconds);
    void onDuration(double seconds);
    // The first picture or sound of the load reached its output: playback has started.
    void onFirstFrame();
    void onError(const QString& text);
    // The load ended without playing (libmpv's reason): the open failed, whatever the reason says. The state
    // becomes failed, then the load's first error is reported when none was.
    void onOpenFailed(const QString& reason);
    // Levels "error", "warn" and "fatal" are errors, but for a failed open, which the load's end tells; the rest
    // is ignored.
    void onLog(const QString& level, const QString& text);
    // The periodic position report, once playback has started.
    void tick();
    // A new load that starts at startSec; reports opening.
    void reset(double startSec);

    double positionSec() const { return positionSec_; }
    double durationSec() const { return durationSec_; }

private:
    void update();

    Report report_;
    bool started_ = false;
    bool playing_ = false;
    bool buffering_ = false;
    bool completed_ = false;
    bool failed_ = false;
    bool errorSent_ = false;
    std::optional<PlayerState> lastState_;
    double positionSec_ = 0;
    double durationSec_ = 0;
};

// Throughput, buffer and stalls of one episode. A stall is a buffering episode that begins after playback
// started on the current source and more than 3 s after the last seek.
class PlaybackStatsTracker {
public:
    void onPlaybackStarted() { started_ = true; }
    void onSourceChanged();
    void onBuffering(bool buffering, const QDateTime& now);
    void onSeek(const QDateTime& now) { lastSeekAt_ = now; }
    // Seconds cached ahead and the cache's download speed in bytes per second; either may be missing.
    void sample(std::optional<double> bufferedSec, std::optional<double> cacheSpeed);
    PlayerStats snapshot(const QDateTime& now) const;

private:
    double kbps_ = 0;
    double bufferedSec_ = 0;
    int stallCount_ = 0;
    qint64 waitMs_ = 0;
    bool started_ = false;
    std::optional<QDateTime> lastSeekAt_;
    std::optional<QDateTime> bufferingSince_;
    bool afterSeek_ = false;
};

// The trimmed text as a finite decimal number; none otherwise.
std::optional<double> parseMpvNumber(const std::optional<QString>& text);
// The viewer's error for a libmpv error text; none for texts that name no failure worth telling.
std::optional<PlayerError> classifyMpvMessage(const QString& text);
// "Không mở được video...": a source that could not be opened or played.
PlayerError cannotOpenError();
// A video output failure: an error or fatal line of the "vo" module, or one that names video_out.
bool isVideoOutputFailure(const QString& prefix, const QString& level, const QString& text);
// The text with the query and fragment of every address cut off: signed addresses carry tokens, and
// diagnostics must not.
QString withoutQueries(const QString& text);
// Whether a position moved far enough from the one last published (0.25 s either way) to publish it.
bool isPositionStep(double lastSentSec, double positionSec);
// Seconds at millisecond precision.
double secondsAtMillis(double seconds);

}  // namespace tavirelo::player
