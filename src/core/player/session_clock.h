#pragma once

// The time source and periodic timers of the playback code: the machine's in the program, a virtual clock
// in tests.

#include "toolkit/async/clock.h"
#include "toolkit/async/timer_factory.h"

#include <chrono>
#include <functional>

namespace tavirelo::player {

class SessionClock {
public:
    SessionClock(const Clock& clock, TimerFactory& timers) : clock_(&clock), timers_(&timers) {}
    static SessionClock system();

    // Milliseconds since the epoch, rounded down.
    qint64 nowMs() const { return clock_->nowUtc().toMSecsSinceEpoch(); }
    QDateTime now() const { return clock_->nowUtc(); }
    // A repeating timer, a child of `owner`, that first fires one period from now; stop and dispose it to
    // cancel.
    Timer* periodic(std::chrono::milliseconds period, QObject* owner, std::function<void()> action) const;
    TimerFactory& timers() const { return *timers_; }

private:
    const Clock* clock_;
    TimerFactory* timers_;
};

}  // namespace tavirelo::player
