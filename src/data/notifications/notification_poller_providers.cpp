/*
 * Ties a poller to the signed-in user and turns its two signals into streams. Both streams watch
 * the poller provider, so a change of user replaces the poller and reconnects them to the new one.
 * Without a user there is no poller and the streams add nothing.
 */
#include "data/notifications/notification_poller_providers.h"

#include "core/db/app_database_provider.h"
#include "core/realtime/realtime_providers.h"
#include "data/account/account_providers.h"
#include "toolkit/async/clock_providers.h"

namespace tavirelo {

const Provider<NotificationPoller*> notificationPollerProvider(
    "notificationPollerProvider", [](Ref& ref) -> std::unique_ptr<NotificationPoller> {
        const std::optional<QString> userId = ref.watch(realtime::realtimeUserIdProvider);
        // An empty id counts as signed out, just like none.
        if (!userId || userId->isEmpty()) return nullptr;
        auto poller = std::make_unique<NotificationPoller>(*ref.watch(notificationRepositoryProvider),
                                                           *ref.watch(db::appDatabaseProvider), *ref.watch(clockProvider),
                                                           *ref.watch(timerFactoryProvider));
        ref.onDispose([poller = poller.get()] { poller->dispose(); });
        // Handed over without being started: periodic polling needs a call to start() from a user
        // of this provider.
        return poller;
    });

const StreamProvider<qint64> unreadNotificationsProvider(
    "unreadNotificationsProvider", [](Ref& ref, StreamSink<qint64> sink) {
        NotificationPoller* poller = ref.watch(notificationPollerProvider);
        if (!poller) return;
        // A badge made after the first answer shows the count at once, not only after it next changes.
        if (const std::optional<qint64> last = poller->lastUnread()) sink.add(*last);
        // The sink's context object is the receiver, so Qt drops the connection when that object
        // is destroyed.
        QObject::connect(poller, &NotificationPoller::unreadChanged, sink.context(), [sink](qint64 unread) { sink.add(unread); });
    });

// Unlike the unread count, batches are not replayed: one announced before this stream connects
// does not reach it.
const StreamProvider<QList<AppNotification>> incomingNotificationsProvider(
    "incomingNotificationsProvider", [](Ref& ref, StreamSink<QList<AppNotification>> sink) {
        NotificationPoller* poller = ref.watch(notificationPollerProvider);
        if (!poller) return;
        QObject::connect(poller, &NotificationPoller::incoming, sink.context(),
                         [sink](const QList<AppNotification>& items) { sink.add(items); });
    });

}  // namespace tavirelo
