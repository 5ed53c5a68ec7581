/*
 * Runs the QR payment of one plan at a time as a small state machine. select or retry raises the
 * generation and leads to create, or select goes straight to show with a cached order; from there
 * schedulePoll and poll take turns until the order is paid or closed. Coroutines compare the
 * generation they began with after waiting, so a late answer for a plan left behind does not
 * replace the screen, except when a poll reports it paid. State changes go through set, which also
 * signals them.
 */
#include "features/vip/tv/tv_payment_controller.h"

#include "core/network/api_exception.h"
#include "toolkit/async/detached.h"

#include <algorithm>

namespace tavirelo::vip {

QString tvPayPhaseName(TvPayPhase phase) {
    switch (phase) {
    case TvPayPhase::idle: return QStringLiteral("idle");
    case TvPayPhase::creating: return QStringLiteral("creating");
    case TvPayPhase::waiting: return QStringLiteral("waiting");
    case TvPayPhase::paid: return QStringLiteral("paid");
    case TvPayPhase::closed: return QStringLiteral("closed");
    case TvPayPhase::error: return QStringLiteral("error");
    }
    return {};
}

TvPaymentController::TvPaymentController(tv::TvScheduler& scheduler, TvPayCreate create, TvPayStatusCheck status,
                                         TvPayPaid paid, std::chrono::milliseconds pollInterval, QObject* parent)
    : QObject(parent),
      scheduler_(scheduler),
      create_(std::move(create)),
      status_(std::move(status)),
      paid_(std::move(paid)),
      pollInterval_(pollInterval) {}

TvPaymentController::~TvPaymentController() { dispose(); }

void TvPaymentController::select(qint64 months, bool immediate) {
    if (disposed_ || state_.phase == TvPayPhase::paid) return;
    if (state_.months == months && state_.phase != TvPayPhase::idle) return;
    cancelTasks();
    // Cancelling the tasks stops what has not started yet; the new generation makes a creation or
    // poll already awaiting its answer count as stale.
    const quint64 generation = ++generation_;
    const auto cached = cache_.constFind(months);
    if (cached != cache_.constEnd() && usable(*cached)) {
        show(*cached, months);
        return;
    }
    set({.phase = TvPayPhase::creating, .months = months});
    if (immediate) {
        runDetached(create(months, generation));
        return;
    }
    // Another select within the delay drops this task, so plans the focus merely passes over get
    // no order.
    pendingCreate_ = scheduler_.after(kCreateDelay, [this, months, generation] { runDetached(create(months, generation)); });
}

void TvPaymentController::retry() {
    if (disposed_ || !state_.months || state_.phase == TvPayPhase::paid) return;
    const qint64 months = *state_.months;
    cache_.remove(months);
    cancelTasks();
    const quint64 generation = ++generation_;
    set({.phase = TvPayPhase::creating, .months = months});
    runDetached(create(months, generation));
}

std::chrono::milliseconds TvPaymentController::remaining() const {
    if (!state_.order || !state_.order->expiresAt.isValid()) return std::chrono::milliseconds(0);
    // The scheduler's clock is also the one usable and poll go by. An order that expired 5 s ago
    // gives -5000 ms.
    return std::chrono::milliseconds(scheduler_.now().msecsTo(state_.order->expiresAt));
}

void TvPaymentController::dispose() {
    // The owner may dispose first and the destructor calls this again, so a second call has to do
    // nothing.
    if (disposed_) return;
    disposed_ = true;
    cancelTasks();
    life_.dispose();
    disconnect(this, &TvPaymentController::changed, nullptr, nullptr);
}

QCoro::Task<> TvPaymentController::create(qint64 months, quint64 generation) {
    if (disposed_) co_return;
    const AliveToken alive = life_.alive();
    PaymentCreateResult order;
    try {
        order = co_await create_(months);
    } catch (...) {
        // The token is tested first, because the members after it may no longer exist. A failure
        // overtaken by a later select or retry leaves the state alone.
        if (!alive || disposed_ || generation != generation_) co_return;
        set({.phase = TvPayPhase::error, .months = months, .error = std::current_exception()});
        co_return;
    }
    if (!alive || disposed_) co_return;
    if (order.paid) {
        cache_.remove(months);
        if (generation == generation_) co_await finishPaid(std::nullopt, months);
        co_return;
    }
    // Kept even when focus moved on meanwhile: a later visit to the plan shows it.
    cache_.insert(months, order);
    if (generation != generation_) co_return;
    show(order, months);
}

void TvPaymentController::show(const PaymentCreateResult& order, qint64 months) {
    // Cached orders come through here too, so an order put on screen starts without the failures
    // counted for the one before.
    failedPolls_ = 0;
    set({.phase = TvPayPhase::waiting, .months = months, .order = order});
    schedulePoll(pollInterval_);
}

void TvPaymentController::schedulePoll(std::chrono::milliseconds delay) {
    pollTask_.reset();
    // Kept from the time of booking, so a poll booked under an earlier generation does nothing if
    // it still fires.
    const quint64 generation = generation_;
    pollTask_ = scheduler_.after(delay, [this, generation] {
        if (generation == generation_) runDetached(poll());
    });
}

QCoro::Task<> TvPaymentController::poll() {
    if (disposed_ || !state_.order || !state_.months || state_.phase != TvPayPhase::waiting) co_return;
    // The request for an earlier plan may still be under way after the focus moved; this plan then
    // waits another interval instead of sending a second request beside it.
    if (pollInFlight_) {
        schedulePoll(pollInterval_);
        co_return;
    }
    const AliveToken alive = life_.alive();
    const quint64 generation = generation_;
    const qint64 months = *state_.months;
    // Copied, as state_ may hold another plan's order by the time the answer comes.
    const PaymentCreateResult order = *state_.order;
    pollInFlight_ = true;
    std::optional<PaymentStatusResult> answer;
    bool notFound = false;
    try {
        answer = co_await status_(order.orderCode);
    } catch (const network::ApiException& failure) {
        // NOT_FOUND closes the order below; other failures leave the answer empty and count as a
        // failed poll.
        notFound = failure.code() == QLatin1String("NOT_FOUND");
    } catch (...) {
    }
    if (!alive) co_return;
    // Cleared before the generation is compared: if a stale answer left it set, later polls would
    // only put themselves off.
    pollInFlight_ = false;
    if (disposed_) co_return;
    if (!answer) {
        if (generation != generation_) co_return;
        if (notFound) {
            cache_.remove(months);
            set({.phase = TvPayPhase::closed, .months = months, .status = PaymentStatus::cancelled});
            co_return;
        }
        // Silent back-off: the interval doubled per failure in a row up to the fourth, at most 30 s.
        ++failedPolls_;
        // With an interval of 5 s, failures in a row wait 5, 10, 20 and then 30 s, where the cap
        // cuts 40.
        const int doublings = std::clamp(failedPolls_, 1, 4) - 1;
        schedulePoll(std::min<std::chrono::milliseconds>(pollInterval_ * (1 << doublings), kBackoffCap));
        co_return;
    }
    const PaymentStatusResult& reply = *answer;
    if (reply.paid || reply.status == PaymentStatus::paid) {
        // Even when focus moved to another plan meanwhile: this order is paid, so the flow ends here.
        cache_.remove(months);
        // Done before finishPaid, so that neither a delayed creation nor an answer still awaited
        // for another plan can replace the paid state.
        cancelTasks();
        ++generation_;
        std::optional<VipStatus> vip;
        if (reply.vip) vip = VipStatus::fromJson(*reply.vip);
        co_await finishPaid(std::move(vip), months);
        co_return;
    }
    // A stale pending answer stops here and leaves its order in the cache for a later visit.
    if (generation != generation_) co_return;
    failedPolls_ = 0;
    if (reply.status == PaymentStatus::pending) {
        const QDateTime expiry = order.expiresAt;
        // An order expiring at 10:00:00 is still polled until 10:00:30 and closes on the first
        // pending answer after that, so a payment reported late is still noticed. Without an
        // expiry the polling goes on.
        if (expiry.isValid() && scheduler_.now() > expiry.addSecs(kExpiryGrace.count())) {
            cache_.remove(months);
            set({.phase = TvPayPhase::closed, .months = months, .status = PaymentStatus::expired});
        } else {
            schedulePoll(pollInterval_);
        }
        co_return;
    }
    cache_.remove(months);
    set({.phase = TvPayPhase::closed, .months = months, .status = reply.status});
}

// The paid state is set before the callback is awaited, so the screen does not wait for it; the
// VIP state is copied there first because the callback then takes it by move.
QCoro::Task<> TvPaymentController::finishPaid(std::optional<VipStatus> vip, qint64 months) {
    set({.phase = TvPayPhase::paid, .months = months, .vip = vip});
    try {
        co_await paid_(std::move(vip));
    } catch (...) {
        // The payment stands whether or not the VIP state could be read again.
    }
}

bool TvPaymentController::usable(const PaymentCreateResult& order) const {
    if (order.paid) return false;
    // No grace here: an order past its expiry may still be polled while on screen, but is not
    // shown again from the cache. One without an expiry stays usable.
    return !order.expiresAt.isValid() || order.expiresAt > scheduler_.now();
}

// Replaces the whole state, so fields the caller does not name, such as an earlier order or error,
// fall back to empty.
void TvPaymentController::set(TvPayState state) {
    if (disposed_) return;
    state_ = std::move(state);
    emit changed();
}

void TvPaymentController::cancelTasks() {
    pendingCreate_.reset();
    pollTask_.reset();
}

}  // namespace tavirelo::vip
