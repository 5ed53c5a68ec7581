/*
 * Sells VIP months in two ways and keeps the result in the user's own fixture record. A
 * bank-transfer order changes nothing when it is opened; the callback handed to BankOrders extends
 * the VIP, credits linh thạch and notifies once the order is paid. A purchase with linh thạch does
 * its work within the request. Both paths pick a plan through planOf and move the expiry through
 * extendVip, so they follow the same date rule that status uses to preview each plan. Orders live
 * in BankOrders, and history joins them with the fixture's past ones.
 */
#include "vip_payments.h"

#include "fixtures.h"
#include "signed_in.h"

namespace tavirelo::devserver {

namespace {

// 900 seconds, handed to BankOrders with each order opened here.
constexpr qint64 orderTtlSec = 15 * 60;
// Opening, listing and polling must all pass this same prefix, since it is what picks out the VIP
// orders in the shared BankOrders.
const QString orderPrefix = QStringLiteral("TVR");

// Gives a copy, empty when the user has no "vip" object; a change to it must be inserted back into
// the fixture, as extendVip does.
QJsonObject vipOf(const User& user) {
    return user.fixture.value(QStringLiteral("vip")).toObject();
}

HttpResponse invalidMonths() {
    return apiError(400, QStringLiteral("INVALID_MONTHS"), QStringLiteral("Chỉ có gói VIP 1, 6 hoặc 12 tháng."));
}

// The history's form of a live order: the lower-case state, and what a paid order credited.
QJsonObject historyEntry(const BankOrder& order) {
    // The status is lower-cased because history compares it with "paid", the spelling used for
    // past orders too, while the live order holds "PAID".
    QJsonObject entry{{QStringLiteral("orderId"), order.code},
                      {QStringLiteral("months"), order.details.value(QStringLiteral("months"))},
                      {QStringLiteral("amount"), order.amount},
                      {QStringLiteral("source"), QStringLiteral("app")},
                      {QStringLiteral("createdAt"), isoTime(order.createdAt)},
                      {QStringLiteral("status"), order.status.toLower()}};
    // The payment callback writes these two keys, so an order that is still unpaid has neither and
    // its entry leaves them out.
    for (const char* key : {"linhthach", "vipUntilAfter"}) {
        if (order.details.contains(QLatin1String(key)))
            entry.insert(QLatin1String(key), order.details.value(QLatin1String(key)));
    }
    return entry;
}

}  // namespace

VipPayments::VipPayments(Accounts& accounts, BankOrders& orders, Notifications& notifications)
    : accounts_(accounts), orders_(orders), notifications_(notifications) {
    const QJsonObject fixture = loadFixture(QStringLiteral("vip_payments.json")).object();
    // Kept apart from plans_ so that the admin call can bring the fixture's plans back without
    // reading the file again.
    fixturePlans_ = fixture.value(QStringLiteral("plans")).toArray();
    plans_ = fixturePlans_;
    pastOrders_ = fixture.value(QStringLiteral("pastOrders")).toObject();
}

void VipPayments::registerRoutes(Router& api, Router& admin) {
    admin.post(QStringLiteral("/__admin/vip"), [this](const HttpRequest& request) {
        const QJsonValue plans = request.jsonBody().value(QStringLiteral("plans"));
        // An empty array counts as a list and takes all plans off sale; a missing or non-array
        // value restores the fixture's. Orders already open keep the months and linh thạch they
        // were opened with.
        plans_ = plans.isArray() ? plans.toArray() : fixturePlans_;
        return HttpResponse::json({{QStringLiteral("ok"), true}});
    });
    // The parameter is auto because status is a const method and the others are not, so their
    // member pointers differ in type.
    const auto route = [this](auto method) {
        return signedIn(accounts_, [this, method](const HttpRequest& request, const Accounts::Caller& caller) {
            return (this->*method)(request, caller);
        });
    };
    api.get(QStringLiteral("/api/v1/vip/status"), route(&VipPayments::status));
    api.post(QStringLiteral("/api/v1/vip/buy"), route(&VipPayments::buyWithLinhthach));
    api.post(QStringLiteral("/api/v1/payments/create"), route(&VipPayments::create));
    api.get(QStringLiteral("/api/v1/payments/status"), route(&VipPayments::orderStatus));
    api.get(QStringLiteral("/api/v1/payments/history"), route(&VipPayments::history));
}

std::optional<QJsonObject> VipPayments::planOf(const QJsonValue& months) const {
    // Without this check a string or a missing value would read as 0 and could match a plan that
    // has no month count.
    if (!months.isDouble())
        return std::nullopt;
    for (const QJsonValue& plan : plans_) {
        // Compared as doubles so that a fraction is not cut down to a plan: 6.5 matches nothing,
        // where an integer comparison would take it for 6.
        if (plan.toObject().value(QStringLiteral("months")).toDouble() == months.toDouble())
            return plan.toObject();
    }
    return std::nullopt;
}

QDateTime VipPayments::expiryAfter(const User& user, int months) {
    const QJsonObject vip = vipOf(user);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const bool running = vip.value(QStringLiteral("isVip")).toBool();
    // The days left are added before the months, and daysLeft is ignored unless isVip is set. On
    // 10 January with 5 days left, one month gives 15 January and then 15 February. addMonths
    // falls back to the month's last day when the date doesn't exist there.
    return (running ? now.addDays(vip.value(QStringLiteral("daysLeft")).toInt()) : now).addMonths(months);
}

QDateTime VipPayments::extendVip(const QString& userId, int months) {
    // The pointer is used unchecked, so the id must belong to an existing user.
    User& user = *accounts_.mutableUser(userId);
    // Has to come before the record is rewritten, as it reads the old isVip and daysLeft.
    const QDateTime until = expiryAfter(user, months);
    QJsonObject vip = vipOf(user);
    vip.insert(QStringLiteral("isVip"), true);
    // The record holds whole days, not a date: from 10 January to 15 February it stores 36.
    vip.insert(QStringLiteral("daysLeft"), QDateTime::currentDateTimeUtc().daysTo(until));
    vip.insert(QStringLiteral("lastPlanMonths"), months);
    vip.remove(QStringLiteral("reminder"));  // the expiry it warned of has moved
    user.fixture.insert(QStringLiteral("vip"), vip);
    return until;
}

// A negative amount takes linh thạch away. There is no lower limit here, so a caller that spends
// must check the balance first; a missing balance counts as 0.
void VipPayments::creditLinhthach(const QString& userId, qint64 amount) {
    User& user = *accounts_.mutableUser(userId);
    user.fixture.insert(QStringLiteral("linhthach"),
                        user.fixture.value(QStringLiteral("linhthach")).toInteger() + amount);
}

HttpResponse VipPayments::status(const HttpRequest&, const Accounts::Caller& caller) const {
    QJsonObject answer = Accounts::vipJson(*caller.user);
    QJsonArray plans;
    for (const QJsonValue& value : plans_) {
        QJsonObject plan = value.toObject();
        // Worked out per request from the user's present state, and set on a copy, so plans_ stays
        // as loaded.
        plan.insert(QStringLiteral("newExpiresAt"),
                    isoTime(expiryAfter(*caller.user, plan.value(QStringLiteral("months")).toInt())));
        // Gives each plan the key, false where the plan doesn't have it.
        plan.insert(QStringLiteral("selected"), plan.value(QStringLiteral("selected")).toBool());
        plans.append(plan);
    }
    answer.insert(QStringLiteral("now"), isoTime(QDateTime::currentDateTimeUtc()));
    answer.insert(QStringLiteral("plans"), plans);
    return HttpResponse::json(answer);
}

HttpResponse VipPayments::create(const HttpRequest& request, const Accounts::Caller& caller) {
    const std::optional<QJsonObject> plan = planOf(request.jsonBody().value(QStringLiteral("months")));
    if (!plan)
        return invalidMonths();
    const int months = plan->value(QStringLiteral("months")).toInt();
    const QString userId = caller.user->id();
    BankOrder* order = nullptr;
    // There is no break, so among several matches the last in the list is taken.
    for (BankOrder* mine : orders_.ordersOf(userId, orderPrefix)) {
        if (mine->pending() && mine->details.value(QStringLiteral("months")).toInt() == months)
            order = mine;
    }
    const bool reused = order != nullptr;
    if (!order) {
        // Captured by value below, so the payment credits what the plan promised when the order
        // was opened, even if the admin has replaced the plans since.
        const qint64 linhthach = plan->value(QStringLiteral("linhthach")).toInteger();
        order = &orders_.open(orderPrefix, userId, plan->value(QStringLiteral("amount")).toInteger(),
                              QStringLiteral("TAVIRELO VIP %1 thang").arg(months), orderTtlSec,
                              [this, months, linhthach](BankOrder& paid) {
                                  // Each run adds the months and the linh thạch again, so it must
                                  // run once per order.
                                  const QDateTime until = extendVip(paid.userId, months);
                                  creditLinhthach(paid.userId, linhthach);
                                  paid.details.insert(QStringLiteral("linhthach"), linhthach);
                                  paid.details.insert(QStringLiteral("vipUntilAfter"), isoTime(until));
                                  notifications_.notify(
                                      paid.userId, Notifications::Kind::vip,
                                      {QStringLiteral("order_approved"),
                                       QStringLiteral("Đơn hàng VIP %1 tháng của bạn đã được duyệt.").arg(months),
                                       {}, {}, {}});
                              });
        // The search above finds a pending order by this value; without it the months would read
        // as 0 and a repeated request would open a second order.
        order->details.insert(QStringLiteral("months"), months);
    }
    // The amount comes from the order, not the plan, so a re-used order keeps its first price.
    // Here expiresAt is in epoch seconds, unlike the ISO times in the other answers.
    return HttpResponse::json({{QStringLiteral("paid"), false},
                               {QStringLiteral("reused"), reused},
                               {QStringLiteral("orderCode"), order->code},
                               {QStringLiteral("checkoutUrl"), orders_.checkoutUrl(*order)},
                               {QStringLiteral("qrCode"), orders_.qrCode(*order)},
                               {QStringLiteral("amount"), order->amount},
                               {QStringLiteral("months"), months},
                               {QStringLiteral("expiresAt"), order->expiresAt.toSecsSinceEpoch()}});
}

HttpResponse VipPayments::orderStatus(const HttpRequest& request, const Accounts::Caller& caller) {
    const BankOrders::Poll polled = orders_.poll(request, caller.user->id(), orderPrefix);
    // The order is read only once a refusal has been ruled out.
    if (polled.refusal)
        return *polled.refusal;
    BankOrder* order = polled.order;
    QJsonObject answer{{QStringLiteral("orderCode"), order->code},
                       {QStringLiteral("status"), order->status},
                       {QStringLiteral("paid"), order->status == u"PAID"},
                       {QStringLiteral("amount"), order->amount},
                       {QStringLiteral("months"), order->details.value(QStringLiteral("months"))}};
    if (order->status == u"PAID")
        answer.insert(QStringLiteral("vip"), Accounts::vipJson(*caller.user));
    return HttpResponse::json(answer);
}

HttpResponse VipPayments::history(const HttpRequest& request, const Accounts::Caller& caller) {
    const bool everything = queryText(request, "include") == u"all";
    QJsonArray all;
    const QList<BankOrder*> live = orders_.ordersOf(caller.user->id(), orderPrefix);
    // Walked backwards and put ahead of the past orders, which were made before this run and are
    // already newest first.
    for (auto order = live.crbegin(); order != live.crend(); ++order)
        all.append(historyEntry(**order));
    for (const QJsonValue& past : pastOrders_.value(caller.user->id()).toArray())
        all.append(past);
    QJsonArray orders;
    qint64 linhthachTotal = 0;
    for (const QJsonValue& value : all) {
        const QString status = value.toObject().value(QStringLiteral("status")).toString();
        // An order in "processing" counts as paid, both for the list and for the total.
        const bool paid = status == u"paid" || status == u"processing";
        // Summed before the filter's choice, so include=all lists unpaid orders without adding
        // them to the total. Paid 100, processing 50 and one expired order give 150.
        if (paid)
            linhthachTotal += value.toObject().value(QStringLiteral("linhthach")).toInteger();
        if (paid || everything)
            orders.append(value);
    }
    QJsonObject answer{{QStringLiteral("orders"), orders}};
    if (everything) {
        answer.insert(QStringLiteral("summary"),
                      QJsonObject{{QStringLiteral("linhthachTotal"), linhthachTotal},
                                  {QStringLiteral("vipExpiresAt"),
                                   Accounts::vipJson(*caller.user).value(QStringLiteral("expiresAt"))}});
    }
    return HttpResponse::json(answer);
}

HttpResponse VipPayments::buyWithLinhthach(const HttpRequest& request, const Accounts::Caller& caller) {
    const std::optional<QJsonObject> plan = planOf(request.jsonBody().value(QStringLiteral("months")));
    if (!plan)
        return invalidMonths();
    const qint64 price = plan->value(QStringLiteral("linhthachPrice")).toInteger();
    const qint64 balance = caller.user->fixture.value(QStringLiteral("linhthach")).toInteger();
    // A balance equal to the price is enough and leaves 0. The refusal comes before any change to
    // the record.
    if (balance < price) {
        return apiError(400, QStringLiteral("INSUFFICIENT_LINHTHACH"),
                        QStringLiteral("Bạn không đủ linh thạch để đổi gói VIP này."),
                        {{QStringLiteral("required"), price}, {QStringLiteral("balance"), balance}});
    }
    const QString userId = caller.user->id();
    // Takes the price off. This path opens no order and sends no notification, so the purchase
    // doesn't appear in the payment history.
    creditLinhthach(userId, -price);
    extendVip(userId, plan->value(QStringLiteral("months")).toInt());
    // Looked up after both changes, so the answer carries the new balance and VIP state; the
    // balance read above is out of date by now.
    const User& buyer = *accounts_.user(userId);
    return HttpResponse::json({{QStringLiteral("ok"), true},
                               {QStringLiteral("linhthach"), buyer.fixture.value(QStringLiteral("linhthach"))},
                               {QStringLiteral("vip"), Accounts::vipJson(buyer)}});
}

}  // namespace tavirelo::devserver
