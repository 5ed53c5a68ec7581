/*
 * Builds one-shot callbacks and an awaitable sleep on the abstract timer, and supplies the
 * QTimer-backed one. start() stores the interval and passes control to schedule(), and expiry
 * comes back as the timeout signal. The single-shot flag must be set before start(), because the
 * system timer copies it when scheduling.
 */
#include "toolkit/async/timer_factory.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include <coroutine>
#include <memory>

namespace tavirelo {

namespace {

class SystemTimer final : public Timer {
public:
    explicit SystemTimer(QObject* parent) : Timer(parent) {
        timer_.setTimerType(Qt::PreciseTimer);
        connect(&timer_, &QTimer::timeout, this, &Timer::timeout);
    }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }

protected:
    void schedule() override {
        timer_.setSingleShot(isSingleShot());
        timer_.start(interval());
    }

private:
    QTimer timer_;
};

// Resumes the awaiting coroutine directly from the timeout (QCoro's signal awaiter resumes on a later turn
// of the event loop, which would keep a virtual clock's advance() from running the continuation).
class Expiry {
public:
    explicit Expiry(Timer* timer, std::chrono::milliseconds delay) : timer_(timer), delay_(delay) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiter) {
        connection_ = QObject::connect(timer_, &Timer::timeout, [this, waiter] {
            // Resuming can run the coroutine to its end and destroy this awaiter, so the
            // connection is cut first and no member is touched afterwards.
            QObject::disconnect(connection_);
            waiter.resume();
        });
        timer_->start(delay_);
    }
    void await_resume() const noexcept {}

private:
    Timer* timer_;
    std::chrono::milliseconds delay_;
    QMetaObject::Connection connection_;
};

// Lets sleep() release its timer while still inside the timeout that resumed it, where the system
// timer must not be deleted directly.
struct DisposeTimer {
    void operator()(Timer* timer) const { timer->dispose(); }
};

}  // namespace

void Timer::start(std::chrono::milliseconds interval) {
    // A negative delay counts as zero: -5 ms is scheduled as 0 ms.
    interval_ = interval < std::chrono::milliseconds(0) ? std::chrono::milliseconds(0) : interval;
    schedule();
}

Timer* TimerFactory::createSingleShot(QObject* owner, std::function<void()> onTimeout) {
    Timer* timer = createTimer(owner);
    timer->setSingleShot(true);
    QObject::connect(timer, &Timer::timeout, owner, std::move(onTimeout));
    return timer;
}

Timer* TimerFactory::singleShot(std::chrono::milliseconds delay, QObject* context, std::function<void()> fn) {
    Timer* timer = createTimer(context);
    timer->setSingleShot(true);
    QObject::connect(timer, &Timer::timeout, timer, [timer, fn = std::move(fn)] {
        // fn may destroy the context and this child timer with it, so the pointer is checked again
        // before disposing.
        QPointer<Timer> self(timer);
        fn();
        if (self) self->dispose();
    });
    timer->start(delay);
    return timer;
}

SystemTimerFactory& SystemTimerFactory::instance() {
    static SystemTimerFactory factory;
    return factory;
}

Timer* SystemTimerFactory::createTimer(QObject* parent) { return new SystemTimer(parent); }

QCoro::Task<> sleep(TimerFactory& timers, std::chrono::milliseconds delay) {
    std::unique_ptr<Timer, DisposeTimer> timer(timers.createTimer());
    timer->setSingleShot(true);
    co_await Expiry(timer.get(), delay);
}

}  // namespace tavirelo
