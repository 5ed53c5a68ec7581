// The notifications list over the local stand-in, signed in as a fixture user, with the poller's two
// streams fed by the test.
#pragma once

#include "data/notifications/notification_poller_providers.h"
#include "features/notifications/notifications_controller.h"
#include "notification_faults.h"
#include "stand_in_scope.h"

namespace tavirelo::test {

// Where a test puts the events of a stream provider it replaced.
template <typename T>
struct StreamFeed {
    std::shared_ptr<std::optional<StreamSink<T>>> sink = std::make_shared<std::optional<StreamSink<T>>>();

    ProviderOverride replacing(const StreamProvider<T>& provider) const {
        return provider.overrideWith([sink = sink](Ref&, StreamSink<T> next) { *sink = next; });
    }
    void add(T value) const {
        if (*sink) (*sink)->add(std::move(value));
    }
};

// The streams the list listens to, which the scope of the stand replaces.
struct NotificationFeeds {
    StreamFeed<QList<AppNotification>> incoming;
    StreamFeed<qint64> unread;
};

struct NotificationsListStand : NotificationFeeds, StandInScope {
    static inline const QString kPath = kNotificationsPath;

    explicit NotificationsListStand(const QString& userId = QString::fromLatin1(DevServer::vipUserId))
        : StandInScope({incoming.replacing(incomingNotificationsProvider), unread.replacing(unreadNotificationsProvider)}) {
        stand.signIn(userId);
    }

    // Keeps the list alive as a page watching it would; the list loads page 1 at the next turn.
    notifications::NotificationsController* open() {
        watching_ = std::make_unique<ProviderSubscription>(
            scope.listen(notifications::notificationsControllerProvider, [](const notifications::NotificationsState&) {}));
        return scope.notifier(notifications::notificationsControllerProvider);
    }
    void leave() {
        watching_.reset();
        scope.flush();
    }
    void servePage(const QJsonArray& items, qint64 unreadCount, int delayMs = 0) {
        serveNotificationPage(server(), items, unreadCount, delayMs);
    }
    void refuse(const QByteArray& method, int times = 1, int delayMs = 0) { refuseNotifications(server(), method, times, delayMs); }

private:
    std::unique_ptr<ProviderSubscription> watching_;
};

}  // namespace tavirelo::test
