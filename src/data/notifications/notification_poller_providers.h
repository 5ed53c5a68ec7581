#pragma once

// The notification poller of the signed-in viewer and its two announcements: the unread count (the home
// badge, the notifications list) and each batch of new notifications (the list, the toasts).

#include "data/notifications/notification_poller.h"
#include "toolkit/scope/provider.h"
#include "toolkit/scope/stream_provider.h"

namespace tavirelo {

// None while nobody is signed in; a new viewer gets a new poller and the old one is disposed.
extern const Provider<NotificationPoller*> notificationPollerProvider;

// The poller's unread count, starting from the last one it announced; loading (read as 0) until its first
// answer, and without a poller.
extern const StreamProvider<qint64> unreadNotificationsProvider;

// The poller's batches of new notifications; nothing without a poller.
extern const StreamProvider<QList<AppNotification>> incomingNotificationsProvider;

}  // namespace tavirelo
