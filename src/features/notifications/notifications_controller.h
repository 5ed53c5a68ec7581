#pragma once

// The notifications page's list: page 1 on entry, further pages appended, new items of the poller merged in,
// and marking read. Leaving the page disposes it, so every visit starts again from page 1.
//
//     auto* list = scope.notifier(notificationsControllerProvider);
//     list->markRead(id);                           // the row turns read at once; a failure is not undone
//     const bool done = co_await list->markAllRead();

#include "core/network/api_exception.h"
#include "data/notifications/notification.h"
#include "toolkit/scope/scope.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace tavirelo::notifications {

enum class NotificationsStatus { loading, ready, error };

struct NotificationsState {
    NotificationsStatus status = NotificationsStatus::loading;
    QList<AppNotification> items;  // in display order
    qint64 unread = 0;             // the page's own count: the service's, then the poller's and local marking
    qint64 page = 1;               // the last page loaded
    bool hasMore = false;
    bool loadingMore = false;
    bool markingAll = false;
    std::optional<network::ApiException> error;  // the failed first load, in the error state

    friend bool operator==(const NotificationsState& a, const NotificationsState& b);
};

class NotificationsController : public Notifier<NotificationsState> {
    Q_OBJECT
public:
    using Notifier::Notifier;

    NotificationsState build(Ref& ref) override;

    // Page 1 in place of the list. With items on screen they stay while it loads and when it fails.
    QCoro::Task<> refresh();
    // The next page, appended, when the list is ready, has more and no page loads.
    QCoro::Task<> loadMore();
    // Marks a listed unread item read at once, then tells the service; a failure is not undone.
    QCoro::Task<> markRead(QString id);
    // True once the service marked everything read (or a mark-all already runs), false when it failed.
    QCoro::Task<bool> markAllRead();

private:
    void onIncoming(const QList<AppNotification>& batch);

    // Shared by refresh and loadMore: an answer is applied only when no newer load started since.
    quint64 generation_ = 0;
};

inline const auto notificationsControllerProvider =
    NotifierProvider<NotificationsController>("notificationsControllerProvider", AutoDispose);

// Makes the list reachable by name from QML Watch items (its notifier feeds NotificationListModel); call
// once before the views load.
void registerNotificationsQmlProviders();

}  // namespace tavirelo::notifications
