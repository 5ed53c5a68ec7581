/*
 * Turns the JSON of payment orders and of the whole history into value types, with getters that
 * hand their optional fields to QML as variants. Reading a history parses the order list through
 * PaymentOrder, then takes the total and the VIP expiry from a nested summary. The status parser
 * compares against the same function that names a status, so both directions share one set of
 * texts.
 */
#include "data/payments/payment_history.h"

#include "data/account/account_json.h"
#include "data/catalog/movie_card.h"

#include <array>

namespace tavirelo {

using namespace account_json;

namespace {

// The statuses that the parser looks up by name; other is left out because it is the fallback.
constexpr std::array kOrderStatuses{PaymentOrderStatus::paid, PaymentOrderStatus::processing,
                                    PaymentOrderStatus::pending, PaymentOrderStatus::expired,
                                    PaymentOrderStatus::cancelled};

}  // namespace

QString paymentOrderStatusName(PaymentOrderStatus status) {
    switch (status) {
    case PaymentOrderStatus::paid:
        return QStringLiteral("paid");
    case PaymentOrderStatus::processing:
        return QStringLiteral("processing");
    case PaymentOrderStatus::pending:
        return QStringLiteral("pending");
    case PaymentOrderStatus::expired:
        return QStringLiteral("expired");
    case PaymentOrderStatus::cancelled:
        return QStringLiteral("cancelled");
    case PaymentOrderStatus::other:
        return QStringLiteral("other");
    }
    // Reached only by a value outside the enumerators. With no default case, the compiler can warn
    // when a new enumerator is left unnamed.
    return {};
}

std::optional<PaymentOrderStatus> parsePaymentOrderStatus(const QJsonValue& value) {
    if (value.isUndefined() || value.isNull()) return std::nullopt;
    for (const PaymentOrderStatus status : kOrderStatuses) {
        // A value that is not a string, such as 5, matches no status and ends as other instead of
        // none.
        if (value.isString() && paymentOrderStatusName(status) == value.toString()) return status;
    }
    return PaymentOrderStatus::other;
}

PaymentOrder PaymentOrder::fromJson(const QJsonObject& json) {
    PaymentOrder order;
    order.orderId = jStr(json.value(QLatin1String("orderId")));
    order.months = jInt(json.value(QLatin1String("months")));
    order.amount = jInt(json.value(QLatin1String("amount")));
    order.source = jStr(json.value(QLatin1String("source")));
    order.createdAt = jDate(json.value(QLatin1String("createdAt"))).toUTC();
    order.status = parsePaymentOrderStatus(json.value(QLatin1String("status")));
    order.linhthach = jNumberOrNull(json.value(QLatin1String("linhthach")));
    order.vipUntilAfter = jDate(json.value(QLatin1String("vipUntilAfter"))).toUTC();
    return order;
}

QVariant PaymentOrder::statusValue() const {
    // Maps the inner value first, so an order without a status stays distinct from one whose
    // status is named "other".
    return variantOrNull(status ? std::optional(paymentOrderStatusName(*status)) : std::nullopt);
}

QVariant PaymentOrder::linhthachValue() const {
    return variantOrNull(linhthach);
}

PaymentHistory PaymentHistory::fromJson(const QJsonObject& json) {
    PaymentHistory history;
    history.orders = jListOf<PaymentOrder>(json.value(QLatin1String("orders")));
    // Without a summary object the total stays empty and the expiry stays an invalid date; the
    // orders read above are kept.
    if (const std::optional<QJsonObject> summary = jMapOrNull(json.value(QLatin1String("summary")))) {
        history.linhthachTotal = jNumberOrNull(summary->value(QLatin1String("linhthachTotal")));
        history.vipExpiresAt = jDate(summary->value(QLatin1String("vipExpiresAt"))).toUTC();
    }
    return history;
}

QVariant PaymentHistory::linhthachTotalValue() const {
    return variantOrNull(linhthachTotal);
}

}  // namespace tavirelo
