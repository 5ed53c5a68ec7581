#pragma once

#include "data/notifications/notification.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace tavirelo {

namespace network {
class ApiClient;
}

// The viewer's notifications and notification preferences on the service. Every call needs a signed-in
// viewer. Holds only the client, which outlives it; every failure is the call's ApiException.
class NotificationRepository {
public:
    static constexpr qint64 kPageSize = 20;
    // The most ids one mark-read request carries.
    static constexpr qsizetype kMarkReadChunk = 100;

    explicit NotificationRepository(network::ApiClient& api) : api_(&api) {}

    QCoro::Task<NotificationPage> list(qint64 page = 1);
    // The notifications newer than `since` (the previous poll's serverTime); none or empty asks without it.
    QCoro::Task<NotificationPoll> poll(std::optional<QString> since);
    // Without ids: all of the viewer's notifications. An empty list sends nothing. Longer lists go in
    // requests of at most 100 ids, one after another, so every id reaches the service.
    QCoro::Task<> markRead(std::optional<QStringList> ids = std::nullopt);
    QCoro::Task<NotificationPrefs> getPrefs();
    // Sends only the given flags; with none given it reads the preferences instead. Gives the preferences
    // as the service now holds them.
    QCoro::Task<NotificationPrefs> patchPrefs(NotificationPrefsChanges changes);

private:
    network::ApiClient* api_;
};

}  // namespace tavirelo
