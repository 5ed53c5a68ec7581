/*
 * Follows one payment order until it is paid, closed or failed. build takes the order from the
 * pending purchase and polls at once, or loads it from the repository first. Each timer tick calls
 * poll, which starts check; the first load and the checks both pass their answers to apply, which
 * decides whether waiting goes on. A paid order leads to paidSteps, which clears the pending
 * purchase, refreshes the VIP state and invalidates the plans. Coroutines carry a ticket and stop
 * after a suspension once it is no longer valid.
 */
#include "payment_controller.h"

#include "core/network/same_api_error.h"
#include "features/vip/purchase/pending_payment.h"
#include "features/vip/purchase/purchase_providers.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/next_turn.h"

using namespace Qt::Literals::StringLiterals;

namespace tavirelo::vip {

QString paymentPhaseName(PaymentPhase phase) {
    switch (phase) {
    case PaymentPhase::loading: return u"loading"_s;
    case PaymentPhase::waiting: return u"waiting"_s;
    case PaymentPhase::paid: return u"paid"_s;
    case PaymentPhase::closed: return u"closed"_s;
    case PaymentPhase::error: break;
    }
    // The error phase and any value outside the enumerators share this name.
    return u"error"_s;
}

// A field added to PaymentViewState must be added here too, or two states differing only in it
// compare as equal. Errors are compared through sameApiError.
bool operator==(const PaymentViewState& a, const PaymentViewState& b) {
    return a.orderCode == b.orderCode && a.phase == b.phase && a.createResult == b.createResult && a.status == b.status &&
           a.amount == b.amount && a.months == b.months && a.expiresAt == b.expiresAt && a.vip == b.vip &&
           a.linhthach == b.linhthach && network::sameApiError(a.error, b.error) && a.pollTrouble == b.pollTrouble;
}

PaymentViewState PaymentController::build(Ref& ref) {
    clock_ = ref.read(paymentClockProvider);
    timers_ = ref.read(timerFactoryProvider);
    interval_ = ref.read(paymentPollIntervalProvider);
    // A check whose ticket has lapsed leaves this flag set, so a new build must clear it or poll
    // would return early from then on.
    pollInFlight_ = false;
    ref.onDispose([this] { stopTimer(); });

    PaymentViewState state;
    state.orderCode = orderCode_;
    // With no code there is nothing to ask for: no timer or request starts, and retry refuses as
    // well.
    if (orderCode_.isEmpty()) {
        state.phase = PaymentPhase::error;
        state.error = network::ApiException(u"NOT_FOUND"_s, u"Không có mã đơn thanh toán."_s);
        return state;
    }
    const std::optional<PendingPayment> pending = ref.read(pendingPaymentProvider);
    // A pending purchase for another order is ignored and this one is loaded from the service.
    if (pending && pending->createResult.orderCode == orderCode_) {
        const PaymentCreateResult& created = pending->createResult;
        state.createResult = created;
        state.amount = created.amount;
        state.months = created.months;
        state.linhthach = pending->linhthach;
        if (created.paid) {
            state.phase = PaymentPhase::paid;
            state.status = PaymentStatus::paid;
            // No VIP state came with the created order, so paidSteps gets none and relies on the
            // refresh.
            runPaidSteps(std::nullopt);
        } else {
            state.phase = PaymentPhase::waiting;
            state.expiresAt = created.expiresAt;
            startTimer();
        }
        return state;
    }
    state.phase = PaymentPhase::loading;
    // firstLoad yields for a turn before it reads or sets the state, which lets build return this
    // one first.
    runDetached(firstLoad(ticket()));
    return state;
}

void PaymentController::poll() {
    // A tick that comes while a request is still running is dropped, so slow answers do not pile
    // up.
    if (isDisposed() || pollInFlight_ || state().phase != PaymentPhase::waiting) return;
    // The client's clock alone never closes a paid order: past the code's expiry the service is asked once
    // more, and only a pending answer closes it.
    const QDateTime expiresAt = state().expiresAt;
    // The comparison is strict: with expiry at 10:00:00, a tick at 10:00:30 is an ordinary check
    // and one at 10:00:31 is the last. Without a valid expiry no check is the last.
    const bool lastCheck = expiresAt.isValid() && clock_->nowUtc() > expiresAt.addSecs(30);
    pollInFlight_ = true;
    runDetached(check(ticket(), lastCheck));
}

void PaymentController::retry() {
    if (isDisposed() || state().phase != PaymentPhase::error || orderCode_.isEmpty()) return;
    // Only the order code is carried over; the earlier error, amounts and creation result are
    // dropped.
    PaymentViewState fresh;
    fresh.orderCode = orderCode_;
    setState(fresh);
    runDetached(firstLoad(ticket()));
}

QCoro::Task<> PaymentController::firstLoad(AliveToken current) {
    co_await nextTurn();
    if (!current) co_return;
    PaymentRepository* payments = ref().read(paymentRepositoryProvider);
    std::optional<network::ApiException> failure;
    try {
        const PaymentStatusResult answer = co_await payments->status(orderCode_);
        if (!current) co_return;
        // A first load is not treated as the last check even when the code has expired, so a
        // pending order gets at least one poll. The timer starts only if apply left the order
        // waiting.
        apply(answer, false);
        if (state().phase == PaymentPhase::waiting) startTimer();
        co_return;
    } catch (const network::ApiException& error) {
        failure = error;
    } catch (...) {
        // Errors of other types are wrapped so the error phase has a code and a message to show.
        failure = network::ApiException(u"BAD_RESPONSE"_s, u"Không đọc được đơn thanh toán."_s);
    }
    if (!current) co_return;
    PaymentViewState next = state();
    next.phase = PaymentPhase::error;
    next.error = failure;
    setState(next);
}

QCoro::Task<> PaymentController::check(AliveToken current, bool lastCheck) {
    PaymentRepository* payments = ref().read(paymentRepositoryProvider);
    std::optional<network::ApiException> refused;
    try {
        const PaymentStatusResult answer = co_await payments->status(orderCode_);
        // With a lapsed ticket the flag is left alone, since it may already belong to a newer
        // build's request.
        if (!current) co_return;
        pollInFlight_ = false;
        apply(answer, lastCheck);
        co_return;
    } catch (const network::ApiException& error) {
        refused = error;
    } catch (...) {
    }
    if (!current) co_return;
    pollInFlight_ = false;
    PaymentViewState next = state();
    // An unknown order ends the polling. Other failures just mark trouble and keep the timer, so
    // even a failed last check is repeated on the next tick.
    if (refused && refused->code() == u"NOT_FOUND"_s) {
        stopTimer();
        next.phase = PaymentPhase::error;
        next.error = refused;
    } else {
        next.pollTrouble = true;
    }
    setState(next);
}

void PaymentController::apply(const PaymentStatusResult& answer, bool lastCheck) {
    PaymentViewState next = state();
    // Zero or negative figures in an answer do not overwrite those known from the creation or an
    // earlier answer.
    if (answer.amount > 0) next.amount = answer.amount;
    if (answer.months > 0) next.months = answer.months;
    next.pollTrouble = false;
    switch (answer.status) {
    case PaymentStatus::expired:
    case PaymentStatus::cancelled:
        stopTimer();
        next.phase = PaymentPhase::closed;
        next.status = answer.status;
        setState(next);
        return;
    case PaymentStatus::paid:
        stopTimer();
        if (answer.vip) next.vip = VipStatus::fromJson(*answer.vip);
        next.phase = PaymentPhase::paid;
        next.status = PaymentStatus::paid;
        // The paid state is set before the follow-up starts, so a slow or failing refresh cannot
        // delay it.
        setState(next);
        runPaidSteps(next.vip);
        return;
    case PaymentStatus::pending:
        // The service still says pending, but the time is up: the order is closed here as expired.
        if (lastCheck) {
            stopTimer();
            next.phase = PaymentPhase::closed;
            next.status = PaymentStatus::expired;
        } else {
            next.phase = PaymentPhase::waiting;
        }
        setState(next);
        return;
    }
}

void PaymentController::runPaidSteps(std::optional<VipStatus> vip) {
    runDetached(paidSteps(ticket(), std::move(vip)));
}

QCoro::Task<> PaymentController::paidSteps(AliveToken current, std::optional<VipStatus> vip) {
    // Called from build as well, so it waits a turn before changing other providers and reading
    // the state.
    co_await nextTurn();
    if (!current) co_return;
    const std::optional<PendingPayment> pending = ref().read(pendingPaymentProvider);
    // The code is compared again so that a newer order's pending purchase is not cleared.
    if (pending && pending->createResult.orderCode == orderCode_) ref().notifier(pendingPaymentProvider)->clear();
    try {
        const VipRefresher refresh = ref().read(vipRefresherProvider);
        const std::optional<VipStatus> refreshed = co_await refresh(vip);
        if (!current) co_return;
        // A VIP state that came with the paid answer is the service's own word and stays.
        if (refreshed && !state().vip) {
            PaymentViewState next = state();
            next.vip = refreshed;
            setState(next);
        }
    } catch (...) {
        // The order is paid whatever the refresh says; the session catches up on its next read.
    }
    if (!current) co_return;
    // Placed after the try block so the plans are read again even when the refresh threw.
    ref().invalidate(buyVipStatusProvider);
}

void PaymentController::startTimer() {
    // Dropping the old timer first keeps a single one running.
    stopTimer();
    timer_ = timers_->createTimer(this);
    connect(timer_, &Timer::timeout, this, &PaymentController::poll);
    timer_->start(interval_);
}

void PaymentController::stopTimer() {
    // Lets disposal call this after a paid or closed order has already stopped the timer.
    if (!timer_) return;
    timer_->stop();
    timer_->dispose();
    timer_ = nullptr;
}

}  // namespace tavirelo::vip
