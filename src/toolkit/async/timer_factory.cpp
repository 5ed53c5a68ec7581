#include "toolkit/async/timer_factory.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QTimer>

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

}  // namespace

void Timer::start(std::chrono::milliseconds interval) {
    interval_ = interval < std::chrono::milliseconds(0) ? std::chrono::milliseconds(0) : interval;
    schedule();
}

Timer* TimerFactory::singleShot(std::chrono::milliseconds delay, QObject* context, std::function<void()> fn) {
    Timer* timer = createTimer(context);
    timer->setSingleShot(true);
    QObject::connect(timer, &Timer::timeout, timer, [timer, fn = std::move(fn)] {
        timer->deleteLater();
        fn();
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
    std::unique_ptr<Timer> timer(timers.createTimer());
    timer->setSingleShot(true);
    timer->start(delay);
    co_await qCoro(timer.get(), &Timer::timeout);
}

}  // namespace tavirelo
