/*
 * Reads the two answers of a purchase: the order that was created and the later status polls. Each
 * reader starts from a default result and fills it field by field, so a status that matches no
 * known text simply keeps its default. The expiry comes in two encodings, and both end as a UTC
 * instant or an invalid date. Private getters pass the optional fields to QML as variants.
 */
#include "data/payments/payment_order.h"

#include "data/account/account_json.h"
#include "data/catalog/movie_card.h"

namespace tavirelo {

using namespace account_json;

namespace {

// Whole seconds after the epoch when the value is a number, else the date rule; a UTC instant either way.
QDateTime epochSecondsOrDate(const QJsonValue& value) {
    if (value.isDouble()) {
        const std::optional<qint64> seconds = jNumberOrNull(value);
        // A value of 90 gives 00:01:30 UTC on 1 January 1970; when no whole number can be read,
        // the result is an invalid date and not the epoch.
        return seconds ? QDateTime::fromSecsSinceEpoch(*seconds, Qt::UTC) : QDateTime();
    }
    return jDate(value).toUTC();
}

}  // namespace

PaymentCreateResult PaymentCreateResult::fromJson(const QJsonObject& json) {
    PaymentCreateResult result;
    result.paid = jFlag(json.value(QLatin1String("paid")));
    result.orderCode = jStr(json.value(QLatin1String("orderCode")));
    result.checkoutUrl = jStrOrNull(json.value(QLatin1String("checkoutUrl")));
    result.qrCode = jStrOrNull(json.value(QLatin1String("qrCode")));
    result.amount = jInt(json.value(QLatin1String("amount")));
    result.months = jInt(json.value(QLatin1String("months")));
    result.expiresAt = epochSecondsOrDate(json.value(QLatin1String("expiresAt")));
    return result;
}

QVariant PaymentCreateResult::checkoutUrlValue() const {
    return variantOrNull(checkoutUrl);
}

QVariant PaymentCreateResult::qrCodeValue() const {
    return variantOrNull(qrCode);
}

QString paymentStatusName(PaymentStatus status) {
    switch (status) {
    case PaymentStatus::pending:
        return QStringLiteral("pending");
    case PaymentStatus::paid:
        return QStringLiteral("paid");
    case PaymentStatus::cancelled:
        return QStringLiteral("cancelled");
    case PaymentStatus::expired:
        return QStringLiteral("expired");
    }
    return {};
}

PaymentStatusResult PaymentStatusResult::fromJson(const QJsonObject& json) {
    PaymentStatusResult result;
    const QJsonValue status = json.value(QLatin1String("status"));
    // The wire texts are upper case, while paymentStatusName returns lower case, so the name
    // function cannot serve for this comparison.
    if (status == QLatin1String("PAID")) {
        result.status = PaymentStatus::paid;
    } else if (status == QLatin1String("CANCELLED")) {
        result.status = PaymentStatus::cancelled;
    } else if (status == QLatin1String("EXPIRED")) {
        result.status = PaymentStatus::expired;
    }
    // Read from its own field and not derived from the status: an answer with paid true and an
    // unknown status text gives paid together with pending.
    result.paid = jFlag(json.value(QLatin1String("paid")));
    result.amount = jInt(json.value(QLatin1String("amount")));
    result.months = jInt(json.value(QLatin1String("months")));
    result.vip = jMapOrNull(json.value(QLatin1String("vip")));
    return result;
}

QVariant PaymentStatusResult::vipValue() const {
    // A nullptr variant reaches QML as null, whereas an empty QVariant would arrive as undefined.
    return vip ? QVariant(vip->toVariantMap()) : QVariant::fromValue(nullptr);
}

}  // namespace tavirelo
