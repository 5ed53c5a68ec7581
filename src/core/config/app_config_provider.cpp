/*
 * Brings the configuration from the stored copy or the network into the notifier's state. build()
 * returns the stored copy and queues a refresh, or waits for a first fetch; refresh() either keeps
 * the present value in view or goes through loading. Both reach the repository's fetch through
 * fetch(), whose callers share the promise in inFlight_ until settle() completes it. A ticket
 * taken before a wait tells afterwards whether the result may still be written to the state.
 */
#include "core/config/app_config_provider.h"

#include "toolkit/async/detached.h"

#include <QCoro/QCoroFuture>

namespace tavirelo::config {

QCoro::Task<LoadedConfig> AppConfigNotifier::build(Ref& ref) {
    const std::shared_ptr<ConfigRepository> repository = ref.watch(configRepositoryProvider);
    std::optional<LoadedConfig> stored = co_await repository->readCached();
    // The build may have been replaced during the wait, so this is checked before a fetch is
    // started for it.
    if (!ref.mounted())
        throw ProviderException(ref.providerName() + QStringLiteral(" đã được dựng lại"));
    if (!stored)
        co_return co_await fetch(repository, std::nullopt);

    // The stored copy shows at once; the network may replace it from a later turn of the event loop, unless
    // this build has been superseded by then.
    QMetaObject::invokeMethod(
        this,
        [this, ticket = this->ticket(), repository, current = stored->config] {
            if (ticket)
                runDetached(refreshKeepingData(repository, current));
        },
        Qt::QueuedConnection);
    // The queued lambda holds its own copy of the configuration, so the stored one can be moved
    // out.
    co_return std::move(*stored);
}

QCoro::Task<bool> AppConfigNotifier::refresh() {
    const std::shared_ptr<ConfigRepository> repository = ref().read(configRepositoryProvider);
    if (state().hasValue())
        co_return co_await refreshKeepingData(repository, state().value().config);

    const AliveToken ticket = this->ticket();
    setState(state().toLoading());
    AsyncValue<LoadedConfig> next;
    try {
        next = AsyncValue<LoadedConfig>::data(co_await fetch(repository, std::nullopt));
    } catch (...) {
        // Every exception becomes the failure state here, so a caller of refresh() on this path
        // sees false, not a throw.
        next = AsyncValue<LoadedConfig>::failure(std::current_exception());
    }
    if (!ticket)
        co_return false;
    setState(std::move(next));
    // Emitted after the state is set, so that a listener that reads the provider again finds the
    // new configuration.
    if (state().hasValue())
        emit loaded();
    co_return state().hasValue();
}

QCoro::Task<LoadedConfig> AppConfigNotifier::fetch(std::shared_ptr<ConfigRepository> repository,
                                                   std::optional<AppConfig> current) {
    // A caller that joins a running fetch gets that fetch's result, and its own `current` is not
    // used.
    std::shared_ptr<QPromise<LoadedConfig>> promise = inFlight_;
    if (!promise) {
        promise = std::make_shared<QPromise<LoadedConfig>>();
        promise->start();
        // Stored before settle() starts, because settle() may clear it at once. Stored afterwards,
        // a finished promise would stay here and answer every later call with the old result.
        inFlight_ = promise;
        // May settle at once (nothing to try), so the promise is held here, not read back from inFlight_.
        runDetached(settle(repository->fetch(std::move(current)), promise));
    }
    const QFuture<LoadedConfig> pending = promise->future();
    co_return co_await pending;
}

QCoro::Task<> AppConfigNotifier::settle(QCoro::Task<LoadedConfig> fetch,
                                        std::shared_ptr<QPromise<LoadedConfig>> promise) {
    // The notifier may be gone when the fetch ends, so no member is touched below before this
    // token is tested.
    const AliveToken alive = this->alive();
    std::optional<LoadedConfig> loaded;
    std::exception_ptr failure;
    try {
        loaded = co_await std::move(fetch);
    } catch (...) {
        failure = std::current_exception();
    }
    // Cleared before the promise finishes, so a waiter that asks again on resuming starts a new
    // fetch.
    if (alive && inFlight_ == promise)
        inFlight_.reset();
    if (loaded)
        promise->addResult(std::move(*loaded));
    else
        promise->setException(failure);
    promise->finish();
}

QCoro::Task<bool> AppConfigNotifier::refreshKeepingData(std::shared_ptr<ConfigRepository> repository,
                                                         AppConfig current) {
    const AliveToken ticket = this->ticket();
    std::optional<LoadedConfig> fetched;
    try {
        fetched = co_await fetch(std::move(repository), std::move(current));
    } catch (const ConfigUnavailableException&) {
        // Only this exception means "keep what is there"; others pass on to the caller.
        co_return false;
    }
    if (!ticket)
        co_return false;
    setState(AsyncValue<LoadedConfig>::data(std::move(*fetched)));
    emit loaded();
    co_return true;
}

}  // namespace tavirelo::config
