/*
 * Holds one open playback with its engine and turns the engine's events into played time, saved
 * positions and a progress report. play() fills the fields and connects onEvent(), which updates
 * the position and starts save() or finish(). stop(), finish() and close() all lead to
 * stopInternally(), which empties those fields before it waits. Played milliseconds gather in
 * unreportedMs_, and recordPlayed() moves the whole seconds to the ledger, so it has to run before
 * stopInternally() zeroes them. Coroutines that go on using the player after a wait first check a
 * token from life_, because close() may have run meanwhile.
 */
#include "features/downloads/offline_player.h"

#include "core/offline/record_helpers.h"
#include "toolkit/async/detached.h"

#include <cmath>

namespace tavirelo::downloads {

using player::PlayerState;

namespace {

std::optional<QString> textOf(const std::optional<QUrl>& url) {
    return url ? std::optional(url->toString()) : std::nullopt;
}

// Releases what a player held once nobody waits for it: the playback closed, the engine disposed and deleted
// later (it may be inside its own event report).
QCoro::Task<> release(std::optional<offline::OfflinePlayback> playback, std::unique_ptr<player::PlayerEngine> engine) {
    // Each step swallows its own failure, so a playback that fails to close still lets the engine
    // be disposed and deleted.
    if (playback) {
        try {
            co_await playback->close();
        } catch (...) {
        }
    }
    if (engine) {
        try {
            co_await engine->dispose();
        } catch (...) {
        }
        engine.release()->deleteLater();
    }
}

// The ledger's seconds and the position save: their failures are ignored, the player goes on. Both issue
// their write before they first wait.
QCoro::Task<> addToLedger(std::function<OfflineTuviLedger*()> ledger, qint64 seconds, std::optional<QString> owner) {
    try {
        // The getter is called inside the try because it fails once the ledger is gone for good.
        QCoro::Task<> adding = ledger()->addPlayed(seconds, std::move(owner));
        co_await std::move(adding);
    } catch (...) {
    }
}

QCoro::Task<> savePosition(std::function<DownloadsService*()> service, QString id, double durationSec, double positionSec) {
    try {
        QCoro::Task<> saving = service()->saveWatchPosition(std::move(id), durationSec, positionSec);
        co_await std::move(saving);
    } catch (...) {
    }
}

}  // namespace

player::PlaybackRequest offlinePlaybackRequest(const OfflineItem& record, const std::optional<QUrl>& dialogSubtitle,
                                               const std::optional<QUrl>& infoSubtitle,
                                               const std::optional<QUrl>& subtitle, const QUrl& video) {
    player::PlaybackRequest request;
    request.movieId = offline::metaString(record, QStringLiteral("movieId"));
    request.episodeId = record.episodeId;
    request.sourceId = record.sourceId;
    request.kind = player::SourceKind::mkv;
    request.url = video.toString();
    request.subtitleUrl = textOf(subtitle);
    request.dialogSubtitleUrl = textOf(dialogSubtitle);
    request.infoSubtitleUrl = textOf(infoSubtitle);
    request.title = offline::movieTitleOf(record);
    request.episodeTitle = offline::episodeTitleOf(record);
    request.resumeSec = offline::resumeSecOf(record);
    // Whole seconds only, rounded down: 12.9 becomes 12.
    request.skipIntroSec = int(std::floor(offline::metaDouble(record, QStringLiteral("skipIntroSec"))));
    request.variant = offline::metaString(record, QStringLiteral("variant"));
    return request;
}

OfflinePlayer::OfflinePlayer(OfflinePlayerServices services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {}

OfflinePlayer::~OfflinePlayer() {
    // Disconnected first, so that events the engine sends while it is disposed do not reach a
    // half-destroyed player. Nothing is counted or saved here; that is the work of close().
    disconnect(subscription_);
    if (active()) runDetached(release(std::exchange(playback_, std::nullopt), std::move(engine_)));
}

void OfflinePlayer::close() {
    if (life_.isDisposed()) return;
    // Disposing life_ first makes the coroutines still waiting give up at their next check instead
    // of working on cleared fields.
    life_.dispose();
    if (recordId_) {
        // Time and position go out before stopInternally(), which clears the owner, the record id
        // and the uncounted milliseconds. The position is saved directly because save() checks
        // life_ between its two writes.
        runDetached(recordPlayed(true));
        runDetached(savePosition(services_.service, *recordId_, durationSec_, positionSec_));
    }
    runDetached(stopInternally());
}

QCoro::Task<> OfflinePlayer::play(OfflineItem record) {
    const AliveToken alive = life_.alive();
    co_await stop();
    if (!alive) throw OfflinePlayException(kCannotStartPlayer);
    const QString id = OfflineItem::makeId(record.episodeId, record.sourceId);
    std::optional<offline::OfflinePlayback> playback;
    std::optional<QString> openFailure;
    try {
        playback = co_await services_.manager->openForPlayback(id);
    } catch (const offline::OfflineOpenException& failure) {
        openFailure = failure.message();
    } catch (...) {
        openFailure = kCannotOpenFile;
    }
    if (openFailure) throw OfflinePlayException(*openFailure);
    // Closed while the files were opening: the playback is still a local that close() could not
    // see, so it is released here.
    if (!alive) {
        runDetached(release(std::move(playback), nullptr));
        throw OfflinePlayException(kCannotStartPlayer);
    }

    const player::PlaybackRequest request =
        offlinePlaybackRequest(record, playback->dialogSubtitleUrl(), playback->infoSubtitleUrl(),
                               playback->subtitleUrl(), playback->videoUrl());
    bool opened = false;
    try {
        // The fields are filled before the engine is connected, so its first event already finds
        // the record, its owner and the resume position in place.
        playback_ = std::move(playback);
        engine_ = services_.makeEngine();
        recordId_ = id;
        episodeId_ = record.episodeId;
        const QString owner = offline::ownerOf(record);
        // An empty owner becomes none, which flushIfOnline takes as the signed-in user.
        owner_ = owner.isEmpty() ? std::nullopt : std::optional(owner);
        positionSec_ = offline::resumeSecOf(record);
        durationSec_ = offline::metaDouble(record, QStringLiteral("durationSec"));
        state_ = PlayerState::opening;
        // Counting starts from zero for this record; the run itself begins with the first change
        // to playing.
        playingSince_.reset();
        playingSincePositionSec_.reset();
        unreportedMs_ = 0;
        emit openRecordChanged();
        subscription_ = connect(engine_.get(), &player::PlayerEngine::event, this, &OfflinePlayer::onEvent);
        player::PlayerEngine* engine = engine_.get();
        co_await engine->open(request);
        opened = true;
    } catch (...) {
    }
    if (!alive) throw OfflinePlayException(kCannotStartPlayer);  // closed meanwhile, which released the engine
    // Handled after the catch block because stop() must be awaited, and co_await is not allowed
    // inside a handler.
    if (!opened) {
        co_await stop();
        throw OfflinePlayException(kCannotStartPlayer);
    }
}

QCoro::Task<> OfflinePlayer::stop() {
    const AliveToken alive = life_.alive();
    const bool wasActive = active();
    // Copied now, since stopInternally() clears owner_ before the flush needs it.
    const std::optional<QString> owner = owner_;
    if (wasActive) co_await recordPlayed(true);
    if (!alive) co_return;
    co_await stopInternally();
    // An idle player sends nothing, so the stop() at the head of a first play() costs no network
    // call.
    if (wasActive && alive) co_await flushIfOnline(owner);
}

QCoro::Task<> OfflinePlayer::deleteRecord(DownloadsService& service, QString recordId) {
    if (recordId_ == recordId) co_await stop();
    co_await service.deleteItem(recordId);
}

void OfflinePlayer::onEvent(const player::PlayerEvent& event) {
    const QDateTime now = services_.clock->nowUtc();
    if (const auto* position = std::get_if<player::PlayerPosition>(&event)) {
        if (state_ == PlayerState::playing) {
            // The stretch since the last report is counted and a new one started at once, so no
            // moment is counted twice. With a run begun at 10.0 s on the clock, a report at 10.5 s
            // adds 500 ms even when the position moved a full second at double speed.
            countPlayedUpTo(position->positionSec);
            startRun(position->positionSec);
        }
        positionSec_ = position->positionSec;
        // A report without a duration leaves the one read from the record in place.
        if (position->durationSec > 0) durationSec_ = position->durationSec;
        // lastSave_ begins at the epoch, so a new player's first position report saves at once.
        // After that a report 14 s later is passed over and one 15 s later saves.
        if (lastSave_.msecsTo(now) >= std::chrono::milliseconds(kSaveInterval).count()) {
            // Set before the save starts, so that reports arriving while it waits do not start
            // another.
            lastSave_ = now;
            runDetached(save());
        }
    } else if (const auto* changed = std::get_if<player::PlayerStateChanged>(&event)) {
        const bool nowPlaying = changed->state == PlayerState::playing;
        const bool wasPlaying = state_ == PlayerState::playing;
        // A repeated playing event must not restart the run, or the time since its start would be
        // lost.
        if (nowPlaying && !wasPlaying) startRun(positionSec_);
        // Counted while state_ still says playing, because the position fallback in
        // countPlayedUpTo() requires that state.
        if (!nowPlaying && wasPlaying) {
            countPlayedUpTo(positionSec_);
            endRun();
        }
        state_ = changed->state;
        if (changed->state == PlayerState::ended && durationSec_ > 0) {
            // The last position report may fall short of the end; the duration is stored so that
            // the record stands at its very end.
            positionSec_ = durationSec_;
            runDetached(save());
        }
    } else if (const auto* closed = std::get_if<player::PlayerClosed>(&event)) {
        // A close without a position keeps the last one reported, so the saved place is not
        // overwritten with zero.
        if (closed->positionSec > 0) {
            if (state_ == PlayerState::playing) {
                countPlayedUpTo(closed->positionSec);
                startRun(closed->positionSec);
            }
            positionSec_ = closed->positionSec;
        }
        if (closed->durationSec > 0) durationSec_ = closed->durationSec;
        runDetached(finish());
    }
}

void OfflinePlayer::startRun(double positionSec) {
    playingSince_ = services_.clock->nowUtc();
    playingSincePositionSec_ = positionSec;
}

void OfflinePlayer::endRun() {
    playingSince_.reset();
    playingSincePositionSec_.reset();
}

// Wall time is what counts; the position step stands in only when the wall clock did not move.
void OfflinePlayer::countPlayedUpTo(double positionSec) {
    // Zero without a run, and zero or negative when the clock stood still or was set back; both
    // cases go on to the position step.
    const qint64 wallMs = playingSince_ ? playingSince_->msecsTo(services_.clock->nowUtc()) : 0;
    if (wallMs > 0) {
        unreportedMs_ += wallMs;
        return;
    }
    if (state_ != PlayerState::playing || !playingSincePositionSec_) return;
    const double delta = positionSec - *playingSincePositionSec_;
    // A step from 100.0 to 100.5 adds 500 ms. Steps backwards or above kLongestPositionStepSec are
    // taken as jumps and add nothing.
    if (delta > 0 && delta <= kLongestPositionStepSec) unreportedMs_ += qint64(std::llround(delta * 1000));
}

QCoro::Task<> OfflinePlayer::recordPlayed(bool finishing) {
    if (state_ == PlayerState::playing) {
        countPlayedUpTo(positionSec_);
        if (finishing)
            endRun();
        else
            startRun(positionSec_);
    }
    // With 15400 ms gathered, 15 s go to the ledger and 400 ms stay for the next call. The seconds
    // are taken off before the wait, so an overlapping call cannot report them again.
    const qint64 whole = unreportedMs_ / 1000;
    if (whole <= 0) co_return;
    unreportedMs_ %= 1000;
    QCoro::Task<> adding = addToLedger(services_.ledger, whole, owner_);
    co_await std::move(adding);
}

QCoro::Task<> OfflinePlayer::save() {
    if (!recordId_) co_return;
    const AliveToken alive = life_.alive();
    // Copied before the wait, during which stopInternally() may clear recordId_.
    const QString id = *recordId_;
    co_await recordPlayed(false);
    if (!alive) co_return;
    QCoro::Task<> saving = savePosition(services_.service, id, durationSec_, positionSec_);
    co_await std::move(saving);
}

QCoro::Task<> OfflinePlayer::finish() {
    const AliveToken alive = life_.alive();
    co_await recordPlayed(true);
    if (!alive) co_return;
    co_await save();
    if (!alive) co_return;
    // Copied before the release: stopInternally() clears the episode and the owner, and a later
    // play() overwrites the position and duration.
    const std::optional<QString> episodeId = episodeId_;
    const double positionSec = positionSec_;
    const double durationSec = durationSec_;
    const std::optional<QString> owner = owner_;
    co_await stopInternally();
    if (!alive) co_return;
    // Both numbers are cast to qint64 below, which is undefined for infinity and NaN, hence the
    // finite checks.
    if (episodeId && services_.canUseNet() && positionSec > 0 && std::isfinite(positionSec) &&
        std::isfinite(durationSec)) {
        try {
            co_await services_.reportProgress(*episodeId, qint64(std::floor(positionSec)), qint64(std::floor(durationSec)));
        } catch (...) {
        }
    }
    if (alive) co_await flushIfOnline(owner);
}

QCoro::Task<> OfflinePlayer::stopInternally() {
    // Both are moved into locals before anything waits, so a second call finds nothing left to
    // release and a new play() can fill the fields while the old engine is still closing.
    std::optional<offline::OfflinePlayback> playback = std::exchange(playback_, std::nullopt);
    std::unique_ptr<player::PlayerEngine> engine = std::move(engine_);
    // Cut before the engine is disposed, so that a close event from it cannot start finish() for a
    // record already let go.
    disconnect(subscription_);
    const bool hadRecord = recordId_.has_value();
    recordId_.reset();
    episodeId_.reset();
    owner_.reset();
    endRun();
    unreportedMs_ = 0;
    state_ = PlayerState::opening;
    // Emitted after the id is cleared, so that a slot reading openRecordId() gets none.
    if (hadRecord) emit openRecordChanged();
    co_await release(std::move(playback), std::move(engine));
}

QCoro::Task<> OfflinePlayer::flushIfOnline(std::optional<QString> owner) {
    if (!services_.canUseNet()) co_return;
    try {
        co_await services_.flushIfOnline(std::move(owner));
    } catch (...) {
    }
}

}  // namespace tavirelo::downloads
