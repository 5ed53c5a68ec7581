/*
 * Sends the donation and VIP calls to the service and turns each JSON answer into a typed result.
 * Each method is a coroutine that waits for the client and then decodes the answer, so a failed
 * call skips the decoding and reaches the awaiting caller as it is. The two reads made without a
 * token say so with ApiAuth::none; the other calls rely on the client's default.
 */
#include "data/donations/donate_repository.h"

#include "core/network/api_client.h"
#include "data/account/account_json.h"

namespace tavirelo {

using network::ApiAuth;

QCoro::Task<DonateProgress> DonateRepository::progress() {
    const network::HttpQuery noQuery;  // named: GCC 12 destroys a braced temporary of a co_await twice
    co_return DonateProgress::fromJson(co_await api_->get(QStringLiteral("/donate"), noQuery, ApiAuth::none));
}

QCoro::Task<DonateCreateResult> DonateRepository::create(qint64 amount, std::optional<QString> goal) {
    QJsonObject body{{QStringLiteral("amount"), amount}};
    if (goal) body.insert(QStringLiteral("goal"), *goal);
    co_return DonateCreateResult::fromJson(co_await api_->post(QStringLiteral("/donate/create"), body));
}

QCoro::Task<DonateStatusResult> DonateRepository::status(QString orderCode) {
    const network::HttpQuery query{{QStringLiteral("orderCode"), orderCode}};
    co_return DonateStatusResult::fromJson(co_await api_->get(QStringLiteral("/donate/status"), query));
}

QCoro::Task<QList<DonorEntry>> DonateRepository::donors() {
    const network::HttpQuery noQuery;
    const QJsonObject answer = co_await api_->get(QStringLiteral("/donate/donors"), noQuery, ApiAuth::none);
    co_return account_json::jListOf<DonorEntry>(answer.value(QLatin1String("donors")));
}

QCoro::Task<qint64> DonateRepository::buyVipWithLinhthach(int months) {
    const QJsonObject body{{QStringLiteral("months"), months}};
    const QJsonObject answer = co_await api_->post(QStringLiteral("/vip/buy"), body);
    // When no number can be read the result is 0, so a caller cannot tell a missing balance from
    // an empty one.
    co_return account_json::jNumberOrNull(answer.value(QLatin1String("linhthach"))).value_or(0);
}

}  // namespace tavirelo
