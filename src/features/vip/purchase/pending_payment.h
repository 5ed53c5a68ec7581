#pragma once

// The services one payment order uses besides its controller: the order this app created last (kept in
// memory only, so that the payment page can draw its QR code, which the status call does not give back),
// the poll period, the clock and the VIP refresh after payment.
//
//     const PaymentCreateResult order = co_await scope.notifier(pendingPaymentProvider)->create(6);

#include "data/account/account_providers.h"
#include "data/payments/payment_order.h"
#include "data/session/signed_in_provider.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/scope/scope.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

namespace tavirelo::vip {

struct PendingPayment {
    PaymentCreateResult createResult;
    std::optional<qint64> linhthach;  // the plan's linh thạch gift, when the caller knew it

    friend bool operator==(const PendingPayment&, const PendingPayment&) = default;
};

// The last order this app created; nothing after a start, a sign-out or another user's sign-in.
class PendingPaymentNotifier : public Notifier<std::optional<PendingPayment>> {
    Q_OBJECT
public:
    std::optional<PendingPayment> build(Ref& ref) override;

    // Creates an order and remembers it with the gift: the one given, else the remembered order's when it
    // was for the same months. A failure reaches the caller and changes nothing.
    QCoro::Task<PaymentCreateResult> create(int months, std::optional<qint64> linhthach = std::nullopt);
    void clear() { setState(std::nullopt); }
};

inline const auto pendingPaymentProvider = NotifierProvider<PendingPaymentNotifier>("pendingPaymentProvider");

inline const auto paymentPollIntervalProvider =
    Provider<std::chrono::milliseconds>("paymentPollIntervalProvider", [](Ref&) { return std::chrono::milliseconds(3000); });

inline const auto paymentClockProvider = Provider<Clock*>("paymentClockProvider", [](Ref& ref) { return ref.watch(clockProvider); });

// Refreshes the session's VIP state, taking `fresh` when given; none while signed out.
using VipRefresher = std::function<QCoro::Task<std::optional<VipStatus>>(std::optional<VipStatus> fresh)>;

VipRefresher sessionVipRefresher(ProviderScope& scope);

inline const auto vipRefresherProvider =
    Provider<VipRefresher>("vipRefresherProvider", [](Ref& ref) { return sessionVipRefresher(ref.scope()); });

}  // namespace tavirelo::vip
