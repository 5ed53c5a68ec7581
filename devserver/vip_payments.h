// VIP and its payments, per signed-in user: GET /api/v1/vip/status (the VIP state with the plans on sale,
// fixtures/vip_payments.json), POST /api/v1/payments/create (a bank-transfer order for 1, 6 or 12 months;
// a pending order of the same plan is re-used), GET /api/v1/payments/status (PENDING until the test control
// of BankOrders settles it; a paid order answers the new VIP state), GET /api/v1/payments/history (the paid
// orders; with include=all every order and a summary) and POST /api/v1/vip/buy (VIP for linh thạch,
// refused with INSUFFICIENT_LINHTHACH). A paid order or a purchase extends the user's VIP and credits
// linh thạch in the user's record, so /api/v1/auth/me shows it too; a paid order also notifies the user. Admin: POST /__admin/vip {"plans": [...]}
// puts those plans on sale; without "plans", the fixture's again.
#pragma once

#include "accounts.h"
#include "bank_orders.h"
#include "notifications.h"

#include <QtCore/QJsonArray>

#include <optional>

namespace tavirelo::devserver {

class VipPayments {
public:
    VipPayments(Accounts& accounts, BankOrders& orders, Notifications& notifications);
    void registerRoutes(Router& api, Router& admin);

private:
    HttpResponse status(const HttpRequest& request, const Accounts::Caller& caller) const;
    HttpResponse create(const HttpRequest& request, const Accounts::Caller& caller);
    HttpResponse orderStatus(const HttpRequest& request, const Accounts::Caller& caller);
    HttpResponse history(const HttpRequest& request, const Accounts::Caller& caller);
    HttpResponse buyWithLinhthach(const HttpRequest& request, const Accounts::Caller& caller);

    // The plan of a month count that the body names, or none.
    std::optional<QJsonObject> planOf(const QJsonValue& months) const;
    // The user's VIP expiry after adding `months` to what is left.
    static QDateTime expiryAfter(const User& user, int months);
    // Adds the months to the user's VIP and gives the new expiry.
    QDateTime extendVip(const QString& userId, int months);
    void creditLinhthach(const QString& userId, qint64 amount);

    Accounts& accounts_;
    BankOrders& orders_;
    Notifications& notifications_;
    QJsonArray fixturePlans_;
    QJsonArray plans_;
    QJsonObject pastOrders_;  // user id → the orders made before this run, newest first
};

}  // namespace tavirelo::devserver
