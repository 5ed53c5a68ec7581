#pragma once

// The account's deletion on the service: the signed-in request, which the service carries out after a grace
// period, and the cancel of a pending one, made while signed out.
//
//     AccountDeletionApi* deletion = scope.read(accountDeletionApiProvider);
//     const DeletionScheduled scheduled = co_await deletion->request(password);   // ApiException
//     co_await deletion->cancel(email, password);

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

namespace tavirelo {

namespace network {
class ApiClient;
}

// The answer to a deletion request.
struct DeletionScheduled {
    static constexpr qint64 kDefaultGraceDays = 30;

    QDateTime scheduledAt;  // invalid when the answer names no readable day
    qint64 graceDays = kDefaultGraceDays;
    bool alreadyPending = false;

    // "scheduledAt" by the date rule, "graceDays" only when it is a whole number, "alreadyPending" only when
    // it is the boolean true.
    static DeletionScheduled fromJson(const QJsonObject& json);
};

// Holds only the client, which outlives it; every failure is the call's ApiException.
class AccountDeletionApi {
public:
    explicit AccountDeletionApi(network::ApiClient& api) : api_(&api) {}

    // Asks for the deletion with the password as typed: after a token refresh in flight has ended, alone
    // (the requests in flight drain first, new ones wait until it ends).
    QCoro::Task<DeletionScheduled> request(QString password);
    // Withdraws a pending deletion; signed out, so the account is proven by the sign-in name (sent trimmed)
    // and the password (as typed), without a token.
    QCoro::Task<> cancel(QString email, QString password);

private:
    network::ApiClient* api_;
};

}  // namespace tavirelo
