/*
 * Counts down once a second to a stored action and runs it, unless it is cancelled first. A
 * non-empty pending_ is what marks a countdown as running; playNow() and cancel() do nothing
 * without it.
 */
#include "features/player/shared/up_next_controller.h"

namespace tavirelo::player {

UpNextController::UpNextController(SessionClock clock, QObject* parent) : QObject(parent), clock_(clock) {}

void UpNextController::start(std::function<void()> onPlay, QString label) {
    if (disposed_) return;
    cancelTimer();
    label_ = std::move(label);
    pending_ = std::move(onPlay);
    secondsLeft_ = kCountdownSeconds;
    timer_ = clock_.periodic(std::chrono::seconds(1), this, [this] { tick(); });
    emit changed();
}

void UpNextController::tick() {
    // From 5, four ticks show 4, 3, 2 and 1; the fifth finds 1 and plays, so 0 is never shown.
    if (secondsLeft_ <= 1) {
        playNow();
        return;
    }
    --secondsLeft_;
    emit changed();
}

void UpNextController::playNow() {
    if (!pending_) return;
    // Taken before stopping, so that a tick or a second call while the action runs finds nothing to run.
    const std::function<void()> action = std::move(pending_);
    // Comes before the action, so that a countdown the action itself starts is not wiped out.
    stop();
    action();
}

void UpNextController::cancel() {
    if (pending_) stop();
}

void UpNextController::stop() {
    cancelTimer();
    pending_ = nullptr;
    if (!disposed_) emit changed();
}

void UpNextController::cancelTimer() {
    if (!timer_) return;
    timer_->stop();
    timer_->dispose();
    timer_ = nullptr;
}

void UpNextController::dispose() {
    disposed_ = true;
    cancelTimer();
    pending_ = nullptr;
    // Drops the connections of every receiver to changed().
    disconnect(this, &UpNextController::changed, nullptr, nullptr);
}

}  // namespace tavirelo::player
