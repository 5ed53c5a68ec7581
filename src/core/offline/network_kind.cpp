/*
 * Turns the connections reported by the system into the one kind the download queue works with.
 * Both current() and each connectivityChanged report pass through kindOf, which maps the list and
 * probes host names only when the list maps to none. onTypes remembers the last list and the last
 * kind sent, so changed goes out only for a real difference. The probe suspends, so newer reports
 * can arrive meanwhile, and a result belonging to an older list is dropped.
 */
#include "core/offline/network_kind.h"

#include "toolkit/async/detached.h"

#include <QCoro/QCoroFuture>
#include <QtCore/QPointer>
#include <QtCore/QPromise>
#include <QtCore/QTimer>
#include <QtNetwork/QHostInfo>

namespace tavirelo::offline {

using netquality::ConnectionType;

// The order of the tests is the priority: a list with both wifi and mobile gives wifi. A list with
// none of the three gives other as soon as one entry is not none.
NetworkKind networkKindOf(const netquality::ConnectionTypes& types) {
    if (types.contains(ConnectionType::ethernet)) return NetworkKind::ethernet;
    if (types.contains(ConnectionType::wifi)) return NetworkKind::wifi;
    if (types.contains(ConnectionType::mobile)) return NetworkKind::cellular;
    const bool onlyNone = std::all_of(types.cbegin(), types.cend(), [](ConnectionType type) { return type == ConnectionType::none; });
    return types.isEmpty() || onlyNone ? NetworkKind::none : NetworkKind::other;
}

QCoro::Task<bool> resolvesWithin(QString host, std::chrono::milliseconds timeout) {
    auto answer = std::make_shared<QPromise<bool>>();
    answer->start();
    const auto settle = [answer](bool resolved) {
        // The lookup and the timer both end here, and the first one decides; a later call must not
        // finish the promise again.
        if (answer->future().isFinished()) return;
        answer->addResult(resolved);
        answer->finish();
    };
    // Lives in the coroutine frame, so its end drops whichever callback is still pending.
    QObject context;
    const int lookup = QHostInfo::lookupHost(host, &context, [settle](const QHostInfo& info) {
        settle(info.error() == QHostInfo::NoError && !info.addresses().isEmpty());
    });
    QTimer::singleShot(timeout, &context, [settle, lookup] {
        QHostInfo::abortHostLookup(lookup);
        settle(false);
    });
    QFuture<bool> resolved = answer->future();
    co_return co_await resolved;
}

ConnectivityNetworkKind::ConnectivityNetworkKind(netquality::Connectivity& connectivity, QStringList probeHosts,
                                                 HostResolver resolve, QObject* parent)
    : NetworkKindProvider(parent), connectivity_(connectivity), probeHosts_(std::move(probeHosts)),
      resolve_(std::move(resolve)) {
    connect(&connectivity_, &netquality::Connectivity::connectivityChanged, this,
            [this](const netquality::ConnectionTypes& types) { runDetached(onTypes(types)); });
}

QCoro::Task<NetworkKind> ConnectivityNetworkKind::current() {
    netquality::ConnectionTypes types;
    try {
        types = co_await connectivity_.checkConnectivity();
    } catch (...) {
        types.clear();  // the system cannot tell: only the probe decides
    }
    co_return co_await kindOf(types);
}

QCoro::Task<NetworkKind> ConnectivityNetworkKind::kindOf(netquality::ConnectionTypes types) {
    const NetworkKind reported = networkKindOf(types);
    if (reported != NetworkKind::none) co_return reported;
    // Copied: the source may be gone by the time a lookup answers.
    const QStringList hosts = probeHosts_;
    const HostResolver resolve = resolve_;
    // Hosts are asked one after another, so with resolvesWithin two silent hosts take about 6 s (2
    // × 3000 ms). A resolver that throws counts as no answer and the next host is tried.
    for (const QString& host : hosts) {
        bool resolved = false;
        try {
            resolved = co_await resolve(host, kProbeTimeout);
        } catch (...) {
        }
        if (resolved) co_return NetworkKind::ethernet;
    }
    co_return NetworkKind::none;
}

QCoro::Task<> ConnectivityNetworkKind::onTypes(netquality::ConnectionTypes types) {
    if (lastTypes_ == types) co_return;
    // Set before the wait, so that a later report can be told apart from this one.
    lastTypes_ = types;
    const QPointer<ConnectivityNetworkKind> alive(this);
    const NetworkKind kind = co_await kindOf(types);
    // The pointer is tested first because the members are gone with the object. If wifi is
    // reported while an empty list is still being probed, lastTypes_ has changed and the probe's
    // result is discarded.
    if (!alive || lastTypes_ != types || lastKind_ == kind) co_return;
    lastKind_ = kind;
    emit changed(kind);
}

}  // namespace tavirelo::offline
