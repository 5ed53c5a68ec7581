/*
 * Sends the two calls of an account's pending deletion and turns the first one's answer into a
 * DeletionScheduled. request() goes through the client's refresher so that it runs apart from
 * other signed-in calls, while cancel() needs no token and goes straight to the client.
 */
#include "data/account/account_deletion_api.h"

#include "core/network/api_client.h"
#include "data/account/account_json.h"

#include <cmath>

namespace tavirelo {

using namespace account_json;

DeletionScheduled DeletionScheduled::fromJson(const QJsonObject& json) {
    DeletionScheduled scheduled;
    scheduled.scheduledAt = jDate(json.value(QLatin1String("scheduledAt")));
    const QJsonValue grace = json.value(QLatin1String("graceDays"));
    // A fraction keeps the default: 14.0 gives 14, but 14.5 leaves 30.
    if (grace.isDouble() && std::trunc(grace.toDouble()) == grace.toDouble()) scheduled.graceDays = grace.toInteger();
    scheduled.alreadyPending = jFlag(json.value(QLatin1String("alreadyPending")));
    return scheduled;
}

QCoro::Task<DeletionScheduled> AccountDeletionApi::request(QString password) {
    // Copied out of the object, so nothing after the first suspension touches `this`; the client
    // must still outlive the call.
    network::ApiClient* api = api_;
    co_await api->refresher().waitIdle();
    const QJsonObject body{{QStringLiteral("password"), password}};
    auto send = [api, body] { return api->postExclusive(QStringLiteral("/me/delete-request"), body); };
    QCoro::Task<QJsonObject> exclusive = api->refresher().exclusive(send);
    co_return DeletionScheduled::fromJson(co_await std::move(exclusive));
}

QCoro::Task<> AccountDeletionApi::cancel(QString email, QString password) {
    const QJsonObject body{{QStringLiteral("email"), email.trimmed()}, {QStringLiteral("password"), password}};
    QCoro::Task<QJsonObject> request = api_->del(QStringLiteral("/me/delete-request"), body, network::ApiAuth::none);
    co_await std::move(request);
}

}  // namespace tavirelo
