/*
 * Holds the notifications page's state and changes it from three sides: pages loaded from the
 * repository, batches and counts from the poller, and marking read. build() subscribes to the
 * poller's providers and queues the first refresh(). New states are built as separate values and
 * published with setState(); loadMore() and markAllRead() start again from the current state after
 * their await, since other calls may have changed it. After an await, a ticket tells whether the
 * controller is still alive, and generation_ whether a newer load has started.
 */
#include "features/notifications/notifications_controller.h"

#include "core/network/outcome.h"
#include "core/network/same_api_error.h"
#include "data/account/account_providers.h"
#include "data/notifications/notification_poller_providers.h"
#include "features/notifications/notifications_logic.h"
#include "toolkit/async/detached.h"
#include "toolkit/scope/qml_provider_registry.h"

#include <QtCore/QSet>
#include <QtCore/QTimer>

#include <algorithm>

namespace tavirelo::notifications {

using namespace Qt::StringLiterals;

// A field added to the state must be added here too, or two states that differ only in it compare
// equal.
bool operator==(const NotificationsState& a, const NotificationsState& b) {
    return a.status == b.status && a.items == b.items && a.unread == b.unread && a.page == b.page
           && a.hasMore == b.hasMore && a.loadingMore == b.loadingMore && a.markingAll == b.markingAll
           && network::sameApiError(a.error, b.error);
}

NotificationsState NotificationsController::build(Ref& ref) {
    ref.listen(incomingNotificationsProvider, [this](const AsyncValue<QList<AppNotification>>& batch) {
        if (batch.hasValue() && !batch.isLoading()) onIncoming(batch.value());
    });
    ref.listen(unreadNotificationsProvider, [this](const AsyncValue<qint64>& count) {
        // Counts that come before the list is ready are dropped; refresh() takes its count from
        // page 1.
        if (!count.hasValue() || count.isLoading() || state().status != NotificationsStatus::ready) return;
        NotificationsState next = state();
        next.unread = count.value();
        setState(std::move(next));
    });
    const AliveToken built = ticket();
    // refresh() reads and sets the state, so it waits for a later event loop turn, when build()
    // has returned the initial one.
    QTimer::singleShot(0, this, [this, built] {
        if (built) runDetached(refresh());
    });
    return NotificationsState();
}

QCoro::Task<> NotificationsController::refresh() {
    if (isDisposed()) co_return;
    if (state().items.isEmpty()) {
        NotificationsState loading = state();
        loading.status = NotificationsStatus::loading;
        loading.error.reset();
        setState(std::move(loading));
    }
    // Drawn before the request so that answers to older loads can be told apart. If loadMore()
    // holds 4 and this call takes 5, the answer for 4 is not applied to the list.
    const quint64 ticket = ++generation_;
    const AliveToken alive = this->ticket();
    NotificationRepository* repository = ref().read(notificationRepositoryProvider);
    network::Outcome<NotificationPage> answer = co_await network::outcomeOf(repository->list(1));
    if (!alive || generation_ != ticket) co_return;

    if (answer.error) {
        // With items listed, a failure leaves the whole state as it was and is not shown as an
        // error.
        if (!state().items.isEmpty()) co_return;
        NotificationsState failed = state();
        failed.status = NotificationsStatus::error;
        failed.error = network::ApiException::of(answer.error)
                           .value_or(network::ApiException(u"BAD_RESPONSE"_s, u"Có lỗi xảy ra. Thử lại sau."_s));
        setState(std::move(failed));
        co_return;
    }
    const NotificationPage& page = *answer.value;
    // Built from defaults rather than copied, so page returns to 1 and an earlier error is gone.
    NotificationsState ready;
    ready.status = NotificationsStatus::ready;
    ready.items = sortNotifications(page.items);
    ready.unread = page.unread;
    // A full page suggests another one: with a limit of 20, 20 items give true and 19 give false.
    ready.hasMore = page.items.size() >= page.limit;
    setState(std::move(ready));
}

QCoro::Task<> NotificationsController::loadMore() {
    if (isDisposed()) co_return;
    const NotificationsState& current = state();
    if (current.status != NotificationsStatus::ready || current.loadingMore || !current.hasMore) co_return;
    const qint64 requested = current.page + 1;
    NotificationsState loading = current;
    // Set before the await, so a second call meanwhile returns at the check above.
    loading.loadingMore = true;
    setState(std::move(loading));

    const quint64 ticket = ++generation_;
    const AliveToken alive = this->ticket();
    NotificationRepository* repository = ref().read(notificationRepositoryProvider);
    network::Outcome<NotificationPage> answer = co_await network::outcomeOf(repository->list(requested));
    if (!alive) co_return;
    if (generation_ != ticket) {
        // A refresh replaced the list meanwhile; its own answer sets the page state.
        if (state().loadingMore) {
            // The flag is still set when the refresh is running or has failed. Left set, it would
            // block every later loadMore() until a refresh succeeds.
            NotificationsState idle = state();
            idle.loadingMore = false;
            setState(std::move(idle));
        }
        co_return;
    }

    NotificationsState next = state();
    next.loadingMore = false;
    // page and hasMore stay as they were, so the next call asks for the same page again.
    if (answer.error) {
        setState(std::move(next));
        co_return;
    }
    const NotificationPage& page = *answer.value;
    QSet<QString> listed;
    // The poller may already have added an item that this page brings again, so known ids are left
    // out.
    for (const AppNotification& item : next.items) listed.insert(item.id);
    QList<AppNotification> items = next.items;
    for (const AppNotification& item : page.items) {
        if (!listed.contains(item.id)) items.append(item);
    }
    next.items = sortNotifications(items);
    next.page = requested;
    // When the last page was exactly full, the next one comes back empty and ends the paging here.
    next.hasMore = !page.items.isEmpty() && page.items.size() >= page.limit;
    next.unread = page.unread;
    setState(std::move(next));
}

QCoro::Task<> NotificationsController::markRead(QString id) {
    if (isDisposed()) co_return;
    // The non-const begin() detaches the copied list, so the write below does not reach the list
    // in the current state.
    NotificationsState next = state();
    const auto found = std::find_if(next.items.begin(), next.items.end(),
                                    [&id](const AppNotification& item) { return item.id == id; });
    if (found == next.items.end() || found->read) co_return;
    *found = markedRead(*found);
    // An item already read returned above, so it lowers the count once; the floor covers a count
    // that is already 0.
    next.unread = std::max<qint64>(next.unread - 1, 0);
    setState(std::move(next));

    // Nothing after the await touches the controller, so no ticket is needed.
    NotificationRepository* repository = ref().read(notificationRepositoryProvider);
    const QStringList ids{id};
    try {
        co_await repository->markRead(ids);
    } catch (...) {
        // The row stays read: the next refresh or poll brings the service's count back.
    }
}

QCoro::Task<bool> NotificationsController::markAllRead() {
    if (isDisposed()) co_return false;
    // Returns without waiting, before the running call's result is known.
    if (state().markingAll) co_return true;
    NotificationsState running = state();
    running.markingAll = true;
    setState(std::move(running));

    const AliveToken alive = this->ticket();
    NotificationRepository* repository = ref().read(notificationRepositoryProvider);
    bool done = true;
    try {
        co_await repository->markRead();
    } catch (...) {
        done = false;
    }
    if (!alive) co_return done;
    // Read after the await, so items that a poll or a load added meanwhile are kept.
    NotificationsState next = state();
    next.markingAll = false;
    if (done) {
        for (AppNotification& item : next.items) item.read = true;
        next.unread = 0;
    }
    setState(std::move(next));
    co_return done;
}

void NotificationsController::onIncoming(const QList<AppNotification>& batch) {
    if (state().status != NotificationsStatus::ready) return;
    QList<AppNotification> merged = mergeIncoming(state().items, batch);
    // mergeIncoming() hands back the same shared list when nothing is new, so this check avoids a
    // needless state change without comparing items.
    if (merged.isSharedWith(state().items)) return;
    NotificationsState next = state();
    next.items = std::move(merged);
    setState(std::move(next));
}

void registerNotificationsQmlProviders() {
    // Views read the state through the model over the notifier; the value only says what the page shows.
    registerQmlProvider(u"notificationsControllerProvider"_s, notificationsControllerProvider,
                        [](const NotificationsState& state) { return QVariant(int(state.status)); });
}

}  // namespace tavirelo::notifications
