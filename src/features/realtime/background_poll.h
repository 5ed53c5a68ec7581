#pragma once

// The notification poll of a system's periodic background work: registered after sign-in, cancelled at
// sign-out, and one poll a task in a container of its own, with a cursor and an unread count of its own
// ("user.notif.bg.since.v1", "user.notif.bg.unread.v1"; the foreground poller never reads them). Windows
// has no such service: registering and cancelling do nothing and no task ever runs.

#include "core/db/app_database.h"
#include "core/realtime/realtime_providers.h"
#include "core/storage/secure_store.h"
#include "data/notifications/notification_repository.h"
#include "toolkit/scope/provider_scope.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <vector>

namespace tavirelo::realtime {

inline const QString kBackgroundSinceKey = QStringLiteral("user.notif.bg.since.v1");
inline const QString kBackgroundUnreadKey = QStringLiteral("user.notif.bg.unread.v1");
inline const QString kBackgroundPollCleanupName = QStringLiteral("notifications-background-poll");

struct BackgroundPollScheduler {
    std::function<QCoro::Task<>()> registerPoll;
    std::function<QCoro::Task<>()> cancelPoll;
};

// Both complete at once and do nothing: Windows has no periodic background work.
QCoro::Task<> registerBackgroundPoll();
QCoro::Task<> cancelBackgroundPoll();

extern const Provider<BackgroundPollScheduler> backgroundPollSchedulerProvider;

// Registers the sign-out step that cancels the poll, and registers the poll at each new signed-in viewer.
extern const Provider<Started> backgroundPollBootstrapProvider;

// One background poll from the background cursor, with one retry without it after INVALID_SINCE. True when
// the run counts as done: answered (cursor, count and items handed on), or refused with 401 or 403 (the
// token is not repaired in the background).
QCoro::Task<bool> runBackgroundPoll(db::AppDatabase& db, NotificationRepository& repository,
                                    std::function<void(const QList<AppNotification>&)> onItems);

// The count the last background poll stored; none when missing or not a whole number.
QCoro::Task<std::optional<qint64>> readBackgroundUnread(db::AppDatabase& db);

// Where a background run may show a notification of new unread ones; Windows shows nothing.
QCoro::Task<bool> showUnreadIfIncreased(std::optional<qint64> before, std::optional<qint64> after);

// One background task: the device identity from the secure store, a container of `overrides` with it and a
// passive API client (no token refresh, no forced sign-out), the token pair (none: done, nothing asked), the
// configuration awaited for at most 20 s, then one poll. True for done, false for failed.
QCoro::Task<bool> runBackgroundTask(storage::SecureStore& secureStore, std::vector<ProviderOverride> overrides);

}  // namespace tavirelo::realtime
