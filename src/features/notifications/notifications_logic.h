#pragma once

// The rules of the notifications list that the views and the list state share: the display order, the merge
// of newly polled items, and what a row shows and opens.
//
//     items = mergeIncoming(items, batch);          // the same list object when nothing was new
//
// The path a row opens is built by the views with the app's route builders (NotificationPaths.qml).

#include "data/notifications/notification.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace tavirelo::notifications {

// What a row's icon and colour stand for. Distinct from the preference switches' NotificationKind.
enum class NotificationRowKind { episode, reply, schedule, vip, account };

NotificationRowKind notificationRowKind(NotificationType type);
// The row icon's SVG text: a 24-unit outline in the current colour.
QString notificationIconSvg(NotificationRowKind kind);
// The title's name and ": " before a message the service left to its default; else the message alone.
QString notificationTitle(const AppNotification& notification);

// Account and VIP notices (passwordChanged to orderApproved) sort above every content notification.
bool isAccountNotification(NotificationType type);
// The account group, then the content group; each newest first, undated after dated, ties in given order.
QList<AppNotification> sortNotifications(const QList<AppNotification>& items);
// The incoming items not listed yet (each id once), sorted in with the existing ones ahead of equal dates.
// Gives `existing` itself, shared and uncopied, when nothing is new.
QList<AppNotification> mergeIncoming(const QList<AppNotification>& existing, const QList<AppNotification>& incoming);
AppNotification markedRead(AppNotification notification);

}  // namespace tavirelo::notifications
