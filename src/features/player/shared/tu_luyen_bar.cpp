/*
 * Turns the engine's playing state into points: a status change starts or stops one periodic
 * timer, whose ticks move progress, points and flash by the arithmetic of tu_luyen_rules. Views
 * read the values again on changed(). dispose() ends the counting for good.
 */
#include "features/player/shared/tu_luyen_bar.h"

#include "features/player/shared/tu_luyen_rules.h"

#include <algorithm>

namespace tavirelo::player {

using std::chrono::milliseconds;

TuLuyenBar::TuLuyenBar(SessionClock clock, QObject* parent) : QObject(parent), clock_(clock) {}

TuLuyenBar::~TuLuyenBar() {
    dispose();
}

// Progress, points and a running flash carry over to the new engine; only the listener moves.
void TuLuyenBar::setEngine(DesktopPlayerEngine* engine) {
    if (disposed_ || engine == engine_) return;
    QObject::disconnect(statusConnection_);
    engine_ = engine;
    if (engine) statusConnection_ = connect(engine, &DesktopPlayerEngine::statusChanged, this, &TuLuyenBar::onStatus);
    // The new engine may already be playing, and waiting for its next status change would lose
    // that time.
    onStatus();
}

// A destroyed engine clears the QPointer and so reads as not playing.
bool TuLuyenBar::playing() const {
    return engine_ && engine_->status().state == PlayerState::playing;
}

double TuLuyenBar::fraction() const {
    return tuLuyenFraction(progress_);
}

double TuLuyenBar::flashT() const {
    return tuLuyenFlashT(flash_);
}

QString TuLuyenBar::counterText() const {
    return tuLuyenCounterText(progress_, points_);
}

void TuLuyenBar::onStatus() {
    applyTimerRule();
    emit changed();
}

void TuLuyenBar::applyTimerRule() {
    const bool wanted = playing() || flashing();
    // A running timer is kept, so frequent status changes do not restart the 200 ms period.
    if (wanted && !timer_) timer_ = clock_.periodic(kTuLuyenTick, this, [this] { tick(); });
    if (!wanted) cancelTimer();
}

void TuLuyenBar::cancelTimer() {
    if (!timer_) return;
    timer_->stop();
    timer_->dispose();
    timer_ = nullptr;
}

void TuLuyenBar::tick() {
    if (disposed_) return;
    bool badgeChanged = false;
    const bool isPlaying = playing();
    if (isPlaying) {
        const TuLuyenStep step = tuLuyenAdvance(progress_);
        progress_ = step.progress;
        // At 59.8 s of progress the tick completes the minute: gain 1, progress back to 0.
        if (step.gain > 0) {
            points_ += step.gain;
            lastGain_ = step.gain;
            flash_ = kTuLuyenFlash;
        }
        badgeChanged = true;
    }
    // The tick that starts a flash takes its first 200 ms too: the flash is drawn on five ticks, 1 s in all.
    if (flashing()) {
        flash_ = std::max(flash_ - kTuLuyenTick, milliseconds(0));
        badgeChanged = true;
    }
    // A flash that runs out while paused brings no status change, so the tick has to stop its own
    // timer.
    if (!isPlaying && !flashing()) cancelTimer();
    if (badgeChanged) emit changed();
}

void TuLuyenBar::dispose() {
    if (disposed_) return;
    disposed_ = true;
    cancelTimer();
    QObject::disconnect(statusConnection_);
}

}  // namespace tavirelo::player
