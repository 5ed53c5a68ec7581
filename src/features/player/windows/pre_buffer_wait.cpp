/*
 * Holds playback paused until enough video is buffered, then resumes it. start() arms a timer,
 * status changes arrive through check(), and both the timer and a full buffer lead to end().
 * active_ guards these paths, so whichever comes first finishes the wait and the later ones do
 * nothing.
 */
#include "features/player/windows/pre_buffer_wait.h"

#include "data/format/formatting.h"
#include "toolkit/async/detached.h"

#include <algorithm>

namespace tavirelo::player {

namespace {

double bufferedSecOf(const DesktopPlayerStatus& status) { return status.stats ? status.stats->bufferedSec : 0; }

}  // namespace

PreBufferWait::PreBufferWait(DesktopPlayerEngine& engine, TimerFactory& timers, QObject* parent)
    : QObject(parent), engine_(engine), timers_(timers) {}

int PreBufferWait::bufferedCount() const {
    // A buffer of 119.6 s already shows as 120, while check() still waits for the unrounded value
    // to reach the target.
    return int(roundHalfAwayFromZero(std::clamp(bufferedSecOf(engine_.status()), 0.0, double(kTargetSec)), 0));
}

void PreBufferWait::start() {
    // A repeated start drops the running timer, which would otherwise end the new wait too early.
    stopTimer();
    active_ = true;
    runDetached(engine_.pause());
    timer_ = timers_.singleShot(std::chrono::seconds(kTargetSec), this, [this] { end(); });
    emit changed();
}

void PreBufferWait::check() {
    if (!active_) return;
    const DesktopPlayerStatus& status = engine_.status();
    if (status.state == PlayerState::playing) {
        active_ = false;
        stopTimer();
        emit changed();
    } else if (bufferedSecOf(status) >= kTargetSec) {
        end();
    } else {
        emit changed();  // the card's count
    }
}

void PreBufferWait::end() {
    if (!active_) return;
    // Cleared before resume(), so a status change raised by resuming finds no wait left to check.
    active_ = false;
    stopTimer();
    if (engine_.status().state == PlayerState::paused) runDetached(engine_.resume());
    emit changed();
}

void PreBufferWait::stopTimer() {
    if (timer_) {
        timer_->stop();
        timer_->dispose();
    }
    timer_.clear();
}

}  // namespace tavirelo::player
