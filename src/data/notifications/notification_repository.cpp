/*
 * Maps each notification call to one HTTP path and reads the answer into the value types. Failures
 * are not caught here, so they reach the caller through the awaited task.
 */
#include "data/notifications/notification_repository.h"

#include "core/network/api_client.h"

#include <QtCore/QJsonArray>

namespace tavirelo {

using network::ApiClient;
using network::HttpQuery;

namespace {

const QString kPrefsPath = QStringLiteral("/me/notification-prefs");

// Tests whether the flag is given, not its value: false is sent as false, and only none leaves the
// key out.
void putFlag(QJsonObject& body, const char* name, const std::optional<bool>& flag) {
    if (flag) body.insert(QLatin1String(name), *flag);
}

}  // namespace

QCoro::Task<NotificationPage> NotificationRepository::list(qint64 page) {
    const HttpQuery query{{QStringLiteral("page"), QString::number(page)}, {QStringLiteral("limit"), QString::number(kPageSize)}};
    co_return NotificationPage::fromJson(co_await api_->get(QStringLiteral("/notifications"), query));
}

QCoro::Task<NotificationPoll> NotificationRepository::poll(std::optional<QString> since) {
    HttpQuery query;
    if (since && !since->isEmpty()) query.append({QStringLiteral("since"), *since});
    co_return NotificationPoll::fromJson(co_await api_->get(QStringLiteral("/notifications/poll"), query));
}

// Takes the ids by value, so they live in the coroutine across its awaits. 250 ids go out as 100,
// 100 and 50. If the second request fails, the first has already been sent and the third is not.
QCoro::Task<> NotificationRepository::markRead(std::optional<QStringList> ids) {
    // The client outlives this repository, which may be replaced between two chunks.
    ApiClient* api = api_;
    if (!ids) {
        co_await api->post(QStringLiteral("/notifications"), QJsonObject());
        co_return;
    }
    for (qsizetype start = 0; start < ids->size(); start += kMarkReadChunk) {
        const QJsonObject body{{QStringLiteral("ids"), QJsonArray::fromStringList(ids->mid(start, kMarkReadChunk))}};
        co_await api->post(QStringLiteral("/notifications"), body);
    }
}

QCoro::Task<NotificationPrefs> NotificationRepository::getPrefs() {
    const QJsonObject answer = co_await api_->get(kPrefsPath);
    co_return NotificationPrefs::fromJson(answer.value(QLatin1String("prefs")));
}

QCoro::Task<NotificationPrefs> NotificationRepository::patchPrefs(NotificationPrefsChanges changes) {
    if (changes.isEmpty()) co_return co_await getPrefs();
    QJsonObject body;
    putFlag(body, "newEpisode", changes.newEpisode);
    putFlag(body, "reply", changes.reply);
    putFlag(body, "vip", changes.vip);
    putFlag(body, "schedule", changes.schedule);
    const QJsonObject answer = co_await api_->patch(kPrefsPath, body);
    // The result comes from the answer and not from merging the changes locally, so it also shows
    // flags that were changed elsewhere.
    co_return NotificationPrefs::fromJson(answer.value(QLatin1String("prefs")));
}

}  // namespace tavirelo
