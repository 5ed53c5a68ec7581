/*
 * Runs a single notification poll with a cursor and unread count stored under keys of its own.
 * runBackgroundTask builds a short-lived ProviderScope, stops early without tokens, waits for the
 * configuration, then goes through runBackgroundPoll to pollOnce, which does the asking and
 * storing. It reports by its bool result instead of throwing. The two providers tie registering
 * and cancelling to the signed-in viewer, though both hooks complete here without doing anything.
 */
#include "features/realtime/background_poll.h"

#include "core/config/app_config_provider.h"
#include "core/db/app_database_provider.h"
#include "core/device/device_identity.h"
#include "core/network/api_exception.h"
#include "core/network/api_providers.h"
#include "core/storage/secure_store_provider.h"
#include "data/account/account_providers.h"
#include "data/session/session_providers.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/timer_factory.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QDebug>

#include <chrono>

namespace tavirelo::realtime {

namespace {

constexpr std::chrono::seconds kConfigWait{20};

QCoro::Task<bool> pollOnce(db::AppDatabase& db, NotificationRepository& repository,
                           const std::function<void(const QList<AppNotification>&)>& onItems, bool retryAllowed) {
    // The error is carried out of the handler because co_await is not allowed inside a catch
    // block, and the retry below has to wait on the store.
    std::optional<network::ApiException> failure;
    try {
        const std::optional<QString> since = co_await db.getValue(kBackgroundSinceKey);
        const NotificationPoll poll = co_await repository.poll(since);
        // An answer without a server time leaves the old cursor in place, so the next run asks
        // from the same point; likewise a missing unread count keeps the stored one.
        if (!poll.serverTime.isEmpty()) co_await db.setValue(kBackgroundSinceKey, poll.serverTime);
        if (poll.unread) co_await db.setValue(kBackgroundUnreadKey, QString::number(*poll.unread));
        if (onItems) onItems(poll.items);
        co_return true;
    } catch (const network::ApiException& error) {
        failure = error;
    }
    // With the cursor removed, the second call asks without one. It passes false, so another
    // INVALID_SINCE falls through to the status test instead of looping.
    if (failure->code() == QLatin1String("INVALID_SINCE") && retryAllowed) {
        co_await db.removeValue(kBackgroundSinceKey);
        co_return co_await pollOnce(db, repository, onItems, false);
    }
    // A failure without a status equals neither number and gives false, as a 500 does.
    const std::optional<int> status = failure->statusCode();
    co_return status == 401 || status == 403;
}

// Waits until the configuration has settled, or for at most 20 s.
QCoro::Task<> awaitConfiguration(ProviderScope& scope) {
    // One single-shot timer serves both endings, so there is one signal to wait for: a zero delay
    // once the configuration is no longer loading, or the full limit.
    Timer* deadline = scope.read(timerFactoryProvider)->createTimer();
    deadline->setSingleShot(true);
    const ProviderSubscription settled = scope.listen(
        config::appConfigProvider,
        [deadline](const AsyncValue<config::LoadedConfig>& config) {
            if (!config.isLoading()) deadline->start(std::chrono::milliseconds(0));
        },
        true);
    // Skipped when the listener has already started the timer, so a configuration settled by now
    // does not get the 20 s wait.
    if (!deadline->isActive()) deadline->start(kConfigWait);
    co_await qCoro(deadline, &Timer::timeout);
    deadline->dispose();
}

}  // namespace

QCoro::Task<> registerBackgroundPoll() { co_return; }

QCoro::Task<> cancelBackgroundPoll() { co_return; }

const Provider<BackgroundPollScheduler> backgroundPollSchedulerProvider(
    "backgroundPollSchedulerProvider", [](Ref&) { return BackgroundPollScheduler{registerBackgroundPoll, cancelBackgroundPoll}; });

const Provider<Started> backgroundPollBootstrapProvider("backgroundPollBootstrapProvider", [](Ref& ref) {
    const BackgroundPollScheduler scheduler = ref.watch(backgroundPollSchedulerProvider);
    auth::UserDataCleanup* cleanup = ref.watch(auth::userDataCleanupProvider);
    cleanup->registerCallback(kBackgroundPollCleanupName, scheduler.cancelPoll);
    ref.onDispose([cleanup] { cleanup->unregisterCallback(kBackgroundPollCleanupName); });
    auto previous = std::make_shared<std::optional<QString>>();
    ref.listen(
        realtimeUserIdProvider,
        [previous, scheduler](const std::optional<QString>& userId) {
            // The exchange runs before the tests, so a sign-out is remembered too: the sequence A,
            // A, none, A registers at the first and the last, not at the repeat.
            if (std::exchange(*previous, userId) == userId || !userId || userId->isEmpty()) return;
            runDetached(scheduler.registerPoll(), [](std::exception_ptr) {});
        },
        true);
    return Started{};
});

// onItems lives in this coroutine's frame while pollOnce borrows it; db and repository are
// borrowed from the caller and must outlive the wait.
QCoro::Task<bool> runBackgroundPoll(db::AppDatabase& db, NotificationRepository& repository,
                                    std::function<void(const QList<AppNotification>&)> onItems) {
    try {
        co_return co_await pollOnce(db, repository, onItems, true);
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<std::optional<qint64>> readBackgroundUnread(db::AppDatabase& db) {
    const std::optional<QString> stored = co_await db.getValue(kBackgroundUnreadKey);
    if (!stored) co_return std::nullopt;
    bool number = false;
    const qint64 count = stored->toLongLong(&number);
    if (!number) co_return std::nullopt;
    co_return count;
}

QCoro::Task<bool> showUnreadIfIncreased(std::optional<qint64>, std::optional<qint64>) { co_return false; }

QCoro::Task<bool> runBackgroundTask(storage::SecureStore& secureStore, std::vector<ProviderOverride> overrides) {
    try {
        const device::DeviceIdentity identity = co_await device::DeviceIdentity::load(secureStore);
        overrides.push_back(storage::secureStoreProvider.overrideWithValue(&secureStore));
        overrides.push_back(device::deviceIdentityProvider.overrideWithValue(identity));
        overrides.push_back(network::apiClientProvider.overrideWith(network::buildPassiveApiClient));
        ProviderScope scope(std::move(overrides));
        const std::optional<network::TokenPair> tokens = co_await scope.read(network::tokenStoreProvider)->load();
        if (!tokens) co_return true;
        co_await awaitConfiguration(scope);
        db::AppDatabase& db = *scope.read(db::appDatabaseProvider);
        // Read before the poll, which overwrites the count: with 3 stored and 5 answered, the
        // comparison below gets 3 and 5.
        const std::optional<qint64> before = co_await readBackgroundUnread(db);
        // Windows shows nothing of a background run, so the items are not kept.
        std::function<void(const QList<AppNotification>&)> keepNothing;
        const bool done = co_await runBackgroundPoll(db, *scope.read(notificationRepositoryProvider), std::move(keepNothing));
        co_await showUnreadIfIncreased(before, co_await readBackgroundUnread(db));
        co_return done;
    } catch (...) {
        qWarning().noquote() << "thông báo nền:" << describeError(std::current_exception());
        co_return false;
    }
}

}  // namespace tavirelo::realtime
