/*
 * Ties the playback clock to the system clock and timer factory instances, and builds repeating
 * timers that are connected before they start.
 */
#include "core/player/session_clock.h"

namespace tavirelo::player {

SessionClock SessionClock::system() {
    return SessionClock(SystemClock::instance(), SystemTimerFactory::instance());
}

Timer* SessionClock::periodic(std::chrono::milliseconds period, QObject* owner, std::function<void()> action) const {
    Timer* timer = timers_->createTimer(owner);
    QObject::connect(timer, &Timer::timeout, owner, std::move(action));
    timer->start(period);
    return timer;
}

}  // namespace tavirelo::player
