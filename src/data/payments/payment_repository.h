#pragma once

#include "data/payments/payment_history.h"
#include "data/payments/payment_order.h"
#include "toolkit/async/errors.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QString>

namespace tavirelo {

namespace network {
class ApiClient;
}

// Buying VIP by a bank transfer: create an order, then poll its status until it is paid, cancelled or
// expired. Every call needs a signed-in user. Holds only the client, which outlives it; every failure of a
// request is its ApiException.
class PaymentRepository {
public:
    explicit PaymentRepository(network::ApiClient& api) : api_(&api) {}

    // Only 1, 6 or 12 months: any other count fails with InvalidArgumentException ("months") and sends
    // nothing.
    QCoro::Task<PaymentCreateResult> create(int months);
    QCoro::Task<PaymentStatusResult> status(QString orderCode);
    // The orders of the short history.
    QCoro::Task<QList<PaymentOrder>> history();

private:
    network::ApiClient* api_;
};

// The full payment history with its summary, for the history page.
class PaymentHistoryRepository {
public:
    explicit PaymentHistoryRepository(network::ApiClient& api) : api_(&api) {}

    QCoro::Task<PaymentHistory> history();

private:
    network::ApiClient* api_;
};

}  // namespace tavirelo
