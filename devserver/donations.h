// The donation fund of fixtures/donations.json: GET /api/v1/donate (the fund with its goals, raised
// amounts, donor count and the limits of a donation), POST /api/v1/donate/create (a bank-transfer order for
// an amount from the minimum to the maximum in whole steps, to an open goal or the fund), GET
// /api/v1/donate/status (PENDING until the test control of BankOrders settles it; a paid donation raises the
// fund and its goal, joins the donor list and credits linh thạch to the donor's record) and GET
// /api/v1/donate/donors (largest first; anonymous donors have no name). Reading needs no sign-in.
#pragma once

#include "accounts.h"
#include "bank_orders.h"

#include <QtCore/QJsonArray>

namespace tavirelo::devserver {

class Donations {
public:
    Donations(Accounts& accounts, BankOrders& orders);
    void registerRoutes(Router& api);

private:
    HttpResponse create(const HttpRequest& request, const Accounts::Caller& caller);
    HttpResponse status(const HttpRequest& request, const Accounts::Caller& caller);
    HttpResponse donors() const;

    // The fund as GET /api/v1/donate answers it.
    QJsonObject progress() const;
    qint64 limit(const char* key) const;
    void receive(const BankOrder& order);

    Accounts& accounts_;
    BankOrders& orders_;
    QJsonObject fund_;
    QJsonArray goals_;
    QList<QJsonObject> donors_;
    qint64 unassignedRaisedVnd_ = 0;  // given to the fund without a goal
};

}  // namespace tavirelo::devserver
