/*
 * Turns notifications into what the list shows: a row kind and icon, a title, and the order of the
 * rows. The functions work on their arguments and keep no state. sortNotifications() sets the
 * display order, and mergeIncoming() goes through it after dropping known ids, so loaded and
 * polled items end up ordered by the same rule.
 */
#include "features/notifications/notifications_logic.h"

#include "ui/icons/kx_icons.h"

#include <QtCore/QSet>

#include <algorithm>

namespace tavirelo::notifications {

using namespace Qt::StringLiterals;

namespace {

// The path goes into the attribute unescaped, so it must hold no quotes or markup.
QString outlineIcon(const QString& path) {
    return uR"(<svg viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="2.0" stroke-linecap="round" stroke-linejoin="round" xmlns="http://www.w3.org/2000/svg"><path d=")"_s
           + path + u"\"/></svg>"_s;
}

// Later dates first, undated after dated; equal or missing dates keep their positions.
bool newerFirst(const AppNotification& a, const AppNotification& b) {
    const bool aDated = a.createdAt.isValid();
    const bool bDated = b.createdAt.isValid();
    if (aDated && bDated) return a.createdAt > b.createdAt;
    return aDated && !bDated;
}

}  // namespace

// Without a default label, compilers can warn when a new type is not handled here; such a type
// would get the episode row.
NotificationRowKind notificationRowKind(NotificationType type) {
    switch (type) {
    case NotificationType::commentReply: return NotificationRowKind::reply;
    case NotificationType::scheduleReminder: return NotificationRowKind::schedule;
    case NotificationType::passwordChanged:
    case NotificationType::orderApproved: return NotificationRowKind::account;
    case NotificationType::vipExpiring7:
    case NotificationType::vipExpiring3:
    case NotificationType::vipExpiring1:
    case NotificationType::vipExpired:
    case NotificationType::vipAdjusted: return NotificationRowKind::vip;
    case NotificationType::movieUpdated:
    case NotificationType::unknown: break;
    }
    return NotificationRowKind::episode;
}

QString notificationIconSvg(NotificationRowKind kind) {
    switch (kind) {
    case NotificationRowKind::episode: return outlineIcon(u"M7 4l13 8-13 8z"_s);
    case NotificationRowKind::reply: return outlineIcon(u"M4 5h16v11H9l-5 4z"_s);
    case NotificationRowKind::schedule: return ui::kxIconSvg(u"calendar"_s);
    case NotificationRowKind::vip: return outlineIcon(u"M3 8l4 4 5-7 5 7 4-4-2 11H5z"_s);
    case NotificationRowKind::account: break;
    }
    return ui::kxIconSvg(u"bell"_s);
}

QString notificationTitle(const AppNotification& notification) {
    // For a movie named "A" and the default message "B" the title is "A: B". A message that
    // differs from the default stays as it is, even with a movie.
    const bool named = notification.movie && !notification.movie->title.isEmpty();
    if (named && notification.type != NotificationType::unknown
        && notification.message == notificationTypeDefaultMessage(notification.type)) {
        return notification.movie->title + u": "_s + notification.message;
    }
    return notification.message;
}

bool isAccountNotification(NotificationType type) {
    // Compares enum positions, so the declaration order matters: a type declared between these two
    // joins the account group.
    return type >= NotificationType::passwordChanged && type <= NotificationType::orderApproved;
}

QList<AppNotification> sortNotifications(const QList<AppNotification>& items) {
    QList<AppNotification> sorted;
    sorted.reserve(items.size());
    for (const AppNotification& item : items) {
        if (isAccountNotification(item.type)) sorted.append(item);
    }
    // The boundary between the groups. Content of day 3, account of day 1 and content of day 5 are
    // gathered as account 1, content 3, content 5 with the boundary at 1; sorting each side gives
    // account 1, content 5, content 3.
    const qsizetype accounts = sorted.size();
    for (const AppNotification& item : items) {
        if (!isAccountNotification(item.type)) sorted.append(item);
    }
    std::stable_sort(sorted.begin(), sorted.begin() + accounts, newerFirst);
    std::stable_sort(sorted.begin() + accounts, sorted.end(), newerFirst);
    return sorted;
}

QList<AppNotification> mergeIncoming(const QList<AppNotification>& existing, const QList<AppNotification>& incoming) {
    QSet<QString> seen;
    seen.reserve(existing.size() + incoming.size());
    for (const AppNotification& item : existing) seen.insert(item.id);
    QList<AppNotification> merged;
    for (const AppNotification& item : incoming) {
        // The listed copy wins over an incoming one with the same id, so an item marked read here
        // does not turn unread again.
        if (seen.contains(item.id)) continue;
        seen.insert(item.id);
        merged.append(item);
    }
    if (merged.isEmpty()) return existing;
    // New items stand in front, and the stable sort keeps them there when dates in a group are
    // equal.
    merged.append(existing);
    return sortNotifications(merged);
}

AppNotification markedRead(AppNotification notification) {
    notification.read = true;
    return notification;
}

}  // namespace tavirelo::notifications
