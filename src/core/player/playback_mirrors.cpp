// The session's mirrors: the mirror it starts on, the addresses it hands the engine, and the switches when
// the mirror struggles, is full or the viewer asks.

#include "core/player/mirror_start_probe.h"
#include "core/player/playback_session.h"

namespace tavirelo::player {

namespace {

constexpr std::chrono::seconds kStartProbeLimit{5};
// A 503 of this mirror is never a reason to leave it.
const QString kKeptOnFullMirrorId = QStringLiteral("oracle");

std::optional<PlayMirror> mirrorWithId(const QList<PlayMirror>& mirrors, const QString& id) {
    for (const PlayMirror& mirror : mirrors) {
        if (mirror.id == id)
            return mirror;
    }
    return std::nullopt;
}

}  // namespace

// The mirror in use comes before the remembered one, so a refresh or source switch asks for the
// mirror already playing. A lookup that fails counts as no preference and does not hold up the
// play request.
QCoro::Task<std::optional<QString>> PlaybackSession::preferredMirror() const {
    if (activeMirror_)
        co_return QString(activeMirror_->id);
    const auto prefer = setup_.preferMirror;  // a copy: the session may go while it runs
    if (!prefer)
        co_return std::nullopt;
    try {
        const std::optional<QString> remembered = co_await prefer();
        if (remembered && !remembered->isEmpty())
            co_return remembered;
    } catch (...) {
        printFailure("preferred mirror", std::current_exception());
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<PlayMirror>> PlaybackSession::probeStartMirror(PlayGrant grant) const {
    // Copied before the wait, as is the timer reference; nothing of the session is used once the
    // probe has run.
    const auto pick = setup_.pickStartMirror;
    TimerFactory& timers = setup_.clock.timers();
    if (!pick || !shouldProbeMirrors(grant))
        co_return std::nullopt;
    // The outer optional tells whether the probe gave a result within the limit, the inner one
    // whether it chose a mirror. Both empty cases, and a failure, mean no choice.
    std::optional<std::optional<PlayMirror>> picked;
    try {
        picked = co_await network::resultWithin(pick(std::move(grant)), kStartProbeLimit, timers);
    } catch (...) {
        printFailure("mirror probe", std::current_exception());
    }
    co_return picked ? *picked : std::nullopt;
}

// Sets activeMirror_ for a new grant and tells the switcher. `refresh` is true when the session
// already plays and only its grant changes, false when it opens.
void PlaybackSession::adoptMirrors(const PlayGrant& grant, bool refresh) {
    MirrorSwitcher* switcher = setup_.mirrorSwitcher;
    if (!switcher)
        return;
    const qint64 now = setup_.clock.nowMs();
    // With fewer than two mirrors there is nothing to switch between. An empty activeMirror_ also
    // turns off checkMirror and leaves addresses as the service gave them.
    if (grant.mirrors.size() < 2) {
        activeMirror_.reset();
        switcher->startEpisode({}, std::nullopt, now);
        return;
    }
    std::optional<PlayMirror> choice;
    // A running session stays on its mirror if the new grant still lists it and the switcher has
    // not blocked it.
    if (refresh && activeMirror_) {
        choice = mirrorWithId(grant.mirrors, activeMirror_->id);
        if (choice && switcher->isBlocked(*choice, now))
            choice.reset();
    }
    if (!choice) {
        // The proposal is the probed mirror, else the one the grant's address points to, else the
        // first in the list; pickStart makes the choice from it.
        std::optional<PlayMirror> initial = startMirror_ ? mirrorWithId(grant.mirrors, startMirror_->id) : std::nullopt;
        if (!initial)
            initial = mirrorOfUrl(grant.url, grant.mirrors);
        choice = switcher->pickStart(grant.mirrors, initial.value_or(grant.mirrors.first()), now);
    }
    activeMirror_ = choice;
    // A refresh keeps the stall window, so stalls from before it still count against the mirror.
    if (refresh) {
        switcher->adopt(grant.mirrors, choice);
    } else {
        switcher->startEpisode(grant.mirrors, choice, now);
        stallWindow_.reset();
    }
}

// Returns the address unchanged while no mirror is active or no grant is held.
QString PlaybackSession::onActiveMirror(const QString& address) const {
    return activeMirror_ && grant_ ? retargetMirrorUrl(address, grant_->mirrors, *activeMirror_) : address;
}

std::optional<QString> PlaybackSession::onActiveMirror(const std::optional<QString>& address) const {
    return address ? std::optional(onActiveMirror(*address)) : std::nullopt;
}

void PlaybackSession::checkMirror(const PlayerStats& stats) {
    MirrorSwitcher* switcher = setup_.mirrorSwitcher;
    if (!switcher || !activeMirror_ || switchingMirror_)
        return;
    const qint64 now = setup_.clock.nowMs();
    // Fed before the state is looked at, so the window also takes in samples that arrive during a
    // pause.
    stallWindow_.add(now, stats.stallCount, stats.waitMs);
    if (playerState_ != PlayerState::playing && playerState_ != PlayerState::buffering &&
        playerState_ != PlayerState::opening)
        return;
    // An engine that is still opening may report no stall, so the time since the open counts as
    // waiting: opened at 10,000 ms and now at 18,000 ms makes 8,000 ms. The longer of the two
    // waits is judged.
    const qint64 openingWait = playerState_ == PlayerState::opening && openedAtMs_ ? now - *openedAtMs_ : 0;
    const qint64 wait = std::max(stallWindow_.ongoingWaitMs(), openingWait);
    if (const std::optional<PlayMirror> target = switcher->onNetwork(stallWindow_.stallsWithin(now), wait, now))
        detach(switchMirror(*target, MirrorSwitchReason::automatic), "mirror switch");
}

// True when a switch has been started, which tells handleEvent that the error is dealt with. On
// false the error goes on to its other branches.
bool PlaybackSession::switchedForFullServer() {
    MirrorSwitcher* switcher = setup_.mirrorSwitcher;
    if (!switcher || !grant_ || !activeMirror_ || grant_->mirrors.size() < 2 || switchingMirror_ ||
        activeMirror_->id == kKeptOnFullMirrorId)
        return false;
    // The service's own first choice is left only when this device asked for it.
    if (activeMirror_->id == grant_->mirrors.first().id && preferredMirrorSent_ != activeMirror_->id)
        return false;
    const std::optional<PlayMirror> target = switcher->onFull(setup_.clock.nowMs(), *activeMirror_);
    if (!target)
        return false;
    detach(switchMirror(*target, MirrorSwitchReason::full), "mirror switch");
    return true;
}

// The mirror a manual switch would go to now, or nothing when none is possible; it changes no
// state of the session itself.
std::optional<PlayMirror> PlaybackSession::manualMirrorTarget() const {
    if (!setup_.mirrorSwitcher || !activeMirror_ || !isActive())
        return std::nullopt;
    return setup_.mirrorSwitcher->manualTarget(setup_.clock.nowMs());
}

QCoro::Task<> PlaybackSession::switchMirrorManually() {
    if (const std::optional<PlayMirror> target = manualMirrorTarget())
        co_await switchMirror(*target, MirrorSwitchReason::manual);
}

// Moves playback to `target` by opening the engine again at the current position. Does nothing if
// the target is already active or another switch is running.
QCoro::Task<> PlaybackSession::switchMirror(PlayMirror target, MirrorSwitchReason reason) {
    MirrorSwitcher* switcher = setup_.mirrorSwitcher;
    if (!grant_ || !switcher || !activeMirror_ || !isActive() || target.id == activeMirror_->id || switchingMirror_)
        co_return;
    const AliveToken alive = life_.alive();
    // Blocks further switches until the engine has been opened. activeMirror_ changes before that,
    // because requestFor reads it to build the addresses.
    switchingMirror_ = true;
    activeMirror_ = target;
    switcher->switched(target, setup_.clock.nowMs());
    stallWindow_.reset();
    // A failure is held back until the flag is cleared; thrown straight away, it would leave every
    // later switch blocked.
    std::exception_ptr failure;
    try {
        // Copied first, since the session may be gone after the open. It is called only if the
        // request reached the engine.
        const auto switched = setup_.onMirrorSwitched;
        if (co_await openEngine(*grant_, positionSec_) && switched)
            switched(target, reason);
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive)
        switchingMirror_ = false;
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace tavirelo::player
