/*
 * Remembers the last created order for the signed-in user and supplies the function that refreshes
 * the session's VIP state. The memory depends on the user id alone, and create writes to it only
 * if the ticket taken before the service call still holds.
 */
#include "pending_payment.h"

namespace tavirelo::vip {

std::optional<PendingPayment> PendingPaymentNotifier::build(Ref& ref) {
    ref.select(auth::signedInProvider, [](const std::optional<auth::SignedIn>& signedIn) {
        return signedIn ? std::optional<QString>(signedIn->user.id) : std::nullopt;
    });
    return std::nullopt;
}

QCoro::Task<PaymentCreateResult> PendingPaymentNotifier::create(int months, std::optional<qint64> linhthach) {
    const AliveToken current = ticket();
    PaymentRepository* payments = ref().read(paymentRepositoryProvider);
    const PaymentCreateResult created = co_await payments->create(months);
    // An order created for a user who has signed out meanwhile is not theirs to keep.
    if (!current) co_return created;
    // Ordering 6 months again without a gift keeps the one remembered for 6; going from 6 to 12
    // leaves it empty.
    if (!linhthach && state() && state()->createResult.months == months) linhthach = state()->linhthach;
    setState(PendingPayment{created, linhthach});
    co_return created;
}

VipRefresher sessionVipRefresher(ProviderScope& scope) {
    return [scope = &scope](std::optional<VipStatus> fresh) {
        return scope->notifier(auth::sessionControllerProvider)->refreshVip(std::move(fresh));
    };
}

}  // namespace tavirelo::vip
