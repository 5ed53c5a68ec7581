#pragma once

// The kind of connection as the download queue sees it, and its source over the connectivity plugin: wired,
// else Wi-Fi, else mobile, else any other reported kind; with nothing usable reported, a working name
// resolution counts as a wired connection (a link the system did not report still downloads).
//
// Note: a name answered from the resolver's cache passes the probe too, so a metered link that the system
// does not report can pass as wired and download under a Wi-Fi-only rule.

#include "core/netquality/connectivity.h"
#include "core/netquality/network_info.h"

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QStringList>

#include <chrono>
#include <functional>
#include <optional>

namespace tavirelo::offline {

enum class NetworkKind { wifi, ethernet, cellular, other, none };

class NetworkKindProvider : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QCoro::Task<NetworkKind> current() = 0;

signals:
    // A new kind, only when it differs from the one before.
    void changed(tavirelo::offline::NetworkKind kind);
};

// The kind a list of reported connections stands for, without the probe.
NetworkKind networkKindOf(const netquality::ConnectionTypes& types);

// Whether a host name resolves to at least one address within the time-out.
using HostResolver = std::function<QCoro::Task<bool>(QString host, std::chrono::milliseconds timeout)>;
QCoro::Task<bool> resolvesWithin(QString host, std::chrono::milliseconds timeout);

class ConnectivityNetworkKind final : public NetworkKindProvider {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kProbeTimeout{3000};

    // `probeHosts` are tried in turn: the service's own domain, then a public resolver's well-known name.
    ConnectivityNetworkKind(netquality::Connectivity& connectivity, QStringList probeHosts,
                            HostResolver resolve = resolvesWithin, QObject* parent = nullptr);

    // The system's current list, mapped; a system that cannot tell counts as nothing reported.
    QCoro::Task<NetworkKind> current() override;

private:
    QCoro::Task<NetworkKind> kindOf(netquality::ConnectionTypes types);
    QCoro::Task<> onTypes(netquality::ConnectionTypes types);

    netquality::Connectivity& connectivity_;
    QStringList probeHosts_;
    HostResolver resolve_;
    std::optional<netquality::ConnectionTypes> lastTypes_;
    std::optional<NetworkKind> lastKind_;
};

}  // namespace tavirelo::offline

Q_DECLARE_METATYPE(tavirelo::offline::NetworkKind)
