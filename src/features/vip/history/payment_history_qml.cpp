/*
 * Makes the history, converted to order cards by paymentHistoryView, and the summary's expiry text
 * available to QML by name.
 */
#include "features/vip/history/payment_history_providers.h"
#include "toolkit/scope/qml_provider_registry.h"

namespace tavirelo::vip {

void registerPaymentHistoryQmlProviders() {
    registerQmlProvider(QStringLiteral("paymentHistoryProvider"), paymentHistoryProvider, paymentHistoryView);
    registerQmlProvider(QStringLiteral("paymentSummaryExpiryProvider"), paymentSummaryExpiryProvider);
}

}  // namespace tavirelo::vip
