// Orders paid by a bank transfer, shared by VIP payments and donations: order codes, the VietQR payload and
// web checkout page a bank app or browser pays them with, their states (PENDING until PAID, CANCELLED or
// EXPIRED) and the admin control that settles them, at once or after a number of status polls:
//   POST /__admin/orders {"orderCode", "status": "PAID|CANCELLED|EXPIRED", "afterPolls": 0}
// A pending order lapses to EXPIRED at its expiry time.
#pragma once

#include "router.h"

#include <QtCore/QDateTime>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavirelo::devserver {

struct BankOrder {
    QString code;
    QString userId;
    qint64 amount = 0;  // đồng
    QString purpose;    // what the transfer pays for, ASCII as bank transfer notes are ("VIP 6 thang")
    QDateTime createdAt;
    QDateTime expiresAt;
    QString status = QStringLiteral("PENDING");
    QJsonObject details;  // what the owning area keeps about the order (months, goal, credited linh thạch...)

    bool pending() const { return status == u"PENDING"; }
};

// An amount as Vietnamese pages write it: "259.000 đ".
QString vndText(qint64 amount);

class BankOrders {
public:
    // Called once when an order turns PAID, to credit what it bought.
    using PaidHandler = std::function<void(BankOrder& order)>;

    // `checkoutHost` ("host" or "host:port") names where the checkout pages are, whichever host was asked.
    explicit BankOrders(QString checkoutHost) : checkoutHost_(std::move(checkoutHost)) {}

    void registerRoutes(Router& api, Router& admin);

    // A new pending order; `prefix` starts its code ("TVR", "DN").
    BankOrder& open(const QString& prefix, const QString& userId, qint64 amount, const QString& purpose,
                    qint64 ttlSec, PaidHandler onPaid);
    // The user's orders whose code starts with `prefix`, oldest first.
    QList<BankOrder*> ordersOf(const QString& userId, const QString& prefix);

    // A status poll of the user's order named by the query's "orderCode" (starting with `prefix`): the poll
    // counts toward a change the test scheduled, and a pending order past its expiry lapses. Otherwise the
    // refusal to answer with: 400 without a code, 404 NOT_FOUND for an unknown or another user's order.
    struct Poll {
        BankOrder* order = nullptr;
        std::optional<HttpResponse> refusal;
    };
    Poll poll(const HttpRequest& request, const QString& userId, const QString& prefix);

    QString qrCode(const BankOrder& order) const;
    // https://<checkout host>/checkout/<code>
    QString checkoutUrl(const BankOrder& order) const;

private:
    QString checkoutHost_;
    struct Entry {
        BankOrder order;
        PaidHandler onPaid;
        QString scheduledStatus;  // the state the test control set, once pollsLeft more polls answered
        int pollsLeft = 0;
    };

    Entry* entry(const QString& code);
    // A pending order past its expiry lapses.
    static void lapseIfDue(BankOrder& order);
    void settle(Entry& entry, QString status);
    HttpResponse control(const HttpRequest& request);
    HttpResponse checkoutPage(const HttpRequest& request);

    std::vector<std::unique_ptr<Entry>> entries_;  // oldest first; entries never move
    int sequence_ = 0;
};

}  // namespace tavirelo::devserver
