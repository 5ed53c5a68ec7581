/*
 * Sends the payment requests through the client and parses each JSON answer once it arrives. Both
 * histories ask the same path: the short one keeps only the orders, the full one adds a query and
 * reads the summary too. A failed request passes through to whoever awaits the task.
 */
#include "data/payments/payment_repository.h"

#include "core/network/api_client.h"
#include "data/account/account_json.h"

namespace tavirelo {

namespace {

const QString kHistoryPath = QStringLiteral("/payments/history");

}  // namespace

QCoro::Task<PaymentCreateResult> PaymentRepository::create(int months) {
    // The throw happens inside the coroutine, so the exception is kept in the task and surfaces
    // when the caller awaits it.
    if (months != 1 && months != 6 && months != 12) {
        throw InvalidArgumentException(QStringLiteral("months"), months, QStringLiteral("Chỉ nhận 1, 6 hoặc 12 tháng"));
    }
    const QJsonObject body{{QStringLiteral("months"), months}};
    co_return PaymentCreateResult::fromJson(co_await api_->post(QStringLiteral("/payments/create"), body));
}

// Taken by value, so the text lives in the coroutine's own frame and cannot dangle across a
// suspension.
QCoro::Task<PaymentStatusResult> PaymentRepository::status(QString orderCode) {
    const network::HttpQuery query{{QStringLiteral("orderCode"), orderCode}};
    co_return PaymentStatusResult::fromJson(co_await api_->get(QStringLiteral("/payments/status"), query));
}

QCoro::Task<QList<PaymentOrder>> PaymentRepository::history() {
    const QJsonObject answer = co_await api_->get(kHistoryPath);
    co_return account_json::jListOf<PaymentOrder>(answer.value(QLatin1String("orders")));
}

QCoro::Task<PaymentHistory> PaymentHistoryRepository::history() {
    const network::HttpQuery query{{QStringLiteral("include"), QStringLiteral("all")}};
    co_return PaymentHistory::fromJson(co_await api_->get(kHistoryPath, query));
}

}  // namespace tavirelo
