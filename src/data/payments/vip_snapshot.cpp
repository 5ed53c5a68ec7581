/*
 * Reads the user's VIP state and the plans on sale from one JSON object, keeping only plans that
 * can be offered.
 */
#include "data/payments/vip_snapshot.h"

#include "data/account/account_json.h"

namespace tavirelo {

using namespace account_json;

VipPlan VipPlan::fromJson(const QJsonObject& json) {
    VipPlan plan;
    plan.months = jInt(json.value(QLatin1String("months")));
    plan.amount = jInt(json.value(QLatin1String("amount")));
    plan.newExpiresAt = jDate(json.value(QLatin1String("newExpiresAt"))).toUTC();
    plan.linhthach = jInt(json.value(QLatin1String("linhthach")));
    plan.selected = jFlag(json.value(QLatin1String("selected")));
    plan.linhthachPrice = jInt(json.value(QLatin1String("linhthachPrice")));
    return plan;
}

VipSnapshot VipSnapshot::fromJson(const QJsonObject& json) {
    VipSnapshot snapshot;
    // The state's fields sit beside "plans" at the top level, so the whole object is passed on.
    snapshot.status = VipStatus::fromJson(json);
    snapshot.plans = jListOf<VipPlan>(json.value(QLatin1String("plans")));
    // Drops a plan with 0 months, for instance, whatever its price; the rest keep their order.
    snapshot.plans.removeIf([](const VipPlan& plan) { return !plan.isOffered(); });
    return snapshot;
}

}  // namespace tavirelo
