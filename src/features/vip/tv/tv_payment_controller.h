#pragma once

// QR payment on the TV: the plan under the remote's focus gets its own order, created once focus rests on it
// (700 ms) or at once when the plan is activated, kept per plan and shown again while still usable; the
// order on screen is polled until paid, closed or failed, with a back-off after failed polls. The view that
// makes the controller owns it and disposes it; its order cache lives exactly as long.

#include "data/account/vip_status.h"
#include "data/payments/payment_order.h"
#include "features/tv_login/tv_scheduler.h"
#include "toolkit/async/life_guard.h"

#include <QCoro/QCoroTask>
#include <QtCore/QHash>
#include <QtCore/QObject>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace tavirelo::vip {

enum class TvPayPhase { idle, creating, waiting, paid, closed, error };

QString tvPayPhaseName(TvPayPhase phase);

struct TvPayState {
    TvPayPhase phase = TvPayPhase::idle;
    std::optional<qint64> months;  // the plan in question; none only while idle at first
    std::optional<PaymentCreateResult> order;  // the order on screen, while waiting
    std::optional<PaymentStatus> status;  // why it closed: cancelled or expired
    std::exception_ptr error;  // what the creation raised
    std::optional<VipStatus> vip;  // the VIP state the paid reply carried
};

using TvPayCreate = std::function<QCoro::Task<PaymentCreateResult>(qint64 months)>;
using TvPayStatusCheck = std::function<QCoro::Task<PaymentStatusResult>(QString orderCode)>;
// Told the VIP state of the paid reply (none when the order was paid at creation or the reply had none).
using TvPayPaid = std::function<QCoro::Task<>(std::optional<VipStatus> vip)>;

class TvPaymentController : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kCreateDelay{700};
    static constexpr std::chrono::seconds kExpiryGrace{30};
    static constexpr std::chrono::seconds kBackoffCap{30};

    TvPaymentController(tv::TvScheduler& scheduler, TvPayCreate create, TvPayStatusCheck status, TvPayPaid paid,
                        std::chrono::milliseconds pollInterval, QObject* parent = nullptr);
    ~TvPaymentController() override;

    const TvPayState& state() const { return state_; }

    // Makes the plan the one in question: its usable cached order at once, else a new one now
    // (`immediate`) or after 700 ms of rest. Nothing once paid or disposed, nor for the plan already in
    // question (retry starts it again).
    void select(qint64 months, bool immediate = false);
    // Drops the current plan's order and creates a new one now.
    void retry();
    // Until the shown order expires; zero without an order or an expiry, negative once past.
    std::chrono::milliseconds remaining() const;
    // Stops every task; no change is told after it.
    void dispose();

signals:
    void changed();

private:
    QCoro::Task<> create(qint64 months, quint64 generation);
    void show(const PaymentCreateResult& order, qint64 months);
    void schedulePoll(std::chrono::milliseconds delay);
    QCoro::Task<> poll();
    QCoro::Task<> finishPaid(std::optional<VipStatus> vip, qint64 months);
    bool usable(const PaymentCreateResult& order) const;
    void set(TvPayState state);
    void cancelTasks();

    tv::TvScheduler& scheduler_;
    TvPayCreate create_;
    TvPayStatusCheck status_;
    TvPayPaid paid_;
    std::chrono::milliseconds pollInterval_;
    TvPayState state_;
    QHash<qint64, PaymentCreateResult> cache_;
    std::unique_ptr<tv::TvTask> pendingCreate_;
    std::unique_ptr<tv::TvTask> pollTask_;
    bool pollInFlight_ = false;
    quint64 generation_ = 0;
    int failedPolls_ = 0;
    bool disposed_ = false;
    LifeGuard life_;
};

}  // namespace tavirelo::vip
