/*
 * Carries one episode from the play request to the end of its session. start obtains a grant, lets
 * the caller's hook and the mirror probe look at it, and hands it to open, which connects the
 * engine's events and starts the heartbeat. From then on handleEvent turns those events into
 * positions, counters, mirror switches or an end. The end of an opened session runs through
 * finish, which sends the last requests once. Coroutines here can outlive the session, so they
 * copy what they need before a wait and test an AliveToken before they touch a member again.
 */
#include "core/player/playback_session.h"

#include "core/player/variant_selection.h"

#include <QtCore/QTimer>

#include <cmath>

namespace tavirelo::player {

// The first reason stands and later calls change nothing. It is stored before the latch opens,
// because ended() reads it as soon as it wakes.
void PlaybackSession::End::complete(SessionEndReason why) {
    if (reason)
        return;
    reason = why;
    latch.open();
}

// `setup.api` is dereferenced here and must not be null. The engine may be: each use of engine_
// tests it first.
PlaybackSession::PlaybackSession(PlaybackSessionSetup setup, QObject* parent)
    : QObject(parent), api_(*setup.api), setup_(std::move(setup)), engine_(setup_.engine) {
    if (setup_.openSessions)
        setup_.openSessions->add(this);
}

PlaybackSession::~PlaybackSession() {
    // Whoever waits for the end of a session destroyed without closing learns it at the next turn of the
    // event loop; a finishing sequence under way completes it on its own. An opened stream stops at the
    // service all the same, or it would keep the account's stream for another device until it times out.
    if (!finishing_) {
        if (opened_)
            detach(sendStop(api_), "stop heartbeat");
        end_->reason = SessionEndReason::closed;
        // The lambda holds the End and not the session, so the latch still exists when the timer
        // fires.
        QTimer::singleShot(0, [end = end_] { end->latch.open(); });
    }
}

// A session plays once. After a refused start all three flags are false again, which lets the
// caller retry or take the stream over.
void PlaybackSession::refuseUnlessNew() const {
    if (requesting_ || opened_ || finishing_)
        throw PlaybackStateError(kStartedMessage);
}

// Asks for a grant, passes it through `beforeOpen` and opens the engine. The hook may change the
// grant, decline it by returning nothing, or throw. Whichever way a granted start is abandoned, a
// stop is sent to the service.
QCoro::Task<PlayStartResult> PlaybackSession::start(BeforeOpen beforeOpen, std::optional<SourceKind> preferKind,
                                                    std::optional<QString> sourceId) {
    refuseUnlessNew();
    // Kept so that takeOverAndPlay can repeat this start with the same arguments.
    saved_ = StartArguments{beforeOpen, preferKind, sourceId};
    // Local copies for use after the waits below, when the session may no longer exist.
    const AliveToken alive = life_.alive();
    const std::shared_ptr<End> end = end_;
    network::ApiClient& api = api_;
    requesting_ = true;
    const PlayStartResult result = co_await requestPlay(sourceId, preferKind);
    const auto* granted = std::get_if<PlayStartOk>(&result);
    if (!alive) {
        // The grant opened a stream at the service that nothing will play.
        if (granted)
            co_await sendStop(api);
        co_return PlayStartCancelled{};
    }
    requesting_ = false;
    // Refused: requesting_ is already false, so the session counts as new again.
    if (!granted)
        co_return result;

    std::optional<PlayGrant> grant = granted->grant;
    // The probe runs beside the hook.
    QCoro::Task<std::optional<PlayMirror>> probing = probeStartMirror(*grant);
    if (beforeOpen && !finishing_) {
        // A catch block cannot contain co_await, so the exception is kept until the stop has been
        // sent and is then thrown on to the caller.
        std::exception_ptr hookFailure;
        try {
            grant = co_await beforeOpen(*grant);
        } catch (...) {
            hookFailure = std::current_exception();
        }
        if (!alive || hookFailure) {
            co_await sendStop(api);
            if (hookFailure)
                std::rethrow_exception(hookFailure);
            co_return PlayStartCancelled{};
        }
    }
    if (grant && !finishing_) {
        const std::optional<PlayMirror> probed = co_await probing;
        if (!alive) {
            co_await sendStop(api);
            co_return PlayStartCancelled{};
        }
        // The hook may have returned a grant with other mirrors, so the probed one is looked up by
        // id in the final grant. Without a match no start mirror is set.
        startMirror_.reset();
        for (const PlayMirror& mirror : grant->mirrors) {
            if (probed && mirror.id == probed->id)
                startMirror_ = mirror;
        }
    }
    if (!grant || finishing_) {
        // Declined, or closed while the grant was on its way: the stream it opened at the service stops, and
        // no timer or subscription starts.
        finishing_ = true;
        co_await sendStop(api);
        end->complete(SessionEndReason::closed);
        co_return PlayStartCancelled{};
    }
    co_await open(*grant);
    co_return PlayStartOk{*grant};
}

// Sends the play request and turns the service's refusals into results, so callers handle them as
// values. An answer that does not parse as a grant becomes a failure too. start, refreshOnce and
// switchSource share it.
QCoro::Task<PlayStartResult> PlaybackSession::requestPlay(std::optional<QString> sourceId,
                                                          std::optional<SourceKind> preferKind) {
    const AliveToken alive = life_.alive();
    const std::optional<QString> prefer = co_await preferredMirror();
    if (!alive)
        co_return PlayStartCancelled{};
    // switchedForFullServer compares this with the active mirror to tell whether this device asked
    // for it.
    preferredMirrorSent_ = prefer;
    QJsonObject body{{QStringLiteral("episodeId"), setup_.target.episodeId}};
    if (sourceId)
        body.insert(QStringLiteral("sourceId"), *sourceId);
    if (preferKind)
        body.insert(QStringLiteral("preferKind"), sourceKindName(*preferKind));
    body.insert(QStringLiteral("caps"), setup_.caps.toApiJson());
    if (prefer)
        body.insert(QStringLiteral("prefer"), *prefer);
    network::ApiClient& api = api_;
    try {
        const QJsonObject answer = co_await api.post(kPlayPath, body);
        if (const std::optional<PlayGrant> grant = PlayGrant::fromJson(answer))
            co_return PlayStartOk{*grant};
        co_return playStartFailure(network::ApiException::badResponse());
    } catch (const network::ApiException& refusal) {
        co_return playStartRefusal(refusal);
    }
}

// Subscribes to the engine before opening it, so that its first events are not missed. The
// heartbeat period comes from the grant.
QCoro::Task<> PlaybackSession::open(PlayGrant grant) {
    grant_ = grant;
    adoptMirrors(grant, false);
    opened_ = true;
    const PlaybackTarget& target = setup_.target;
    // The later of the resume point and the end of the intro: with an intro of 90 seconds, a
    // resume at 30 starts at 90 and one at 200 stays at 200.
    double position = grant.resumeSec;
    if (target.skipIntro && target.skipIntroSec > 0 && position < target.skipIntroSec)
        position = target.skipIntroSec;
    positionSec_ = position;
    if (engine_)
        events_ = connect(engine_, &PlayerEngine::event, this, &PlaybackSession::handleEvent);
    heartbeatTimer_ = setup_.clock.periodic(std::chrono::seconds(grant.heartbeatSec), this,
                                            [this] { detach(heartbeat(), "heartbeat"); });
    co_await openEngine(std::move(grant), position);
}

// True once the engine has taken the request; false if the session ended during the preparation or
// has no engine.
QCoro::Task<bool> PlaybackSession::openEngine(PlayGrant grant, double positionSec) {
    const AliveToken alive = life_.alive();
    const PlaybackRequest request = co_await prepared(requestFor(grant, positionSec));
    if (!alive || !isActive() || !engine_)
        co_return false;
    // checkMirror measures the opening wait from here, so the time spent preparing the request
    // does not count against the mirror.
    openedAtMs_ = setup_.clock.nowMs();
    co_await engine_->open(request);
    co_return true;
}

// Builds what the engine needs from the grant, the target and the variant menu, then moves its
// addresses to the chosen mirror.
PlaybackRequest PlaybackSession::requestFor(const PlayGrant& grant, double positionSec) const {
    const PlaybackTarget& target = setup_.target;
    const VariantMenu menu = setup_.variantMenu ? setup_.variantMenu(grant) : VariantMenu{};
    PlaybackRequest request = playbackRequestOf(grant, target, setup_.headers);
    // Whole seconds, rounded down: 75.9 resumes at 75, so nothing is skipped.
    request.resumeSec = int(std::floor(positionSec));
    request.preferredAudio = target.preferredAudio;
    request.nextEpisodeTitle = target.nextEpisodeTitle;
    request.autoplayNext = target.autoplayNext;
    request.variants = menu.options;
    request.selectedVariantId = menu.selectedId;
    request.videoRange = grant.source.video ? grant.source.video->range : QString();
    request.dvProfile = grant.source.video ? grant.source.video->dvProfile : std::nullopt;
    request.thumbnails = grant.thumbnails;
    request.episodes = target.episodes;
    request.mirrors = grant.mirrors;
    // The start mirror matters when adoptMirrors has set none, as without a switcher. It is used
    // only if this grant lists it.
    std::optional<PlayMirror> mirror = activeMirror_;
    if (!mirror && startMirror_ && grant.mirrors.contains(*startMirror_))
        mirror = startMirror_;
    return mirror ? retargetPlaybackRequest(request, *mirror) : request;
}

// Preparation is optional: if it fails, the failure is printed and the request goes to the engine
// as it was.
QCoro::Task<PlaybackRequest> PlaybackSession::prepared(PlaybackRequest request) const {
    // A copy: the coroutine it starts may outlive the session.
    const auto prepare = setup_.prepareRequest;
    if (!prepare)
        co_return request;
    try {
        co_return co_await prepare(request);
    } catch (...) {
        printFailure("request preparation", std::current_exception());
    }
    co_return request;
}

// Asks the service to stop the other device, then repeats the saved start. A take-over that fails
// is returned as a start failure and leaves the session new.
QCoro::Task<PlayStartResult> PlaybackSession::takeOverAndPlay(OtherDevice otherDevice) {
    refuseUnlessNew();
    const AliveToken alive = life_.alive();
    network::ApiClient& api = api_;
    const QString episodeId = setup_.target.episodeId;
    std::optional<QString> deviceRowId = otherDevice.id;
    std::optional<network::ApiException> refusal;
    // Keeps another start out while the take-over runs. It has to be false again before start is
    // called below, which would otherwise refuse.
    requesting_ = true;
    // Runs twice at most: the second round follows only from an unknown device, and by then no
    // device is named.
    for (;;) {
        QJsonObject body{{QStringLiteral("episodeId"), episodeId}};
        if (deviceRowId)
            body.insert(QStringLiteral("deviceRowId"), *deviceRowId);
        refusal.reset();
        try {
            co_await api.post(kTakeOverPath, body);
        } catch (const network::ApiException& failure) {
            refusal = failure;
        }
        // The named device stopped meanwhile: take the stream over from whichever device holds it.
        if (!refusal || refusal->code() != u"DEVICE_NOT_FOUND" || !deviceRowId)
            break;
        deviceRowId.reset();
    }
    if (!alive)
        co_return PlayStartCancelled{};
    requesting_ = false;
    // SAME_DEVICE means no other device has to stop, so the start goes ahead.
    if (refusal && refusal->code() != u"SAME_DEVICE")
        co_return playStartFailure(*refusal);
    if (finishing_)
        co_return PlayStartCancelled{};
    const StartArguments saved = saved_;
    co_return co_await start(saved.beforeOpen, saved.preferKind, saved.sourceId);
}

// Changes the source of a running session and throws if nothing plays. A plain failure comes back
// to the caller while the old source plays on; a VIP refusal or too many streams ends the session.
QCoro::Task<PlayStartResult> PlaybackSession::switchSource(QString sourceId) {
    if (!grant_ || !isActive())
        throw PlaybackStateError(kNotPlayingMessage);
    const AliveToken alive = life_.alive();
    const PlayStartResult result = co_await requestPlay(sourceId, std::nullopt);
    if (!alive || !isActive())
        co_return result;
    if (const auto* granted = std::get_if<PlayStartOk>(&result)) {
        // Read before grant_ and the mirror change, since onActiveMirror would otherwise work with
        // the new ones.
        const SourceKind oldKind = grant_->source.kind;
        const std::optional<QString> oldSubtitle = onActiveMirror(grant_->subtitleUrl);
        grant_ = granted->grant;
        adoptMirrors(granted->grant, true);
        // A later repeat of the start then asks for this source.
        saved_.sourceId = sourceId;
        refreshNeeded_ = false;
        // Swapping the address alone is enough only if the kind and the subtitle address stay the
        // same; otherwise the engine gets a whole new request. The subtitles are compared as
        // addressed on the active mirror, so a change of mirror also leads to a reopen.
        const bool inPlace = !setup_.reopenOnSourceSwitch && granted->grant.source.kind == oldKind &&
                             onActiveMirror(granted->grant.subtitleUrl) == oldSubtitle;
        if (!inPlace)
            co_await openEngine(granted->grant, positionSec_);
        else if (engine_)
            co_await engine_->replaceUrl(onActiveMirror(granted->grant.url), positionSec_);
    } else if (const auto* vip = std::get_if<PlayStartVipRequired>(&result)) {
        co_await kick(SessionEndReason::vipRequired, vip->message);
    } else if (std::holds_alternative<PlayStartTooManyStreams>(result)) {
        co_await kick(SessionEndReason::takenOver, kTakenOverMessage);
    }
    co_return result;
}

// Opens the engine again with the grant at hand, without asking the service for a new one.
QCoro::Task<> PlaybackSession::reopen() {
    if (!grant_ || !isActive())
        co_return;
    co_await openEngine(*grant_, positionSec_);
}

// Takes the engine's events while the session is active. Exceptions are printed here and do not
// travel back into the engine's signal.
void PlaybackSession::handleEvent(const PlayerEvent& event) {
    if (!isActive())
        return;
    // A callback of the watch screen may replace this session: nothing of it is touched after one.
    try {
        if (const auto* variant = std::get_if<PlayerVariantRequested>(&event)) {
            if (setup_.onVariantRequested)
                setup_.onVariantRequested(variant->sourceId);
        } else if (const auto* episode = std::get_if<PlayerEpisodeRequested>(&event)) {
            if (setup_.onEpisodeRequested)
                setup_.onEpisodeRequested(episode->episodeId);
        } else if (const auto* next = std::get_if<PlayerNextEpisodeRequested>(&event)) {
            if (setup_.onNextEpisodeRequested)
                setup_.onNextEpisodeRequested(next->automatic);
        } else if (const auto* closed = std::get_if<PlayerClosed>(&event)) {
            // Stored before finish, whose last progress save reads it. A duration of 0 does not
            // replace one already known.
            positionSec_ = closed->positionSec;
            if (closed->durationSec > 0)
                durationSec_ = closed->durationSec;
            detach(finish(SessionEndReason::closed), "close");
        } else if (const auto* error = std::get_if<PlayerError>(&event)) {
            // A full server is first answered with another mirror. Only if there is none do the
            // link and decoder checks below get the error.
            if (error->code == u"HTTP_503" && switchedForFullServer())
                return;
            if (error->linkExpired)
                detach(afterExpiredLink(), "expired link");
            else if (error->decoder && setup_.onDecodeError)
                setup_.onDecodeError();
        } else if (const auto* stats = std::get_if<PlayerStats>(&event)) {
            if (stats->kbps > 0)
                throughputKbps_.append(stats->kbps);
            // Assigned and not added up: the engine's latest counts replace the earlier ones.
            stallCount_ = stats->stallCount;
            waitMs_ = stats->waitMs;
            checkMirror(*stats);
        } else if (const auto* state = std::get_if<PlayerStateChanged>(&event)) {
            followState(state->state);
        } else if (const auto* position = std::get_if<PlayerPosition>(&event)) {
            positionSec_ = position->positionSec;
            if (position->durationSec > 0)
                durationSec_ = position->durationSec;
        }
    } catch (...) {
        printFailure("engine event", std::current_exception());
    }
}

// The first call starts the sequence with its reason; later calls only wait for it. The sequence
// is detached, so it goes on if the caller is dropped.
QCoro::Task<> PlaybackSession::finish(SessionEndReason reason) {
    const std::shared_ptr<End> end = end_;
    if (!finishing_) {
        finishing_ = true;
        detach(finishSequence(reason), "finish");
    }
    co_await end->latch.wait();
}

QCoro::Task<> PlaybackSession::finishSequence(SessionEndReason reason) {
    const AliveToken alive = life_.alive();
    const std::shared_ptr<End> end = end_;
    // Both timers stop first, so that no heartbeat or progress tick follows the stop request.
    cancel(heartbeatTimer_);
    cancel(progressTimer_);
    // The stretch still running has to be counted before statistics() reads the total.
    if (playerState_ == PlayerState::playing)
        countWatched(false);
    // The three last requests go side by side; none of their failures keeps the end from completing.
    QCoro::Task<> progress = saveProgress(true);
    QCoro::Task<> stop = sendStop(api_);
    QCoro::Task<> stats = sendQuietly(api_.post(kStatsPath, statistics()), "statistics");
    co_await progress;
    co_await stop;
    co_await stats;
    end->complete(reason);
    if (alive)
        disconnect(events_);
}

// Ends the session from the app's side and has the engine stop with `message`.
QCoro::Task<> PlaybackSession::kick(SessionEndReason reason, QString message) {
    if (!isActive())
        co_return;
    // Started before the engine stops, so a PlayerClosed event caused by that stop cannot replace
    // the reason.
    QCoro::Task<> ending = finish(reason);
    std::exception_ptr stopFailure;
    if (engine_) {
        try {
            co_await engine_->stop(message);
        } catch (...) {
            stopFailure = std::current_exception();
        }
    }
    // The end completes even if the engine failed to stop; only then is that failure thrown on.
    co_await ending;
    if (stopFailure)
        std::rethrow_exception(stopFailure);
}

// Ends the session at the caller's request and returns once the end is complete. A position passed
// in replaces the engine's last one and so becomes the one saved.
QCoro::Task<> PlaybackSession::close(std::optional<double> positionSec) {
    const std::shared_ptr<End> end = end_;
    if (positionSec && isActive())
        positionSec_ = *positionSec;
    if (opened_) {
        co_await finish(SessionEndReason::closed);
        co_return;
    }
    // Never opened: nothing plays, so nothing is sent (a start still waiting stops its stream itself).
    if (!finishing_) {
        finishing_ = true;
        end->complete(SessionEndReason::closed);
    }
    co_await end->latch.wait();
}

// Closes the session if nothing has ended it yet. With an end already under way it does not wait
// for it.
QCoro::Task<> PlaybackSession::dispose() {
    const AliveToken alive = life_.alive();
    if (!finishing_)
        co_await close();
    if (alive)
        disconnect(events_);
}

// May be called before or after the end. It holds the End itself, so the wait survives the
// session, and the reason is set wherever the latch is opened.
QCoro::Task<SessionEndReason> PlaybackSession::ended() const {
    const std::shared_ptr<End> end = end_;
    co_await end->latch.wait();
    co_return *end->reason;
}

// Takes the pointer by reference and clears it, so a second call does nothing and followState can
// see that it must create a new timer.
void PlaybackSession::cancel(Timer*& timer) {
    if (!timer)
        return;
    timer->stop();
    std::exchange(timer, nullptr)->dispose();
}

void PlaybackSession::printFailure(const char* step, const std::exception_ptr& failure) {
    qWarning().noquote() << "playback:" << step << "failed:" << describeError(failure);
}

// For requests whose outcome changes nothing: refusals from the service are dropped without a
// word, other failures are printed, and the caller sees neither.
QCoro::Task<> PlaybackSession::sendQuietly(QCoro::Task<QJsonObject> request, const char* step) {
    try {
        co_await request;
    } catch (const network::ApiException&) {
    } catch (...) {
        printFailure(step, std::current_exception());
    }
}

// Gets the client as an argument because callers use it after the session is gone, when api_ can
// no longer be read.
QCoro::Task<> PlaybackSession::sendStop(network::ApiClient& api) {
    const QJsonObject body{{QStringLiteral("stop"), true}};
    co_await sendQuietly(api.post(kHeartbeatPath, body), "stop heartbeat");
}

}  // namespace tavirelo::player
