/*
 * Races a latch against a timer by letting both open a third one, so the waiting coroutine resumes
 * once, for whichever comes first.
 */
#include "core/network/latch.h"

namespace tavirelo::network {

QCoro::Task<> waitAtMost(Latch latch, std::chrono::milliseconds limit, TimerFactory& timers) {
    if (latch.isOpen()) co_return;
    Latch either;
    std::unique_ptr<Timer> timer(timers.createTimer());
    timer->setSingleShot(true);
    QObject::connect(timer.get(), &Timer::timeout, [either] { either.open(); });
    timer->start(limit);
    latch.whenOpen([either] { either.open(); });
    co_await either.wait();
}

}  // namespace tavirelo::network
