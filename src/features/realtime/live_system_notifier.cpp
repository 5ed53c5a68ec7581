/*
 * Filters the poller's batches down to the items worth a toast and hands them to the platform, and
 * prepares that platform at start-up. A batch goes from the poller's signal to onIncoming, which
 * claims the ids in the store, applies the mode, the setting and the age limit, then shows single
 * toasts or one summary. The bootstrap runs prepare() and the sign-in listener side by side; they
 * meet in a shared BootstrapState, so permission is asked only after preparation has ended. Life
 * tokens are checked after waits because the store and the platform may be gone by then.
 */
#include "features/realtime/live_system_notifier.h"

#include "core/db/app_database_provider.h"
#include "core/layout/layout_providers.h"
#include "data/notifications/notification_poller_providers.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/async/detached.h"

#include <QtCore/QDebug>
#include <QtCore/QSet>
#include <QtGui/QGuiApplication>

namespace tavirelo::realtime {

namespace {

AppLifecycle currentLifecycle() { return lifecycleOf(QGuiApplication::applicationState()); }

void logFailure(std::exception_ptr error) { qWarning().noquote() << "thông báo hệ thống:" << describeError(error); }

// What the bootstrap shares with its listeners and its preparation; `life` ends when the bootstrap goes (and
// with it, the store and the platform may go).
struct BootstrapState {
    // Set once preparation has ended, even after a failure; until then a sign-in only raises
    // askWhenPrepared, and prepare() does the asking at its end.
    bool prepared = false;
    bool askWhenPrepared = false;
    std::optional<QString> userId;
    LifeGuard life;
};

QCoro::Task<> askOnce(db::AppDatabase* db, SystemNotifierPlatform* platform, AliveToken owner) {
    co_await askSystemNotificationPermissionOnce(*db, *platform, true, owner);
}

QCoro::Task<> prepare(SystemNotifierPlatform* platform, QPointer<router::Router> router,
                      std::shared_ptr<BootstrapState> state, db::AppDatabase* db) {
    const AliveToken alive = state->life.alive();
    // The router is held weakly, so a toast tapped after the router has gone does nothing.
    const auto open = [router](const QString& payload) {
        if (router) openFromSystemNotification(*router, payload);
    };
    try {
        co_await platform->init(open);
        if (!alive) co_return;
        const std::optional<QString> payload = co_await platform->launchPayload();
        if (!alive) co_return;
        if (payload) open(*payload);
    } catch (...) {
        logFailure(std::current_exception());
    }
    // A failure in the try block lands here without passing its checks, so the life is tested
    // again before db and platform are used.
    if (!alive) co_return;
    state->prepared = true;
    if (std::exchange(state->askWhenPrepared, false)) co_await askOnce(db, platform, alive);
}

}  // namespace

LiveSystemNotifyMode liveSystemNotifyModeFor(layout::DeviceKind kind) {
    return systemNotificationsSupportedOn(kind) ? LiveSystemNotifyMode::always : LiveSystemNotifyMode::off;
}

LiveSystemNotifier::LiveSystemNotifier(db::AppDatabase& db, LiveSystemNotifyMode mode,
                                       SystemNotifierPlatform& platform, const Clock& clock,
                                       LifecycleReader lifecycle)
    : db_(&db), mode_(mode), platform_(&platform),
      lifecycle_(lifecycle ? std::move(lifecycle) : LifecycleReader(currentLifecycle)),
      startedAt_(clock.nowUtc()) {}

QCoro::Task<int> LiveSystemNotifier::onIncoming(QList<AppNotification> items) {
    // Copied before the first wait: the notifier may go while a batch is under way.
    db::AppDatabase* db = db_;
    SystemNotifierPlatform* platform = platform_;
    const LiveSystemNotifyMode mode = mode_;
    const LifecycleReader lifecycle = lifecycle_;
    // With a start at 12:00:00 this is 11:50:00; an item created at exactly that moment is
    // dropped, one from 11:50:01 is kept.
    const QDateTime oldest = startedAt_.addSecs(-kOldestBeforeStartSec);
    // The store and the platform live while the notifier does.
    const AliveToken alive = life_.alive();
    if (mode == LiveSystemNotifyMode::off) co_return 0;
    try {
        QList<AppNotification> candidates;
        QStringList ids;
        for (const AppNotification& item : items) {
            if (item.read || item.id.isEmpty()) continue;
            candidates.append(item);
            ids.append(item.id);
        }
        if (candidates.isEmpty()) co_return 0;
        // Claimed before the mode, setting and age tests, so an item held back by those is not
        // brought up again by a later batch.
        const QStringList claimedIds = co_await claimUnshownNotificationIds(*db, ids);
        QSet<QString> claimed(claimedIds.cbegin(), claimedIds.cend());
        if (claimed.isEmpty() || !alive) co_return 0;
        // The lifecycle is read only after the claim has been waited for, so the state of that
        // moment decides; inactive still counts as foreground.
        if (mode == LiveSystemNotifyMode::backgroundOnly) {
            const AppLifecycle state = lifecycle();
            if (state != AppLifecycle::hidden && state != AppLifecycle::paused) co_return 0;
        }
        const bool enabled = co_await systemNotificationsEnabled(*db);
        if (!enabled || !alive) co_return 0;
        QList<AppNotification> toShow;
        for (const AppNotification& item : candidates) {
            // remove() both tests and uses up the claim, so an id occurring twice in one batch
            // gets a single toast.
            if (!claimed.remove(item.id)) continue;
            // An item without a valid creation time cannot be judged by age and is let through.
            if (item.createdAt.isValid() && item.createdAt <= oldest) continue;
            toShow.append(item);
        }
        if (toShow.isEmpty()) co_return 0;
        // Three items give three toasts; four give one summary carrying the count 4, and the
        // result is then 1.
        if (toShow.size() > kMostItemToasts) {
            co_await platform->showUnread(toShow.size());
            co_return 1;
        }
        for (const AppNotification& item : toShow) {
            co_await platform->showItem(item.id, kSystemNotificationTitle, item.message);
            if (!alive) co_return 0;
        }
        co_return int(toShow.size());
    } catch (...) {
        logFailure(std::current_exception());
        co_return 0;
    }
}

const Provider<LiveSystemNotifyMode> liveSystemNotifyModeProvider("liveSystemNotifyModeProvider", [](Ref& ref) {
    return liveSystemNotifyModeFor(ref.watch(layout::deviceKindProvider));
});

const Provider<LiveSystemNotifier*> liveSystemNotifyProvider(
    "liveSystemNotifyProvider", [](Ref& ref) -> std::unique_ptr<LiveSystemNotifier> {
        const LiveSystemNotifyMode mode = ref.watch(liveSystemNotifyModeProvider);
        // Watched before the early return, so a poller that appears later rebuilds this provider.
        NotificationPoller* poller = ref.watch(notificationPollerProvider);
        if (mode == LiveSystemNotifyMode::off || !poller) return nullptr;
        auto notifier = std::make_unique<LiveSystemNotifier>(*ref.watch(db::appDatabaseProvider), mode,
                                                             *ref.watch(systemNotifierPlatformProvider),
                                                             *ref.watch(clockProvider));
        // The notifier is the connection's context object, so Qt drops the connection when it is
        // destroyed and the captured raw pointer is not called afterwards.
        QObject::connect(poller, &NotificationPoller::incoming, notifier.get(),
                         [notifier = notifier.get()](const QList<AppNotification>& items) {
                             runDetached(notifier->onIncoming(items), logFailure);
                         });
        return notifier;
    });

const Provider<Started> systemNotifyBootstrapProvider("systemNotifyBootstrapProvider", [](Ref& ref) {
    if (!ref.watch(systemNotificationsSupportedProvider)) return Started{};
    SystemNotifierPlatform* platform = ref.watch(systemNotifierPlatformProvider);
    db::AppDatabase* db = ref.watch(db::appDatabaseProvider);
    auto state = std::make_shared<BootstrapState>();
    ref.onDispose([state] { state->life.dispose(); });
    runDetached(prepare(platform, ref.watch(systemNotifyRouterProvider), state, db), logFailure);
    ref.listen(
        realtimeUserIdProvider,
        [state, platform, db](const std::optional<QString>& userId) {
            // Stored at a sign-out as well, so the same viewer signing in again counts as new,
            // while a repeat of the current id is ignored.
            const std::optional<QString> previous = std::exchange(state->userId, userId);
            if (!userId || userId->isEmpty() || userId == previous) return;
            if (state->prepared) runDetached(askOnce(db, platform, state->life.alive()), logFailure);
            else state->askWhenPrepared = true;
        },
        true);
    // The callback ignores the value; the listening itself keeps the notifier provider in use, and
    // with it the connection to the poller.
    ref.listen(liveSystemNotifyProvider, [](LiveSystemNotifier*) {});
    return Started{};
});

}  // namespace tavirelo::realtime
