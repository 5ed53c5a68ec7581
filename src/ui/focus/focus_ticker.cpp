/*
 * Emits a repeating tick whose timer is created once, when QML completes the object, and re-armed
 * by both setters through one shared restart.
 */
#include "ui/focus/focus_ticker.h"

#include "toolkit/async/clock_providers.h"
#include "toolkit/async/errors.h"
#include "toolkit/scope/provider_scope.h"

#include <QtCore/QDebug>

namespace tavirelo::ui {

void FocusTicker::setInterval(int ms) {
    if (ms == interval_) return;
    interval_ = ms;
    emit intervalChanged();
    restart();
}

void FocusTicker::setRunning(bool running) {
    if (running == running_) return;
    running_ = running;
    emit runningChanged();
    restart();
}

// The scope is known once the object is in its engine.
void FocusTicker::componentComplete() {
    complete_ = true;
    restart();
}

void FocusTicker::restart() {
    if (!complete_) return;
    if (!timer_) {
        // Chosen before the scope is asked, so a provider that throws still leaves a usable
        // factory.
        TimerFactory* timers = &SystemTimerFactory::instance();
        if (ProviderScope* scope = ProviderScope::ofQmlObject(this)) {
            try {
                timers = scope->read(timerFactoryProvider);
            } catch (...) {
                qWarning().noquote() << "giữ tiêu điểm: không đọc được bộ hẹn giờ:" << describeError(std::current_exception());
            }
        }
        timer_ = timers->createTimer(this);
        connect(timer_, &Timer::timeout, this, &FocusTicker::tick);
    }
    // Stopping first makes a new interval count in full from now; an interval of 0 or less leaves
    // the ticker silent even while running_ is true.
    timer_->stop();
    if (running_ && interval_ > 0) timer_->start(std::chrono::milliseconds(interval_));
}

}  // namespace tavirelo::ui
