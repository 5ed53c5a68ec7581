/*
 * Translates raw mpv signals into the player's states, errors, positions and statistics.
 * MpvEventMapper keeps the latest flags and derives one state from them after each change,
 * reporting it only when it differs from the last; reset() must run for each new load, as it
 * clears the failure and error marks. PlaybackStatsTracker separately measures stalls and download
 * speed. Free functions classify mpv's messages, prepare the status for the next request and tidy
 * up numbers and texts.
 */
#include "core/player/engine_events.h"

#include <QtCore/QRegularExpression>

#include <cmath>

namespace tavirelo::player {

namespace {

constexpr qint64 kSeekGraceMs = 3000;

PlayerError playerError(QString code, QString message, bool linkExpired = false) {
    return PlayerError{std::move(code), std::move(message), linkExpired, false};
}

}  // namespace

// Empty when no track is chosen, and also when the chosen id is not in the list.
std::optional<AudioTrackInfo> DesktopPlayerStatus::currentAudioTrack() const {
    for (const AudioTrackInfo& track : audioTracks)
        if (audioTrackId && track.id == *audioTrackId)
            return track;
    return std::nullopt;
}

bool isInPlaceSwitch(const std::optional<PlaybackRequest>& current, const PlaybackRequest& next) {
    return current && current->movieId == next.movieId && current->episodeId == next.episodeId;
}

DesktopPlayerStatus statusForOpen(const DesktopPlayerStatus& status, const PlaybackRequest& request) {
    DesktopPlayerStatus next = status;
    // A switch within the same film and episode keeps the duration, tracks and statistics, so the
    // controls do not go blank while another variant loads. For other content they would be wrong
    // and are cleared.
    if (!isInPlaceSwitch(status.request, request)) {
        next.durationSec = 0;
        next.audioTracks.clear();
        next.audioTrackId.reset();
        next.hasSubtitles = false;
        next.stats.reset();
    }
    next.request = request;
    next.state = PlayerState::opening;
    // Shows the resume point at once, before the engine reports a position.
    next.positionSec = request.resumeSec;
    next.bufferedToSec = 0;
    next.error.reset();
    next.stopMessage.reset();
    next.sourceBitrateKbps = 0;
    return next;
}

void MpvEventMapper::onPlaying(bool value) {
    playing_ = value;
    update();
}

void MpvEventMapper::onCompleted(bool value) {
    completed_ = value;
    update();
}

void MpvEventMapper::onBuffering(bool value) {
    buffering_ = value;
    update();
}

void MpvEventMapper::onPosition(double seconds) {
    positionSec_ = seconds;
}

void MpvEventMapper::onDuration(double seconds) {
    durationSec_ = seconds;
}

void MpvEventMapper::onFirstFrame() {
    started_ = true;
    update();
}

// Reports at most one error per load. A text that classifies as nothing does not use up that one
// report.
void MpvEventMapper::onError(const QString& text) {
    if (errorSent_)
        return;
    if (std::optional<PlayerError> error = classifyMpvMessage(text)) {
        errorSent_ = true;
        report_(*error);
    }
}

void MpvEventMapper::onOpenFailed(const QString& reason) {
    // Whatever was read of the file, nothing of it played.
    started_ = playing_ = buffering_ = completed_ = false;
    failed_ = true;
    update();
    // An error already reported from the log stays the only one: after an HTTP 403 line gave
    // LINK_EXPIRED, the failed open changes the state but adds no OPEN_FAILED.
    if (errorSent_)
        return;
    errorSent_ = true;
    report_(classifyMpvMessage(reason).value_or(cannotOpenError()));
}

void MpvEventMapper::onLog(const QString& level, const QString& text) {
    if (level != u"error" && level != u"warn" && level != u"fatal")
        return;
    // A failed open is told by the load's end, which names its load: libmpv hands log lines over apart from its
    // events, so the last load's "Failed to open …" may come once the next one has begun; and a stream that skips
    // a segment it could not open plays on.
    const std::optional<PlayerError> error = classifyMpvMessage(text);
    if (error && error->code != cannotOpenError().code)
        onError(text);
}

void MpvEventMapper::tick() {
    // Before the first frame the position is only the requested start, so nothing is reported.
    if (started_)
        report_(PlayerPosition{positionSec_, durationSec_});
}

void MpvEventMapper::reset(double startSec) {
    started_ = playing_ = buffering_ = completed_ = failed_ = errorSent_ = false;
    positionSec_ = startSec;
    durationSec_ = 0;
    // Forgetting the last state makes update() report opening even if the previous load was still
    // in that state.
    lastState_.reset();
    update();
}

// The order of the tests is the priority. A failure outranks everything until reset(), so a late
// playing signal cannot revive the state; buffering outranks playing, as both flags may be set at
// once. Paused is what remains once a frame has been shown.
void MpvEventMapper::update() {
    PlayerState state = PlayerState::paused;
    if (failed_)
        state = PlayerState::failed;
    else if (completed_)
        state = PlayerState::ended;
    else if (!started_)
        state = PlayerState::opening;
    else if (buffering_)
        state = PlayerState::buffering;
    else if (playing_)
        state = PlayerState::playing;
    if (lastState_ == state)
        return;
    lastState_ = state;
    report_(PlayerStateChanged{state});
}

void PlaybackStatsTracker::onSourceChanged() {
    started_ = false;
    bufferingSince_.reset();
}

void PlaybackStatsTracker::onBuffering(bool buffering, const QDateTime& now) {
    if (buffering) {
        // Buffering before playback has started is loading, not a stall, and a repeated signal
        // must not restart the running measurement.
        if (!started_ || bufferingSince_)
            return;
        bufferingSince_ = now;
        // Buffering that begins within 3000 ms of a seek is expected: after 2 s it is neither
        // counted as a stall nor added to the wait time, after 4 s it is both.
        afterSeek_ = lastSeekAt_ && lastSeekAt_->msecsTo(now) <= kSeekGraceMs;
        if (!afterSeek_)
            ++stallCount_;
        return;
    }
    if (!bufferingSince_)
        return;
    if (!afterSeek_)
        waitMs_ += bufferingSince_->msecsTo(now);
    bufferingSince_.reset();
}

void PlaybackStatsTracker::sample(std::optional<double> bufferedSec, std::optional<double> cacheSpeed) {
    if (bufferedSec)
        bufferedSec_ = std::max(*bufferedSec, 0.0);
    if (!cacheSpeed)
        return;
    // Converts bytes per second to kilobits: 1,250,000 becomes 10,000. The first reading is taken
    // as it is, later ones are smoothed: 10,000 followed by 5,000 gives 6,000 + 2,000 = 8,000.
    const double rate = *cacheSpeed * 8 / 1000;
    if (rate > 0)
        kbps_ = kbps_ > 0 ? kbps_ * 0.6 + rate * 0.4 : rate;
    else if (bufferedSec_ < 20)
        kbps_ *= 0.5;  // nothing downloads and the cache is short: the reading decays
}

PlayerStats PlaybackStatsTracker::snapshot(const QDateTime& now) const {
    qint64 waitMs = waitMs_;
    // Adds the stall still in progress to the result only, so repeated snapshots do not count it
    // twice.
    if (bufferingSince_ && !afterSeek_)
        waitMs += bufferingSince_->msecsTo(now);
    return PlayerStats{kbps_, bufferedSec_, stallCount_, waitMs, std::nullopt};
}

std::optional<double> parseMpvNumber(const std::optional<QString>& text) {
    if (!text)
        return std::nullopt;
    bool ok = false;
    const double value = text->trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<PlayerError> classifyMpvMessage(const QString& text) {
    static const QRegularExpression httpError(QStringLiteral("HTTP error (\\d{3})"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression serverReturned(QStringLiteral("Server returned (\\d{3})"),
                                                   QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatch match = httpError.match(text);
    if (!match.hasMatch())
        match = serverReturned.match(text);
    // The status code is judged before the general texts, so "Failed to open" with HTTP error 403
    // is an expired link and not OPEN_FAILED. A message with a status below 400, or with 416, ends
    // here without an error.
    if (match.hasMatch()) {
        const int status = match.captured(1).toInt();
        if (status == 403 || status == 410)
            return playerError(QStringLiteral("LINK_EXPIRED"), QStringLiteral("Link phát đã hết hạn, đang lấy link mới."),
                               true);
        if (status == 404)
            return playerError(QStringLiteral("HTTP_404"), QStringLiteral("Không tìm thấy file phim trên máy chủ."));
        if (status >= 400 && status != 416)
            return playerError(QStringLiteral("HTTP_%1").arg(status),
                               QStringLiteral("Máy chủ phim đang bận, bạn thử lại sau ít phút."));
        return std::nullopt;
    }
    if (text.startsWith(u"Failed to open") || text.contains(u"Failed to recognize file format"))
        return cannotOpenError();
    return std::nullopt;
}

PlayerError cannotOpenError() {
    return playerError(QStringLiteral("OPEN_FAILED"),
                       QStringLiteral("Không mở được video. Bạn bấm \"Thử lại\", hoặc đổi sang bản phát khác."));
}

bool isVideoOutputFailure(const QString& prefix, const QString& level, const QString& text) {
    if (level != u"error" && level != u"fatal")
        return false;
    // The slash keeps other prefixes that merely begin with "vo" from matching, while "vo/gpu"
    // does.
    return prefix == u"vo" || prefix.startsWith(u"vo/") || text.contains(u"video_out");
}

// Keeps the scheme, host and path of every URL in the text and cuts from the first "?" or "#" up
// to the next blank. A question mark outside a URL stays, since the pattern needs a scheme before
// it.
QString withoutQueries(const QString& text) {
    static const QRegularExpression query(QStringLiteral("([a-zA-Z][a-zA-Z0-9+.-]*://[^\\s?#]*)[?#][^\\s]*"));
    QString cleaned = text;
    return cleaned.replace(query, QStringLiteral("\\1"));
}

bool isPositionStep(double lastSentSec, double positionSec) {
    // The absolute difference lets a jump backwards count too: from 10.0, both 10.25 and 9.5 are
    // steps, 10.2 is not.
    return std::abs(positionSec - lastSentSec) >= 0.25;
}

double secondsAtMillis(double seconds) {
    // Cuts instead of rounding, so the result never lies beyond the given position: 12.3456
    // becomes 12.345.
    return std::isfinite(seconds) ? std::trunc(seconds * 1000) / 1000 : 0;
}

}  // namespace tavirelo::player
