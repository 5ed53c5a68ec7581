#pragma once

#include "toolkit/async/clock.h"
#include "toolkit/async/timer_factory.h"

#include <QtCore/QList>

#include <chrono>
#include <optional>

namespace tavirelo {

class VirtualTimer;

// A clock and timer factory for tests: time stands still until the test moves it. advance() fires every
// timer that falls due on the way, in order of due time (ties in the order they were started), each with
// the clock showing its due time, and resumes sleeping coroutines at once; a 600 s rule runs in microseconds.
//
//     VirtualClock clock;                       // 2024-01-01 00:00:00 UTC, monotonic 0
//     Poller poller(clock, clock);              // as Clock and as TimerFactory
//     clock.advance(std::chrono::seconds(600));
class VirtualClock final : public Clock, public TimerFactory {
public:
    explicit VirtualClock(QDateTime startUtc = QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC));
    ~VirtualClock() override;
    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;

    QDateTime nowUtc() const override;
    qint64 monotonicMs() const override { return monotonicMs_; }
    Timer* createTimer(QObject* parent = nullptr) override;

    // Moves both clocks forward, firing due timers on the way (timers started meanwhile included).
    void advance(std::chrono::milliseconds duration);
    // Moves forward to the next due timer and fires it (and any due at the same moment); false when none.
    bool advanceToNextTimer();
    // Sets the wall clock (a user changing the system time); the monotonic clock and timers do not move.
    void setNowUtc(const QDateTime& utc);

    int activeTimers() const;
    // Time until the next timer falls due, none when no timer runs.
    std::optional<std::chrono::milliseconds> nextDueIn() const;

private:
    friend class VirtualTimer;
    VirtualTimer* nextDue(qint64 limit) const;

    QDateTime wallAtZero_;
    qint64 monotonicMs_ = 0;
    quint64 nextSequence_ = 0;
    QList<VirtualTimer*> timers_;
};

}  // namespace tavirelo
