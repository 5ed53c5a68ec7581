/*
 * Derives a looping phase from measured running time instead of counting ticks, so late ticks
 * cause no drift. Starting resolves the time sources, notes the clock and creates a timer; each
 * tick recomputes the phase, and stopping banks the time run. The timer pointer doubles as the
 * running flag.
 */
#include "ui/motion/nhip_hoat_hinh.h"

#include "toolkit/async/clock_providers.h"
#include "toolkit/async/errors.h"
#include "toolkit/scope/provider_scope.h"

#include <QtCore/QDebug>
#include <QtQml/QQmlEngine>

namespace tavirelo::ui {

NhipHoatHinh::NhipHoatHinh(QObject* parent) : QObject(parent) {}

// Only the addresses are kept: both objects must outlive the beat, whose destructor still reads
// the clock if it is running.
NhipHoatHinh::NhipHoatHinh(std::chrono::milliseconds period, TimerFactory& timers, Clock& clock, QObject* parent)
    : QObject(parent), period_(period), timers_(&timers), clock_(&clock) {
    Q_ASSERT(period.count() > 0);
}

NhipHoatHinh::~NhipHoatHinh() {
    dung();
}

void NhipHoatHinh::setPeriodMs(int ms) {
    if (ms == period_.count()) return;
    // The phase is total elapsed time modulo the period, so a change after the start would make it
    // jump: 1200 ms is 0.5 of 2400 but 0.75 of 1600.
    if (started_ || ms <= 0) {
        qWarning().noquote() << "nhịp hoạt hình: chu kỳ" << ms << "ms bị từ chối";
        return;
    }
    period_ = std::chrono::milliseconds(ms);
    emit periodChanged();
}

// The clock and timers given at construction, else those of the engine's scope, else the machine's.
bool NhipHoatHinh::resolveTime() {
    if (timers_ && clock_) return true;
    ProviderScope* scope = ProviderScope::ofQmlObject(this);
    try {
        timers_ = scope ? scope->read(timerFactoryProvider) : &SystemTimerFactory::instance();
        clock_ = scope ? scope->read(clockProvider) : &SystemClock::instance();
    } catch (...) {
        qWarning().noquote() << "nhịp hoạt hình: không đọc được đồng hồ:" << describeError(std::current_exception());
        // Clears both, since the timers may have been read before the clock failed; the next
        // chay() then tries again.
        timers_ = nullptr;
        clock_ = nullptr;
    }
    return timers_ && clock_;
}

void NhipHoatHinh::chay() {
    if (timer_ || disposed_) return;
    if (period_.count() <= 0) {
        qWarning().noquote() << "nhịp hoạt hình: chưa có chu kỳ";
        return;
    }
    if (!resolveTime()) return;
    started_ = true;
    runStartMs_ = clock_->monotonicMs();
    timer_ = timers_->createTimer(this);
    connect(timer_, &Timer::timeout, this, &NhipHoatHinh::onTick);
    timer_->start(tick);
    emit runningChanged();
}

void NhipHoatHinh::dung() {
    if (!timer_) return;
    timer_->stop();
    timer_->dispose();
    timer_ = nullptr;
    // Banked before the signal, so a handler that restarts the beat continues from the full time.
    runBeforeMs_ += clock_->monotonicMs() - runStartMs_;
    emit runningChanged();
}

void NhipHoatHinh::dispose() {
    dung();
    disposed_ = true;
}

qint64 NhipHoatHinh::elapsedMs() const {
    return runBeforeMs_ + (timer_ ? clock_->monotonicMs() - runStartMs_ : 0);
}

void NhipHoatHinh::onTick() {
    const qint64 periodUs = qint64(period_.count()) * 1000;
    // With a period of 2400 ms, 3000 ms elapsed leaves 600 ms, a phase of 0.25; the remainder
    // keeps it below 1.
    const double next = double((elapsedMs() * 1000) % periodUs) / double(periodUs);
    if (next == phase_) return;
    phase_ = next;
    emit phaseChanged();
}

}  // namespace tavirelo::ui
