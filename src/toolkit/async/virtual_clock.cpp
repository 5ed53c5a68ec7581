/*
 * Simulates time for tests with a millisecond counter that moves in advance(), which repeatedly
 * picks the earliest due timer, sets the counter to its due time and lets it emit. Timers enter
 * the clock's list on construction and leave it on destruction, so the search is restarted after
 * each expiry instead of holding an iterator across handlers.
 */
#include "toolkit/async/virtual_clock.h"

#include <algorithm>
#include <limits>

namespace tavirelo {

class VirtualTimer final : public Timer {
public:
    VirtualTimer(VirtualClock* clock, QObject* parent) : Timer(parent), clock_(clock) {
        clock_->timers_.append(this);
    }
    ~VirtualTimer() override {
        if (clock_) clock_->timers_.removeOne(this);
    }

    void stop() override { active_ = false; }
    bool isActive() const override { return active_; }
    // Nothing of the timer is used after its timeout is emitted, and advance() looks timers up afresh.
    void dispose() override { delete this; }

    // Called when the clock dies first: without it the timer's destructor and a later start()
    // would use a dangling pointer.
    void detach() {
        clock_ = nullptr;
        active_ = false;
    }

    qint64 due = 0;
    quint64 sequence = 0;

    // Called by the clock when due: reschedules a repeating timer before announcing the expiry.
    void expire() {
        if (isSingleShot()) {
            // Cleared before the signal, so that a handler that calls start() again is not undone.
            active_ = false;
        } else {
            // A zero interval would never let time move on; it repeats every millisecond instead.
            due += std::max<qint64>(1, interval().count());
            // The new number queues the repeat behind timers already waiting for the same moment.
            // Since due grows from its old value, a 100 ms timer started at 30 expires at 130, 230
            // and 330.
            sequence = clock_->nextSequence_++;
        }
        emit timeout();
    }

protected:
    void schedule() override {
        if (!clock_) return;
        active_ = true;
        due = clock_->monotonicMs_ + interval().count();
        sequence = clock_->nextSequence_++;
    }

private:
    VirtualClock* clock_;
    bool active_ = false;
};

VirtualClock::VirtualClock(QDateTime startUtc) : wallAtZero_(startUtc.toUTC()) {}

VirtualClock::~VirtualClock() {
    for (VirtualTimer* timer : std::as_const(timers_)) timer->detach();
}

QDateTime VirtualClock::nowUtc() const { return wallAtZero_.addMSecs(monotonicMs_); }

Timer* VirtualClock::createTimer(QObject* parent) { return new VirtualTimer(this, parent); }

VirtualTimer* VirtualClock::nextDue(qint64 limit) const {
    VirtualTimer* best = nullptr;
    for (VirtualTimer* timer : timers_) {
        if (!timer->isActive() || timer->due > limit) continue;
        if (!best || timer->due < best->due || (timer->due == best->due && timer->sequence < best->sequence)) {
            best = timer;
        }
    }
    return best;
}

void VirtualClock::advance(std::chrono::milliseconds duration) {
    const qint64 target = monotonicMs_ + std::max<qint64>(0, duration.count());
    // A repeating timer is found once per period: advance(250) from 0 with a 100 ms repeat fires
    // at 100 and 200, then ends at 250.
    while (VirtualTimer* timer = nextDue(target)) {
        monotonicMs_ = std::max(monotonicMs_, timer->due);
        timer->expire();
    }
    monotonicMs_ = target;
}

bool VirtualClock::advanceToNextTimer() {
    const auto wait = nextDueIn();
    if (!wait) return false;
    // A wait of zero still fires, because nextDue() accepts a timer due exactly at the limit.
    advance(*wait);
    return true;
}

// Stores the wall time of monotonic zero: at 5000 ms, setting 12:00:10 stores 12:00:05, and
// nowUtc() adds the 5 s back.
void VirtualClock::setNowUtc(const QDateTime& utc) { wallAtZero_ = utc.toUTC().addMSecs(-monotonicMs_); }

int VirtualClock::activeTimers() const {
    return int(std::count_if(timers_.begin(), timers_.end(), [](VirtualTimer* t) { return t->isActive(); }));
}

std::optional<std::chrono::milliseconds> VirtualClock::nextDueIn() const {
    const VirtualTimer* timer = nextDue(std::numeric_limits<qint64>::max());
    if (!timer) return std::nullopt;
    return std::chrono::milliseconds(std::max<qint64>(0, timer->due - monotonicMs_));
}

}  // namespace tavirelo
