/*
 * Holds back typed text until a single-shot timer fires, while a submit goes straight through;
 * both end in apply, the one place that changes the applied text.
 */
#include "features/free_hd/free_hd_search.h"

#include "toolkit/async/clock_providers.h"
#include "toolkit/scope/scope.h"

namespace tavirelo {

void FreeHdSearch::edit(const QString& text) {
    pending_ = text;
    if (!timer_) {
        ProviderScope* scope = ProviderScope::ofQmlObject(this);
        TimerFactory& timers = scope ? *scope->read(timerFactoryProvider) : SystemTimerFactory::instance();
        // The callback reads pending_ when it fires, so the last edit wins.
        timer_ = timers.createSingleShot(this, [this] { apply(pending_); });
    }
    timer_->start(kSettle);
}

void FreeHdSearch::submit(const QString& text) { apply(text); }

void FreeHdSearch::apply(const QString& text) {
    // Stopped even when the text is unchanged; otherwise an older pending edit could later replace
    // a submitted text.
    if (timer_) timer_->stop();
    const QString trimmed = text.trimmed();
    if (trimmed == applied_) return;
    applied_ = trimmed;
    emit appliedChanged();
}

}  // namespace tavirelo
