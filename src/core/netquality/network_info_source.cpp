/*
 * Reads the connection types, asks an optional probe for its state and combines both into a
 * NetworkInfo, once for current() or repeatedly for a stream. Both ways run through checkTypes and
 * buildInfo, which turn a failed query into a fallback value instead of an exception. A stream
 * handles its signals and timer ticks under one lock and emits a value only when it differs from
 * the last one it emitted.
 */
#include "core/netquality/network_info_source.h"

#include "toolkit/async/detached.h"

namespace tavirelo::netquality {
namespace {

// The current connection types; [other] when the plugin cannot tell.
QCoro::Task<ConnectionTypes> checkTypes(QPointer<Connectivity> connectivity) {
    // The QPointer turns null once the client is destroyed, so a call made after that answers
    // other.
    if (!connectivity) co_return ConnectionTypes{ConnectionType::other};
    try {
        co_return co_await connectivity->checkConnectivity();
    } catch (...) {
        co_return ConnectionTypes{ConnectionType::other};
    }
}

// One value from a list of connection types.
QCoro::Task<NetworkInfo> buildInfo(ConnectionTypes types, std::shared_ptr<PlatformNetProbe> probe) {
    const NetKind kind = netKindFromConnectivity(types);
    // An empty state means that the probe had no say: there is no network, there is no probe or,
    // below, its read threw.
    if (kind == NetKind::none || !probe) co_return combineNetworkInfo(kind, std::nullopt);
    std::optional<PlatformNetState> state;
    try {
        state = co_await probe->read();
    } catch (...) {
        state.reset();
    }
    co_return combineNetworkInfo(kind, state);
}

// Converts connectivity changes (a list) and re-probe ticks (no list) one at a time, in arrival order.
class ConnectivityChanges final : public NetworkInfoStream {
public:
    ConnectivityChanges(Connectivity* connectivity, std::shared_ptr<PlatformNetProbe> probe, TimerFactory* timers)
        : connectivity_(connectivity), probe_(std::move(probe)) {
        // With this as the context object, Qt drops the connection when the stream is destroyed,
        // so the captured pointer is not used afterwards.
        connect(connectivity, &Connectivity::connectivityChanged, this,
                [this](const ConnectionTypes& types) { enqueue(types); });
        // A missing, zero or negative period starts no timer, and the stream then depends on the
        // connectivity signal alone.
        const std::optional<std::chrono::milliseconds> period = probe_ ? probe_->period() : std::nullopt;
        if (period && period->count() > 0) {
            Timer* timer = timers->createTimer(this);
            connect(timer, &Timer::timeout, this, [this] { enqueue(std::nullopt); });
            timer->start(*period);
        }
    }

private:
    void enqueue(std::optional<ConnectionTypes> event) { runDetached(convert(std::move(event))); }

    QCoro::Task<> convert(std::optional<ConnectionTypes> event) {
        // Taken before the first await, because members must not be read once the stream is gone.
        // After each await the token is tested before the next use of a member.
        const AliveToken alive = life_.alive();
        AsyncLock lock = lock_;  // shares the lock's state, which outlives this stream
        // Held until the coroutine ends, so two events cannot interleave at their awaits, and
        // last_ is compared and set by one of them at a time.
        auto guard = co_await lock.lock();
        if (!alive) co_return;
        ConnectionTypes types;
        if (event) {
            types = *event;
        } else {
            // A tick brings no list, so the types are asked for again rather than remembered from
            // the last signal.
            types = co_await checkTypes(connectivity_);
            if (!alive) co_return;
        }
        const NetworkInfo info = co_await buildInfo(types, probe_);
        // last_ starts empty, so the first converted value is emitted even when it equals what
        // current() gave. The same value twice in a row is emitted once.
        if (!alive || last_ == info) co_return;
        last_ = info;
        emit changed(info);
    }

    QPointer<Connectivity> connectivity_;
    std::shared_ptr<PlatformNetProbe> probe_;
    AsyncLock lock_;
    std::optional<NetworkInfo> last_;
    LifeGuard life_;
};

}  // namespace

ConnectivityNetworkInfoSource::ConnectivityNetworkInfoSource(std::unique_ptr<Connectivity> connectivity,
                                                             std::shared_ptr<PlatformNetProbe> probe,
                                                             TimerFactory* timers, QObject* parent)
    : NetworkInfoSource(parent), connectivity_(std::move(connectivity)), probe_(std::move(probe)), timers_(timers) {}

QCoro::Task<NetworkInfo> ConnectivityNetworkInfoSource::current() {
    const std::shared_ptr<PlatformNetProbe> probe = probe_;  // the source may go while the reading runs
    const ConnectionTypes types = co_await checkTypes(connectivity_.get());
    co_return co_await buildInfo(types, probe);
}

// The stream holds the client weakly and shares the probe, so it may outlive this source; its
// ticks then see kind other.
std::unique_ptr<NetworkInfoStream> ConnectivityNetworkInfoSource::changes() {
    return std::make_unique<ConnectivityChanges>(connectivity_.get(), probe_, timers_);
}

}  // namespace tavirelo::netquality
