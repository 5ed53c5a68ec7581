/*
 * Decodes the service's donation answers into plain value types, field by field, through the
 * account_json helpers. Fallbacks are chosen here wherever a missing field needs more than the
 * helper's own default, and optional texts are handed to the property system as QVariant.
 */
#include "data/donations/donation.h"

#include "data/account/account_json.h"
#include "data/catalog/movie_card.h"

namespace tavirelo {

using namespace account_json;

namespace {

// A JSON number only; a numeric text is not parsed here.
double numberOrZero(const QJsonValue& value) {
    return value.isDouble() ? value.toDouble() : 0.0;
}

// jInt with the fallback, which also stands for a value that is not positive.
qint64 positiveOr(const QJsonValue& value, qint64 fallback) {
    // Two cases share the fallback: jInt applies it to a value it cannot read, the test below to
    // zero and negatives. With a fallback of 1000, a step of 0 gives 1000 and a step of 500 stays
    // 500.
    const qint64 number = jInt(value, fallback);
    return number > 0 ? number : fallback;
}

}  // namespace

DonateGoal DonateGoal::fromJson(const QJsonObject& json) {
    DonateGoal goal;
    goal.key = jStr(json.value(QLatin1String("key")));
    goal.name = jStr(json.value(QLatin1String("name")));
    goal.goalVnd = jInt(json.value(QLatin1String("goalVnd")));
    goal.raisedVnd = jInt(json.value(QLatin1String("raisedVnd")));
    goal.percent = numberOrZero(json.value(QLatin1String("percent")));
    goal.done = jFlag(json.value(QLatin1String("done")));
    // Must follow the reading of done, which supplies the fallback: a reached goal without this
    // flag is closed. A flag that is sent wins, even on a reached goal.
    goal.open = jFlag(json.value(QLatin1String("open")), !goal.done);
    return goal;
}

DonateProgress DonateProgress::fromJson(const QJsonObject& json) {
    DonateProgress progress;
    // The fallback is the member's own initialiser, so the default name is written only in the
    // header.
    progress.name = jStr(json.value(QLatin1String("name")), progress.name);
    progress.goals = jListOf<DonateGoal>(json.value(QLatin1String("goals")));
    progress.open = jFlag(json.value(QLatin1String("open")));
    progress.closedReason = jStrOrNull(json.value(QLatin1String("closedReason")));
    progress.goalUsd = jInt(json.value(QLatin1String("goalUsd")));
    progress.goalVnd = jInt(json.value(QLatin1String("goalVnd")));
    progress.raisedVnd = jInt(json.value(QLatin1String("raisedVnd")));
    progress.percent = numberOrZero(json.value(QLatin1String("percent")));
    progress.donors = jInt(json.value(QLatin1String("donors")));
    progress.minAmount = positiveOr(json.value(QLatin1String("minAmount")), kDefaultMinAmount);
    progress.maxAmount = positiveOr(json.value(QLatin1String("maxAmount")), kDefaultMaxAmount);
    progress.step = positiveOr(json.value(QLatin1String("step")), kDefaultStep);
    // Not passed through positiveOr, so a rate of 0 is kept.
    progress.linhthachPer1000 = jInt(json.value(QLatin1String("linhthachPer1000")), kDefaultLinhthachPer1000);
    return progress;
}

QVariant DonateProgress::closedReasonValue() const {
    return variantOrNull(closedReason);
}

DonateCreateResult DonateCreateResult::fromJson(const QJsonObject& json) {
    // The values are matched to members by position; swapping two of the same type, such as amount
    // and linhthach, would still compile.
    return {jStr(json.value(QLatin1String("orderCode"))), jInt(json.value(QLatin1String("amount"))),
            jInt(json.value(QLatin1String("linhthach"))), jStrOrNull(json.value(QLatin1String("qrCode")))};
}

QVariant DonateCreateResult::qrCodeValue() const {
    return variantOrNull(qrCode);
}

DonateStatusResult DonateStatusResult::fromJson(const QJsonObject& json) {
    return {jStr(json.value(QLatin1String("status"))), jFlag(json.value(QLatin1String("paid"))),
            jInt(json.value(QLatin1String("linhthach")))};
}

bool DonateStatusResult::ended() const {
    // "PAID" is not included, so code that polls until an order is settled must test paid as well.
    return status == QLatin1String("CANCELLED") || status == QLatin1String("EXPIRED");
}

DonorEntry DonorEntry::fromJson(const QJsonObject& json) {
    return {jInt(json.value(QLatin1String("rank"))), jStr(json.value(QLatin1String("name")), QStringLiteral("Ẩn danh")),
            jInt(json.value(QLatin1String("amountVnd")))};
}

}  // namespace tavirelo
