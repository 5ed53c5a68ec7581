#pragma once

// The user's payment history, loaded when a page first watches it and dropped when none does, so every
// visit reads it afresh; no automatic retry after a failure.
//
//     Watch { id: history; provider: "paymentHistoryProvider" }   // history.value.orders: order cards

#include "data/account/account_providers.h"
#include "data/payments/payment_repository.h"
#include "data/session/signed_in_provider.h"
#include "features/vip/history/payment_history_rules.h"
#include "toolkit/scope/scope.h"

namespace tavirelo::vip {

inline const auto paymentHistoryRepositoryProvider =
    detail::apiRepositoryProvider<PaymentHistoryRepository>("paymentHistoryRepositoryProvider");

// The history with its orders sorted by sortPaymentOrders.
inline const auto paymentHistoryProvider = FutureProvider<PaymentHistory>(
    "paymentHistoryProvider",
    [](Ref& ref) -> QCoro::Task<PaymentHistory> {
        PaymentHistoryRepository* repository = ref.watch(paymentHistoryRepositoryProvider);
        PaymentHistory history = co_await repository->history();
        history.orders = sortPaymentOrders(history.orders);
        co_return history;
    },
    AutoDispose);

// The signed-in user's VIP expiry as the history's summary shows it ("—" signed out or without one); it
// follows the session, not the history, so a VIP refresh elsewhere shows without a reload.
inline const auto paymentSummaryExpiryProvider = Provider<QString>("paymentSummaryExpiryProvider", [](Ref& ref) {
    const std::optional<auth::SignedIn> signedIn = ref.watch(auth::signedInProvider);
    return formatPaymentDate(signedIn ? signedIn->vip.expiresAt : QDateTime());
});

void registerPaymentHistoryQmlProviders();

}  // namespace tavirelo::vip
