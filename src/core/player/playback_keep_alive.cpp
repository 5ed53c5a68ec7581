// What keeps a playing session's stream alive: watched time, heartbeats, progress, link refresh, the
// take-over push and the statistics sent at the end.

#include "core/player/playback_session.h"

#include "core/realtime/play_taken_over.h"

#include <algorithm>
#include <cmath>

namespace tavirelo::player {

namespace {

constexpr std::chrono::seconds kProgressPeriod{15};
// The most one heartbeat reports; what lies above it waits for later beats.
constexpr qint64 kMaxBeatSec = 45;
constexpr qint64 kRefreshAheadMs = 120'000;
constexpr qint64 kLinkErrorWindowMs = 120'000;
// Three expired links within the window are each answered with a refresh; the fourth ends the
// session.
constexpr qsizetype kLinkErrorsTolerated = 3;
constexpr double kMaxProgressSec = 86400;

// Seconds as the service takes them: within 0 … one day, 0 for a value that is not a number.
double progressSeconds(double value) {
    return std::isfinite(value) ? std::clamp(value, 0.0, kMaxProgressSec) : 0.0;
}

// After one of these codes a link refresh leaves the session running and is tried again; any other
// failure code ends it.
bool isPassingFailure(const QString& code) {
    return code == u"NETWORK" || code == u"TIMEOUT" || code == u"RATE_LIMITED";
}

}  // namespace

// False without a grant, for an unsigned link and for one without an expiry. A link that expires
// at 1,000,000 ms counts as expiring from 880,000 ms on.
bool PlaybackSession::linkExpiresSoon() const {
    return grant_ && grant_->isSigned && grant_->expiresAt &&
           setup_.clock.nowMs() + kRefreshAheadMs >= grant_->expiresAt->toMSecsSinceEpoch();
}

// Watched time runs only in the playing state, so buffering closes the stretch. The progress timer
// is less strict: it lives on through buffering and stops at a pause or the end, where the
// position is saved at once.
void PlaybackSession::followState(PlayerState state) {
    const PlayerState previous = std::exchange(playerState_, state);
    if (state == PlayerState::playing && previous != PlayerState::playing)
        playingSinceMs_ = setup_.clock.nowMs();
    else if (state != PlayerState::playing && previous == PlayerState::playing)
        countWatched(false);

    if (state == PlayerState::playing && !progressTimer_) {
        progressTimer_ = setup_.clock.periodic(kProgressPeriod, this, [this] { detach(saveProgress(false), "progress"); });
    } else if (state == PlayerState::paused || state == PlayerState::ended) {
        cancel(progressTimer_);
        detach(saveProgress(true), "progress");
    }
}

// Closes the stretch since playingSinceMs_ and adds it to both counters: the total for the
// statistics and the unsent part for the heartbeats. With `keepGoing` a new stretch starts at the
// same instant, so no time is lost or counted twice. A clock that has not moved forward adds
// nothing.
void PlaybackSession::countWatched(bool keepGoing) {
    const qint64 now = setup_.clock.nowMs();
    if (playingSinceMs_ && now > *playingSinceMs_) {
        const qint64 stretch = now - *playingSinceMs_;
        watchedTotalMs_ += stretch;
        watchedUnsentMs_ += stretch;
    }
    playingSinceMs_ = keepGoing ? std::optional<qint64>(now) : std::nullopt;
}

QCoro::Task<> PlaybackSession::heartbeat() {
    if (!isActive())
        co_return;
    const AliveToken alive = life_.alive();
    // Detached, so that the beat does not wait for the new link.
    if (refreshNeeded_ || linkExpiresSoon())
        detach(refreshLink(), "link refresh");
    if (playerState_ == PlayerState::playing)
        countWatched(true);
    // Only whole seconds leave the counter: of 47,800 ms unsent, 45 seconds go out and 2,800 ms
    // stay. They are taken off before the request is awaited, so a beat that starts meanwhile does
    // not report them again.
    const qint64 seconds = std::clamp<qint64>(watchedUnsentMs_ / 1000, 0, kMaxBeatSec);
    watchedUnsentMs_ -= seconds * 1000;
    const QJsonObject body{{QStringLiteral("playedSec"), seconds}};
    network::ApiClient& api = api_;
    QJsonObject answer;
    try {
        answer = co_await api.post(kHeartbeatPath, body);
    } catch (const network::ApiException&) {
        // The seconds go out with the next beat.
        if (alive)
            watchedUnsentMs_ += seconds * 1000;
        co_return;
    }
    // Only an explicit false ends the session; an answer without "ok" does not.
    if (alive && answer.value(u"ok") == QJsonValue(false))
        co_await kick(SessionEndReason::takenOver, kTakenOverMessage);
}

// Without `force` a position equal to the last one saved is not sent again. `force` is for pauses
// and ends, where the save must go out even if the timer has just sent the same position.
QCoro::Task<> PlaybackSession::saveProgress(bool force) {
    const double position = progressSeconds(positionSec_);
    // Until the engine has reported a duration, the one of the granted source stands in.
    const double duration = progressSeconds(durationSec_ > 0 ? durationSec_ : grant_ ? grant_->source.durationSec : 0);
    if (position == 0 && duration == 0)
        co_return;
    if (!force && lastSavedPosition_ == position)
        co_return;
    lastSavedPosition_ = position;
    const QJsonObject body{{QStringLiteral("episodeId"), setup_.target.episodeId},
                           {QStringLiteral("positionSec"), qint64(std::floor(position))},
                           {QStringLiteral("durationSec"), qint64(std::floor(duration))}};
    co_await sendQuietly(api_.put(kProgressPath, body), "progress");
}

// Callers that arrive while a refresh is under way share it and its result, so one play request
// serves them all. The local `flight` keeps the result readable after runRefresh has cleared
// refresh_, and no member is touched after the wait.
QCoro::Task<bool> PlaybackSession::refreshLink() {
    std::shared_ptr<RefreshFlight> flight = refresh_;
    if (!flight) {
        flight = std::make_shared<RefreshFlight>();
        refresh_ = flight;
        detach(runRefresh(flight), "link refresh");
    }
    co_await flight->done.wait();
    co_return flight->playing;
}

QCoro::Task<> PlaybackSession::runRefresh(std::shared_ptr<RefreshFlight> flight) {
    const AliveToken alive = life_.alive();
    try {
        flight->playing = co_await refreshOnce();
    } catch (...) {
        printFailure("link refresh", std::current_exception());
    }
    // Cleared before the latch opens, so that a waiter who asks again starts a new refresh instead
    // of joining the finished one.
    if (alive && refresh_ == flight)
        refresh_.reset();
    // Reached after a failure too; otherwise the waiters would hang.
    flight->done.open();
}

// Asks for a new grant of the same source and gives the engine its address at the current
// position. True means the session plays on with the new grant. A passing failure keeps the old
// grant, and any other refusal ends the session.
QCoro::Task<bool> PlaybackSession::refreshOnce() {
    if (!grant_ || !isActive())
        co_return false;
    const AliveToken alive = life_.alive();
    const PlayStartResult result = co_await requestPlay(grant_->source.id, std::nullopt);
    if (!alive || !isActive())
        co_return false;
    if (const auto* granted = std::get_if<PlayStartOk>(&result)) {
        // The grant and the mirror must be in place before onActiveMirror below, which reads both.
        grant_ = granted->grant;
        adoptMirrors(granted->grant, true);
        refreshNeeded_ = false;
        if (engine_)
            co_await engine_->replaceUrl(onActiveMirror(granted->grant.url), positionSec_);
        co_return true;
    }
    if (const auto* failed = std::get_if<PlayStartFailed>(&result)) {
        if (isPassingFailure(failed->code)) {
            refreshNeeded_ = true;  // the next heartbeat tries again
            co_return false;
        }
        co_await kick(SessionEndReason::failed, failed->message);
    } else if (const auto* vip = std::get_if<PlayStartVipRequired>(&result)) {
        co_await kick(SessionEndReason::vipRequired, vip->message);
    } else {
        co_await kick(SessionEndReason::takenOver, kTakenOverMessage);
    }
    co_return false;
}

QCoro::Task<> PlaybackSession::afterExpiredLink() {
    const qint64 now = setup_.clock.nowMs();
    linkErrorTimesMs_.removeIf([now](qint64 at) { return now - at > kLinkErrorWindowMs; });
    // Judged before this error is added, so the list holds only the earlier ones. An error exactly
    // 120,000 ms old still counts.
    const bool tooOften = linkErrorTimesMs_.size() >= kLinkErrorsTolerated;
    linkErrorTimesMs_.append(now);
    if (tooOften)
        co_await kick(SessionEndReason::failed, kLinkFailedMessage);
    else
        co_await refreshLink();
}

// True when this push made the session stop; false when it was no longer active or the device ids
// gave no reason to.
QCoro::Task<bool> PlaybackSession::onPlayTakenOver(std::optional<QString> stoppedDeviceRowId,
                                                   std::optional<QString> byDeviceRowId,
                                                   std::optional<QString> currentDeviceRowId) {
    if (!isActive() || !realtime::shouldStopForTakeOver(stoppedDeviceRowId, byDeviceRowId, currentDeviceRowId))
        co_return false;
    co_await kick(SessionEndReason::takenOver, kTakenOverMessage);
    co_return true;
}

// finishSequence builds this after closing the last watched stretch, so the total is complete.
// Values are clamped to fixed limits before they go out.
QJsonObject PlaybackSession::statistics() const {
    QJsonObject body{{QStringLiteral("episodeId"), setup_.target.episodeId}};
    if (grant_)
        body.insert(QStringLiteral("sourceId"), grant_->source.id);
    body.insert(QStringLiteral("deviceType"), layout::deviceKindWireName(setup_.deviceKind));
    double meanKbps = 0;
    // Dividing inside the loop leaves the mean at 0 without samples, with no division by zero.
    // Samples of 4,000 and 6,000 kbps give 5,000, sent as 5 Mbps.
    for (double kbps : throughputKbps_)
        meanKbps += kbps / double(throughputKbps_.size());
    body.insert(QStringLiteral("avgMbps"), std::clamp(meanKbps / 1000, 0.0, 10000.0));
    body.insert(QStringLiteral("stallCount"), std::clamp(stallCount_, 0, 1000));
    body.insert(QStringLiteral("waitMs"), std::clamp<qint64>(waitMs_, 0, 86'400'000));
    body.insert(QStringLiteral("watchedSec"), std::clamp<qint64>(watchedTotalMs_ / 1000, 0, 86400));
    body.insert(QStringLiteral("network"), networkKey());
    return body;
}

// A missing or failing callback, like any name outside the three below, is reported as "other", so
// the statistics still go out.
QString PlaybackSession::networkKey() const {
    QString name;
    try {
        if (setup_.networkName)
            name = setup_.networkName();
    } catch (...) {
        printFailure("network name", std::current_exception());
    }
    const bool reported = name == u"wifi" || name == u"ethernet" || name == u"cellular";
    return reported ? name : QStringLiteral("other");
}

}  // namespace tavirelo::player
