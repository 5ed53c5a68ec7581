#pragma once

// The timers of the TV views (sign-in by code, payment polling, countdowns): one-shot callbacks and the
// current time, behind an interface so that tests drive them by hand.

#include "toolkit/async/clock.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/async/timer_factory.h"
#include "toolkit/scope/provider.h"

#include <QtCore/QDateTime>
#include <QtCore/QPointer>

#include <chrono>
#include <functional>
#include <memory>

namespace tavirelo::tv {

// A pending callback. Cancelling it, or destroying it, keeps the callback from running.
class TvTask {
public:
    virtual ~TvTask() = default;
    virtual void cancel() = 0;
};

class TvScheduler {
public:
    virtual ~TvScheduler() = default;
    // The current wall-clock time (UTC).
    virtual QDateTime now() const = 0;
    // Runs the callback once after the delay, unless the returned task is cancelled or destroyed first.
    virtual std::unique_ptr<TvTask> after(std::chrono::milliseconds delay, std::function<void()> callback) = 0;
};

// Over the scope's clock and timers (a virtual clock in tests).
class RealTvScheduler final : public TvScheduler {
public:
    RealTvScheduler(const Clock& clock, TimerFactory& timers) : clock_(clock), timers_(timers) {}

    QDateTime now() const override { return clock_.nowUtc(); }
    std::unique_ptr<TvTask> after(std::chrono::milliseconds delay, std::function<void()> callback) override;

private:
    const Clock& clock_;
    TimerFactory& timers_;
};

inline const auto tvSchedulerProvider = Provider<TvScheduler*>("tvSchedulerProvider", [](Ref& ref) {
    return std::make_unique<RealTvScheduler>(*ref.watch(clockProvider), *ref.watch(timerFactoryProvider));
});

}  // namespace tavirelo::tv
