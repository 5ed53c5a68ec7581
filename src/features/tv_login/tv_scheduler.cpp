/*
 * Backs each scheduled callback with a single-shot timer from the factory; the task owns that
 * timer's life, so a caller must hold the returned task until the callback has run.
 */
#include "features/tv_login/tv_scheduler.h"

namespace tavirelo::tv {

namespace {

class TimerTask final : public TvTask {
public:
    TimerTask(TimerFactory& timers, std::chrono::milliseconds delay, std::function<void()> callback)
        : timer_(timers.createTimer()) {
        timer_->setSingleShot(true);
        QObject::connect(timer_, &Timer::timeout, timer_, [callback = std::move(callback)] { callback(); });
        timer_->start(delay);
    }
    ~TimerTask() override { cancel(); }

    void cancel() override {
        // Null after an earlier cancel or once the timer object is gone, which makes the
        // destructor's second cancel harmless.
        if (!timer_) return;
        timer_->stop();
        timer_->dispose();
        timer_ = nullptr;
    }

private:
    QPointer<Timer> timer_;
};

}  // namespace

std::unique_ptr<TvTask> RealTvScheduler::after(std::chrono::milliseconds delay, std::function<void()> callback) {
    return std::make_unique<TimerTask>(timers_, delay, std::move(callback));
}

}  // namespace tavirelo::tv
